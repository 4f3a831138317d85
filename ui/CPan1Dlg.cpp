#include "ui/CPan1Dlg.h"

#include <string>

#include "framework/Canvas.h"
#include "framework/Keys.h"
#include "framework/ScrollBar.h"
#include "framework/UserException.h"
#include "framework/WinApp.h"
#include "instr/ReportInstrError.h"
#include "model/PanelCasts.h"
#include "res/RelayPanelTemplate.h"
#include "res/Strings.h"
#include "instr/ChannelText.h"
#include "ui/AddressLine.h"
#include "ui/RelayFocus.h"
#include "ui/RelaySpeech.h"

namespace {

constexpr int kLastBank = kBankCount - 1;
constexpr fw::COLORREF kBlack = fw::RGB(0, 0, 0);
constexpr fw::COLORREF kLampGround = fw::RGB(192, 192, 192);

// Every frame starts sunken (shadow top-left), the look of a field set into
// the panel; the ones that should stand out swap their two edge colours.
std::unique_ptr<CTextDisplay> Framed(fw::COLORREF ground)
{
    return std::make_unique<CTextDisplay>(ground, kBlack, fw::GetPanelColor(fw::kButtonShadow),
                                          fw::GetPanelColor(fw::kButtonHighlight));
}

}  // namespace

CPan1Dlg::CPan1Dlg(fw::CFrameWnd& parent, CPan1Obj& panel, PanelContext& context)
    : fw::CDialog(res::RelayPanelTemplate()), m_pPan1Obj(&panel), m_parent(parent), m_context(context)
{
    Create(parent);
}

CPan1Dlg::~CPan1Dlg() = default;

bool CPan1Dlg::OnInitDialog()
{
    fw::CDialog::OnInitDialog();
    const fw::Rect client = GetClientRect();
    m_parent.FitClientTo(client.Width(), client.Height());
    m_crBack = fw::GetPanelColor(fw::kTeal);

    m_pLamp = std::make_unique<CLedButton>(m_context.crInstr, kLampGround);
    m_pLamp->SubclassDlgItem(res::IDC_LAMP, *this);
    m_pLamp->SetAccessibleName(IsLivePanel(m_context) ? "Live card" : "No card");
    m_pLamp->SetAccessibleKind(fw::AccessibleKind::Indicator);
    SetCaptionFor("Active", res::IDC_LAMP);

    // The edges are swapped right after attaching, before anything paints.
    m_pHeader = Framed(m_crBack);
    m_pHeader->SubclassDlgItem(res::IDC_HEADER, *this);
    // Raised: the teal band that carries the logos stands out like a nameplate.
    std::swap(m_pHeader->m_crTopLeft, m_pHeader->m_crBottomRight);
    m_pHeader->SetAccessibleName("Header");
    m_pHeader->SetAccessibleKind(fw::AccessibleKind::Decorative);

    m_pAddressFrame = Framed(fw::GetPanelColor(fw::kLightGrey));
    m_pAddressFrame->SubclassDlgItem(res::IDC_ADDRESS_FRAME, *this);
    m_pAddressFrame->SetAccessibleName("Card");
    m_pAddressFrame->SetAccessibleKind(fw::AccessibleKind::Decorative);

    // The logos lie on the header: where a bitmap is smaller than its
    // control, the header's teal goes on around it.
    m_pMakerLogo = std::make_unique<CBitmapStatic>(res::IDB_MAKER_LOGO, m_crBack);
    m_pMakerLogo->SubclassDlgItem(res::IDC_MAKER_LOGO, *this);
    m_pMakerLogo->SetAccessibleName("Maker logo");
    m_pMakerLogo->SetAccessibleKind(fw::AccessibleKind::Decorative);
    m_pPnpLogo = std::make_unique<CBitmapStatic>(res::IDB_PNP_LOGO, m_crBack);
    m_pPnpLogo->SubclassDlgItem(res::IDC_PNP_LOGO, *this);
    m_pPnpLogo->SetAccessibleName("VXIplug&play logo");
    m_pPnpLogo->SetAccessibleKind(fw::AccessibleKind::Decorative);

    m_pAddress = Framed(fw::GetPanelColor(fw::kWhite));
    m_pAddress->SubclassDlgItem(res::IDC_ADDRESS, *this);
    m_pAddress->SetAccessibleName("Address");
    // LAN resource names run longer than the field the template gives.
    m_pAddress->m_bShrinkToFit = true;
    try {
        m_pAddress->SetDisplayText(AddressLine(m_context.instr));
    } catch (const fw::CUserException&) {
        ReportInstrError(m_context.instr, m_context.ui, m_context.instr.GetLastStatus());
    }

    m_pRelayFrame = Framed(fw::GetPanelColor(fw::kLightGrey));
    m_pRelayFrame->SubclassDlgItem(res::IDC_RELAY_FRAME, *this);
    // Raised: the address row, relays and bank bar stand out as one block
    // from the dark ground, and the sunken address row reads as set into it.
    std::swap(m_pRelayFrame->m_crTopLeft, m_pRelayFrame->m_crBottomRight);
    m_pRelayFrame->SetAccessibleName("Relays");
    m_pRelayFrame->SetAccessibleKind(fw::AccessibleKind::Decorative);

    for (int i = 0; i < kBankSize; ++i) {
        m_pRelay[std::size_t(i)] = std::make_unique<CRelayButton>(i, m_context);
        m_pRelay[std::size_t(i)]->SubclassDlgItem(res::IDC_RELAY[i], *this);
        m_pRelay[std::size_t(i)]->SetAccessibleKind(fw::AccessibleKind::Toggle);
    }

    ShowBank();
    DescribePanel();

    if (fw::CScrollBar* bar = BankScrollBar()) {
        bar->SetAccessibleName("Bank");
        bar->SetScrollRange(0, kLastBank, true);
        bar->SetScrollPos(m_pPan1Obj->m_nBank, true);
    }
    return true;
}

fw::CScrollBar* CPan1Dlg::BankScrollBar()
{
    return dynamic_cast<fw::CScrollBar*>(GetDlgItem(res::IDC_BANK_SCROLL));
}

void CPan1Dlg::ShowBank()
{
    const int b = m_pPan1Obj->m_nBank;
    const std::int16_t card = m_context.instr.GetCardNumber();
    for (std::size_t i = 0; i < m_pRelay.size(); ++i) {
        const auto n = std::size_t(ChannelIndex(b, int(i)));
        // A relay without a channel announces nothing: its new channel
        // comes last, so its new name is told before its new state and a
        // state is never told under the name the slot had before.
        m_pRelay[i]->SetChannel(-1);
        m_pRelay[i]->SetRelayState(m_pPan1Obj->m_nState[n]);
        m_pRelay[i]->SetLabels(m_pPan1Obj->m_labels[n]);
        m_pRelay[i]->SetInterlockTip(InterlockTip(m_pPan1Obj->m_interlocks.groups, int(n), card, m_pPan1Obj->m_labels));
        m_pRelay[i]->ShowCheck(m_pPan1Obj->m_check[n]);
        m_pRelay[i]->SetChannel(ChannelNumber(card, ChannelIndex(b, int(i))));
    }
    if (fw::CScrollBar* bar = BankScrollBar()) {
        bar->SetAccessibleDescription(BankAccessibleDescription(ChannelNumber(card, ChannelIndex(b, 0)),
                                                                ChannelNumber(card, ChannelIndex(b, kBankSize - 1))));
    }
}

void CPan1Dlg::DescribePanel()
{
    SetAccessibleName("Relay Panel");
    // Which card the window drives, whatever panel it shows.
    try {
        m_parent.SetAccessibleDescription(PanelAccessibleDescription(
            m_context.instr.GetCardNumber(), m_context.instr.GetAddressText(), IsLivePanel(m_context)));
    } catch (const fw::CUserException&) {
        // The address line has told the user already.
        m_parent.SetAccessibleDescription(PanelAccessibleDescription(0, {}, false));
    }
}

int CPan1Dlg::FocusedRelay() const
{
    for (std::size_t i = 0; i < m_pRelay.size(); ++i)
        if (m_pRelay[i] && m_pRelay[i]->HasFocus())
            return int(i);
    return -1;
}

bool CPan1Dlg::OnKeyDown(unsigned key)
{
    const int position = FocusedRelay();
    if (position < 0)
        return false;
    switch (key) {
    case fw::VK_UP:
    case fw::VK_DOWN:
    case fw::VK_LEFT:
    case fw::VK_RIGHT:
        m_pRelay[std::size_t(NeighbourPosition(position, key))]->SetFocus();
        return true;
    case fw::VK_PRIOR:
    case fw::VK_NEXT:
    case fw::VK_HOME:
    case fw::VK_END:
        if (fw::CScrollBar* bar = BankScrollBar()) {
            const unsigned code = key == fw::VK_PRIOR  ? fw::SB_PAGELEFT
                                  : key == fw::VK_NEXT ? fw::SB_PAGERIGHT
                                  : key == fw::VK_HOME ? fw::SB_LEFT
                                                       : fw::SB_RIGHT;
            bar->SendAction(code);
        }
        return true;
    default:
        return false;
    }
}

void CPan1Dlg::UpdateRelayStates(const RelayStates& values)
{
    const int b = m_pPan1Obj->m_nBank;
    for (std::size_t i = 0; i < m_pRelay.size(); ++i) {
        const auto n = std::size_t(ChannelIndex(b, int(i)));
        if (values[n] >= 0)
            m_pRelay[i]->SetRelayState(values[n]);
        // The model's checks are already up to date when it hands over states.
        m_pRelay[i]->ShowCheck(m_pPan1Obj->m_check[n]);
    }
}

void CPan1Dlg::OnPaint(fw::Canvas& canvas)
{
    canvas.FillRect(GetClientRect(), fw::GetPanelColor(fw::kDarkGrey));
}

void CPan1Dlg::Refresh()
{
    ShowBank();
    if (m_context.refreshShownPanel)
        m_context.refreshShownPanel();
    else
        RedrawNow();
}

void CPan1Dlg::OnHScroll(unsigned code, unsigned position, fw::CScrollBar* scrollBar)
{
    CPan1Obj* panel = ToPan1Obj(m_context.panels.FindPanel(PanelId::Relay), m_context.ui);
    if (!panel)
        return;
    fw::CScrollBar* bar = scrollBar ? scrollBar : BankScrollBar();
    if (!bar)
        return;
    // The bank follows the bar, which keeps its position within 0-7.
    const auto moveTo = [&](int p) {
        bar->SetScrollPos(p, true);
        panel->m_nBank = bar->GetScrollPos();
    };
    switch (code) {
    case fw::SB_LINELEFT:
    case fw::SB_PAGELEFT: {
        const int p = bar->GetScrollPos();
        moveTo(p > 0 ? p - 1 : p);
        break;
    }
    case fw::SB_LINERIGHT:
    case fw::SB_PAGERIGHT: {
        const int p = bar->GetScrollPos();
        moveTo(p < kLastBank ? p + 1 : p);
        break;
    }
    case fw::SB_THUMBPOSITION:
        moveTo(int(position));
        break;
    case fw::SB_THUMBTRACK:
        if (int(position) != panel->m_nBank) {
            moveTo(int(position));
            Refresh();
        }
        break;
    case fw::SB_LEFT:
        moveTo(0);
        break;
    case fw::SB_RIGHT:
        moveTo(kLastBank);
        break;
    case fw::SB_ENDSCROLL:
        Refresh();
        break;
    default:
        fw::CDialog::OnHScroll(code, position, scrollBar);
        break;
    }
}

void CPan1Dlg::PostNcDestroy()
{
    for (auto& relay : m_pRelay)
        relay.reset();
    m_pRelayFrame.reset();
    m_pAddress.reset();
    m_pPnpLogo.reset();
    m_pMakerLogo.reset();
    m_pAddressFrame.reset();
    m_pLamp.reset();
    m_pHeader.reset();
    delete this;
}
