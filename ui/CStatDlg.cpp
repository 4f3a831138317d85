#include "ui/CStatDlg.h"

#include <cstdint>
#include <string>

#include "framework/Canvas.h"
#include "framework/UserException.h"
#include "framework/WinApp.h"
#include "instr/ReportInstrError.h"
#include "res/StatusPanelTemplate.h"
#include "res/Strings.h"

namespace {

// Created sunken (shadow top-left, highlight bottom-right).
std::unique_ptr<CTextDisplay> Sunken(int ground)
{
    return std::make_unique<CTextDisplay>(fw::GetPanelColor(ground), fw::GetPanelColor(fw::kBlack),
                                          fw::GetPanelColor(fw::kButtonShadow),
                                          fw::GetPanelColor(fw::kButtonHighlight));
}

}  // namespace

CStatDlg::CStatDlg(fw::CFrameWnd& parent, CStatObj& panel, PanelContext& ctx)
    : fw::CDialog(res::StatusPanelTemplate()), m_pPanel(&panel), m_parent(parent), m_context(ctx),
      m_errorLabel(fw::GetPanelColor(fw::kBlack))
{
    Create(parent);
}

CStatDlg::~CStatDlg() = default;

bool CStatDlg::OnInitDialog()
{
    // The main window first takes the panel's size, so the panel never
    // shows in a frame cut to the previous one.
    const fw::Rect client = GetClientRect();
    m_parent.FitClientTo(client.Width(), client.Height());

    fw::CDialog::OnInitDialog();

    m_pTitle = Sunken(fw::kTeal);
    m_pTitle->SubclassDlgItem(res::IDC_STAT_TITLE, *this);
    m_pTitle->SetDisplayText(res::LoadString(res::IDS_STATUS_PANEL));

    // The two group panels are raised: their edges swap right after attaching.
    m_pErrorGroup = Sunken(fw::kLightGrey);
    m_pErrorGroup->SubclassDlgItem(res::IDC_STAT_ERROR_GROUP, *this);
    std::swap(m_pErrorGroup->m_crTopLeft, m_pErrorGroup->m_crBottomRight);
    m_pErrorGroup->SetAccessibleName("Error Queue");
    m_pErrorGroup->SetAccessibleKind(fw::AccessibleKind::Decorative);

    m_pStatusGroup = Sunken(fw::kLightGrey);
    m_pStatusGroup->SubclassDlgItem(res::IDC_STAT_STATUS_GROUP, *this);
    std::swap(m_pStatusGroup->m_crTopLeft, m_pStatusGroup->m_crBottomRight);
    m_pStatusGroup->SetAccessibleName("Status");
    m_pStatusGroup->SetAccessibleKind(fw::AccessibleKind::Decorative);

    m_pErrorNumber = Sunken(fw::kWhite);
    m_pErrorNumber->SubclassDlgItem(res::IDC_ERROR_NUMBER, *this);
    m_pErrorNumber->SetAccessibleName("Number");
    SetCaptionFor("Number", res::IDC_ERROR_NUMBER);

    m_pErrorMessage = Sunken(fw::kWhite);
    m_pErrorMessage->SubclassDlgItem(res::IDC_ERROR_MESSAGE, *this);
    m_pErrorMessage->SetAccessibleName("Message");
    SetCaptionFor("Message", res::IDC_ERROR_MESSAGE);

    m_pStatusByte =
        std::make_unique<CTextButton>(fw::GetPanelColor(fw::kWhite), fw::GetPanelColor(fw::kBlack),
                                      fw::GetPanelColor(fw::kButtonShadow), fw::GetPanelColor(fw::kButtonHighlight));
    m_pStatusByte->SubclassDlgItem(res::IDC_STATUS_BYTE, *this);
    m_pStatusByte->SetAccessibleName("Status Byte");
    SetCaptionFor("Status Byte", res::IDC_STATUS_BYTE);
    SetAccessibleName(res::LoadString(res::IDS_STATUS_PANEL));
    m_pStatusByte->SetText("*");

    // Tab runs through the buttons as they are read: left to right, top to
    // bottom.
    constexpr int kTabOrder[] = {res::IDC_READ_ERROR_QUEUE, res::IDC_STATUS_BYTE, res::IDC_OPC_QUERY};
    SetTabOrder(kTabOrder);

    m_errorLabel.SubclassDlgItem(res::IDC_ERROR_LABEL, *this);
    return true;  // the focus goes to "Read Error Queue", the first tab stop
}

void CStatDlg::OnPaint(fw::Canvas& canvas)
{
    canvas.FillRect(GetClientRect(), fw::GetPanelColor(fw::kDarkGrey));
}

bool CStatDlg::OnCommand(int id, int notifyCode)
{
    // A double click on the status byte button is no second press.
    if (notifyCode == fw::BN_CLICKED) {
        switch (id) {
        case res::IDC_READ_ERROR_QUEUE:
            OnReadErrorQueue();
            return true;
        case res::IDC_OPC_QUERY:
            OnOpcQuery();
            return true;
        case res::IDC_STATUS_BYTE:
            OnReadStatusByte();
            return true;
        default:
            break;
        }
    }
    return fw::CDialog::OnCommand(id, notifyCode);
}

void CStatDlg::OnReadErrorQueue()
{
    std::int32_t number = 0;
    std::string message;
    // Never raises; a time-out has been told to the user by the module.
    m_context.instr.ErrorQuery(number, message);
    m_pErrorMessage->SetDisplayText(message);
    m_pErrorNumber->SetDisplayText(std::to_string(long(number)));
}

void CStatDlg::OnReadStatusByte()
{
    try {
        const std::int16_t status = m_context.instr.ReadStatusByte();
        m_pStatusByte->SetText(std::to_string(int(status)));
    } catch (const fw::CUserException&) {
        ReportInstrError(m_context.instr, m_context.ui, m_context.instr.GetLastStatus());
    }
}

void CStatDlg::OnOpcQuery()
{
    try {
        m_context.instr.QueryOpc();  // a completed query changes nothing shown
    } catch (const fw::CUserException&) {
        ReportInstrError(m_context.instr, m_context.ui, m_context.instr.GetLastStatus());
    }
}

void CStatDlg::PostNcDestroy()
{
    m_pTitle.reset();
    m_pErrorGroup.reset();
    m_pStatusGroup.reset();
    m_pErrorNumber.reset();
    m_pErrorMessage.reset();
    m_pStatusByte.reset();
    delete this;
}
