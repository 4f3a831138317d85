#include "app/CMainWnd.h"

#include <array>

#include "app/CSfpApp.h"
#include "app/HelpFile.h"
#include "framework/UserException.h"
#include "framework/WindowStyles.h"
#include "instr/ReportInstrError.h"
#include "model/CPan1Obj.h"
#include "model/CStatObj.h"
#include "model/PanelCasts.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/Strings.h"
#include "switching/SwitchService.h"
#include "ui/CAboutDlg.h"

namespace {

// Visible, caption, control menu with close box, minimize box: no
// maximize box and no sizing border.
constexpr std::uint32_t kFrameStyle = 0x10CA0000u;

fw::Rect CentredFrameRect()
{
    const fw::Rect desk = fw::DesktopRect();
    const int left = (desk.Width() - CMainWnd::kWidth) / 2;
    const int top = (desk.Height() - CMainWnd::kHeight) / 2;
    return {left, top, left + CMainWnd::kWidth, top + CMainWnd::kHeight};
}

using Handler = void (CMainWnd::*)();
struct CommandEntry {
    unsigned id;
    Handler handler;
};

constexpr std::array<CommandEntry, 10> kCommandMap{{
    {res::ID_SELF_TEST, &CMainWnd::OnSelfTest},
    {res::ID_READ_RELAYS, &CMainWnd::OnReadRelays},
    {res::ID_EXIT, &CMainWnd::OnExit},
    {res::ID_RESET, &CMainWnd::OnReset},
    {res::ID_HELP_CONTENTS, &CMainWnd::OnHelpContents},
    {res::ID_ABOUT, &CMainWnd::OnAbout},
    {res::ID_SHOW_MAIN_PANEL, &CMainWnd::OnShowMainPanel},
    {res::ID_SHOW_STATUS_PANEL, &CMainWnd::OnShowStatusPanel},
    {res::ID_HELP_INDEX, &CMainWnd::OnHelpContents},
    {res::ID_VERIFY_AFTER_SWITCHING, &CMainWnd::OnVerifyAfterSwitching},
}};

}  // namespace

CMainWnd::CMainWnd(CSfpApp& app) : m_app(app)
{
    Create(res::LoadString(res::IDS_MAIN_TITLE), kFrameStyle, CentredFrameRect(), &res::MainMenu());
}

bool CMainWnd::OnCommand(unsigned id)
{
    for (const auto& entry : kCommandMap) {
        if (entry.id == id) {
            (this->*entry.handler)();
            return true;
        }
    }
    return false;
}

std::optional<bool> CMainWnd::MenuItemCheck(unsigned id)
{
    switch (id) {
    case res::ID_SHOW_MAIN_PANEL:
        return IsPanelOnScreen(PanelId::Relay);
    case res::ID_SHOW_STATUS_PANEL:
        return IsPanelOnScreen(PanelId::Status);
    case res::ID_VERIFY_AFTER_SWITCHING:
        return IsVerifyingAfterSwitching();
    default:
        return std::nullopt;
    }
}

bool CMainWnd::IsPanelOnScreen(PanelId id) const
{
    // No checked downcast here: a menu opening must never end the program.
    auto* panel = dynamic_cast<CPanel*>(m_app.m_panels.FindPanel(id));
    if (!panel || !panel->m_pWnd)
        return false;
    const auto placement = std::size_t(panel->m_nPlacement);
    if (placement >= m_app.m_pShownPanel.size() || m_app.m_pShownPanel[placement] != panel)
        return false;
    // A status panel hidden with Escape is open but not shown.
    auto* wnd = dynamic_cast<const fw::CWnd*>(panel->m_pWnd);
    return wnd && wnd->IsWindowVisible();
}

void CMainWnd::InitPanels()
{
    m_app.FindInstrument();
    m_app.CreatePanels();
    // VXI cards start from a known state; every other connection shows what
    // the card really holds.
    if (m_app.m_pInstr->GetInterfaceType() == 2)
        OnReset();
    else
        OnReadRelays();
    if (!IsWindow() || m_app.EndRequested())
        return;  // a fatal lookup ended the program
    OnShowMainPanel();
}

CPan1Obj* CMainWnd::LookUpRelayPanel()
{
    return ToPan1Obj(m_app.m_panels.FindPanel(PanelId::Relay), m_app.Ui());
}

CStatObj* CMainWnd::LookUpStatusPanel()
{
    return ToStatObj(m_app.m_panels.FindPanel(PanelId::Status), m_app.Ui());
}

void CMainWnd::ReportFailure()
{
    ReportInstrError(*m_app.m_pInstr, m_app.Ui(), m_app.m_pInstr->GetLastStatus());
}

void CMainWnd::OnReset()
{
    // The lookup first: a failed one ends the program before any card call.
    if (!LookUpRelayPanel())
        return;
    m_app.Switching().Reset();
    m_app.RepaintShownPanel();
}

void CMainWnd::OnReadRelays()
{
    if (!LookUpRelayPanel())
        return;
    // The same read-back a failed or verified click runs; it reports its
    // own failure, after which relays nobody knows are drawn unknown.
    m_app.Switching().ReadRelays();
    m_app.RepaintShownPanel();
}

void CMainWnd::OnVerifyAfterSwitching()
{
    if (m_app.HasSwitching())
        m_app.Switching().SetVerifyAfterSwitching(!m_app.Switching().VerifyAfterSwitching());
}

bool CMainWnd::IsVerifyingAfterSwitching() const
{
    return m_app.HasSwitching() && m_app.Switching().VerifyAfterSwitching();
}

void CMainWnd::OnSelfTest()
{
    std::string text;
    {
        fw::WaitCursor wait(m_app.Ui());
        try {
            m_app.m_pInstr->SelfTest(text);
        } catch (const fw::CUserException&) {
            ReportFailure();
            return;
        }
    }
    m_app.Ui().MessageBox(text);
}

void CMainWnd::ShowPanelAt(CPanel& panel)
{
    const auto placement = std::size_t(panel.m_nPlacement);
    if (placement < m_app.m_pShownPanel.size() && m_app.m_pShownPanel[placement])
        m_app.m_pShownPanel[placement]->ClosePanel();
    panel.ShowPanel();
}

void CMainWnd::OnShowMainPanel()
{
    if (CPan1Obj* panel = LookUpRelayPanel())
        ShowPanelAt(*panel);
}

void CMainWnd::OnShowStatusPanel()
{
    if (CStatObj* panel = LookUpStatusPanel())
        ShowPanelAt(*panel);
}

void CMainWnd::OnExit()
{
    DestroyWindow();
}

void CMainWnd::OnHelpContents()
{
    m_app.Ui().ShowHelpIndex(kHelpFile);
}

void CMainWnd::OnAbout()
{
    CAboutDlg about(*this);
    about.DoModal();
}

void CMainWnd::OnTimer()
{
    if (m_bInTick)
        return;
    m_bInTick = 1;
    for (CSFPObject* obj : m_app.m_panels) {
        CPanel* panel = ToPanel(obj, m_app.Ui());
        if (!panel)
            break;
        panel->OnTick();
    }
    m_bInTick = 0;
}

void CMainWnd::PostNcDestroy()
{
    m_app.FreeAppData();
    m_app.m_pMainWnd = nullptr;
    fw::CWinApp::QuitMessageLoop();
}
