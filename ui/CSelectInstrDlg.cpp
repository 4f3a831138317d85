#include "ui/CSelectInstrDlg.h"

#include "framework/ComboBox.h"
#include "framework/UserInterface.h"
#include "res/SelectInstrTemplate.h"

namespace {

fw::CComboBox* List(fw::CDialog& dialog)
{
    return dynamic_cast<fw::CComboBox*>(dialog.GetDlgItem(res::IDC_INSTR_LIST));
}

}  // namespace

CSelectInstrDlg::CSelectInstrDlg(fw::CWnd* parent, const std::vector<std::string>& items)
    : fw::CDialog(res::SelectInstrTemplate()), m_items(items), m_pParent(parent)
{
}

CSelectInstrDlg::~CSelectInstrDlg() = default;

bool CSelectInstrDlg::OnInitDialog()
{
    fw::CDialog::OnInitDialog();
    // Without its caption a reader would call the list by the entry shown.
    SetCaptionFor("Instrument:", res::IDC_INSTR_LIST);
    if (fw::CComboBox* list = List(*this)) {
        for (const std::string& item : m_items)
            list->AddString(item);
        list->SetCurSel(0);  // no entry selected when the list is empty
    }
    return true;
}

void CSelectInstrDlg::OnOK()
{
    const fw::CComboBox* list = List(*this);
    const int chosen = list ? list->GetCurSel() : fw::CB_ERR;
    m_strSelection = chosen == fw::CB_ERR ? std::string() : list->GetLBText(chosen);
    EndDialog(fw::IDOK);
}
