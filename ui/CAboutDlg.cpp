/*
 * Builds the About box from its template and, once the controls exist, attaches the program's own
 * icon and text classes to them. The box owns these objects, so they last as long as it does.
 */
#include "ui/CAboutDlg.h"

#include "framework/Bitmap.h"
#include "framework/WinApp.h"
#include "res/ProgramIcon.h"

CAboutDlg::CAboutDlg(fw::CWnd& parent) : fw::CDialog(res::AboutBoxTemplate()), m_parent(parent) {}

CAboutDlg::~CAboutDlg() = default;

bool CAboutDlg::OnInitDialog()
{
    fw::CDialog::OnInitDialog();

    // An icon control takes the icon's own size, whatever the template says.
    m_pIcon = std::make_unique<CBitmapStatic>(res::IDI_PROGRAM);
    if (m_pIcon->SubclassDlgItem(res::IDC_ABOUT_ICON, *this)) {
        m_pIcon->SetAccessibleName("Program icon");
        const fw::Size icon = fw::Bitmap::Load(res::IDI_PROGRAM).GetSize();
        // An icon without a size leaves the control as the template made it.
        if (icon.cx > 0 && icon.cy > 0)
            m_pIcon->SetWindowSize(icon.cx, icon.cy);
    }

    for (std::size_t i = 0; i < m_pTexts.size(); ++i) {
        m_pTexts[i] = std::make_unique<fw::CCentredStatic>(fw::GetPanelColor(fw::kBlack));
        m_pTexts[i]->SubclassDlgItem(res::IDC_ABOUT_TEXT[i], *this);
    }
    return true;
}
