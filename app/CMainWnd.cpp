/*
 * Builds the main window and turns menu command ids into calls on the switching service, the
 * follower, the setups and the panels. OnCommand asks OnCardToolCommand first and then searches
 * kCommandMap; handlers that switch or read relays look the relay panel up, act, and then have the
 * application repaint the shown panel. InitPanels has to run before those handlers, since it finds
 * the instrument and creates the panels and the switching service they use. Once the window is
 * gone, PostNcDestroy releases the application's data and ends the message loop.
 */
#include "app/CMainWnd.h"

#include <array>

#include "app/CSfpApp.h"
#include "app/HelpFile.h"
#include "framework/Placement.h"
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

// On a desktop of 1920 by 1080 the frame starts at (759, 338), from (1920 - 402) / 2 and (1080 -
// 404) / 2. On one only 300 high, top would come out as -52, the case the clamp is for.
fw::Rect CentredFrameRect()
{
    const fw::Rect desk = fw::DesktopRect();
    const int left = (desk.Width() - CMainWnd::kWidth) / 2;
    const int top = (desk.Height() - CMainWnd::kHeight) / 2;
    // A small or scaled screen would put the title and menu bar above its
    // top edge.
    return fw::ClampToArea({left, top, left + CMainWnd::kWidth, top + CMainWnd::kHeight}, fw::AvailableDesktopRect());
}

using Handler = void (CMainWnd::*)();
struct CommandEntry {
    unsigned id;
    Handler handler;
};

// The size is spelled out, so a new row needs the 10 raised as well: too many rows do not compile,
// too few leave a row with id 0 and a null handler.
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

// The follower gets a function instead of the service itself, because the service is created
// later, in CreatePanels. m_setups takes a reference to m_follower, which is declared before it
// and so outlives it.
CMainWnd::CMainWnd(CSfpApp& app)
    : m_app(app), m_follower([this] { return m_app.HasSwitching() ? &m_app.Switching() : nullptr; },
                             [this] { m_app.RepaintShownPanel(); }),
      m_setups(app.Ui(), m_follower)
{
    // The newest row is at index 0. If it records switching from outside the panel, the time until
    // the follower clears the marks starts anew.
    m_app.m_history.SetOnChange([this] {
        RefreshHistorySoon();
        if (m_app.m_history.At(0).action == HistoryAction::Outside)
            m_follower.MarkOutsideChanges();
    });
    Create(res::LoadString(res::IDS_MAIN_TITLE), kFrameStyle, CentredFrameRect(), &res::MainMenu());
}

CMainWnd::~CMainWnd()
{
    // The history belongs to the application and outlives this window, so the callback that
    // captures this must be taken out.
    m_app.m_history.SetOnChange(nullptr);
}

bool CMainWnd::OnCommand(unsigned id)
{
    // The table matches single ids only, so the range of recent setups is dealt with before it.
    if (OnCardToolCommand(id))
        return true;
    for (const auto& entry : kCommandMap) {
        if (entry.id == id) {
            (this->*entry.handler)();
            return true;
        }
    }
    return false;
}

// No value means the item has no check mark to manage, which differs from false, an unchecked
// item. The interval items look at the interval alone, so at 1000 ms the one-second item is
// checked even while following is off.
std::optional<bool> CMainWnd::MenuItemCheck(unsigned id)
{
    switch (id) {
    case res::ID_SHOW_MAIN_PANEL:
        return IsPanelOnScreen(PanelId::Relay);
    case res::ID_SHOW_STATUS_PANEL:
        return IsPanelOnScreen(PanelId::Status);
    case res::ID_VERIFY_AFTER_SWITCHING:
        return IsVerifyingAfterSwitching();
    case res::ID_SHOW_HISTORY:
        return m_historyWnd && m_historyWnd->IsShown();
    case res::ID_FOLLOW_CARD:
        return m_follower.IsOn();
    case res::ID_FOLLOW_QUARTER_SECOND:
        return m_follower.IntervalMs() == 250;
    case res::ID_FOLLOW_ONE_SECOND:
        return m_follower.IntervalMs() == 1000;
    case res::ID_FOLLOW_FIVE_SECONDS:
        return m_follower.IntervalMs() == 5000;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> CMainWnd::MenuItemText(unsigned id)
{
    // Testing the lower bound first also keeps the unsigned subtraction below from wrapping. The
    // id ID_RECENT_SETUP_FIRST + 2 gives index 2, whose text starts with "&3".
    if (id < res::ID_RECENT_SETUP_FIRST || id > res::ID_RECENT_SETUP_LAST)
        return std::nullopt;
    return m_setups.RecentMenuText(id - res::ID_RECENT_SETUP_FIRST);
}

bool CMainWnd::OnCardToolCommand(unsigned id)
{
    switch (id) {
    case res::ID_SAVE_SETUP:
        OnSaveSetup();
        return true;
    case res::ID_RESTORE_SETUP:
        OnRestoreSetup();
        return true;
    case res::ID_SHOW_HISTORY:
        OnShowHistory();
        return true;
    case res::ID_FOLLOW_CARD:
        OnFollowCard();
        return true;
    case res::ID_FOLLOW_QUARTER_SECOND:
        m_follower.SetIntervalMs(250);
        return true;
    case res::ID_FOLLOW_ONE_SECOND:
        m_follower.SetIntervalMs(1000);
        return true;
    case res::ID_FOLLOW_FIVE_SECONDS:
        m_follower.SetIntervalMs(5000);
        return true;
    default:
        break;
    }
    if (id >= res::ID_RECENT_SETUP_FIRST && id <= res::ID_RECENT_SETUP_LAST) {
        const auto file = m_setups.Recent(id - res::ID_RECENT_SETUP_FIRST);
        if (file && LookUpRelayPanel() && m_app.HasSwitching()) {
            m_setups.Restore(m_app.Switching(), *file);
            m_app.RepaintShownPanel();
        }
        // A recent setup's id counts as handled even when nothing was restored, for example when
        // the list is shorter than the index.
        return true;
    }
    return false;
}

void CMainWnd::OnSaveSetup()
{
    // The service exists only between CreatePanels and FreeAppData, and Switching() dereferences
    // it without a test of its own.
    if (LookUpRelayPanel() && m_app.HasSwitching()) {
        m_setups.Save(m_app.Switching());
        // Saving reads the card back, so the relay states on the screen may have changed.
        m_app.RepaintShownPanel();
    }
}

void CMainWnd::OnRestoreSetup()
{
    if (LookUpRelayPanel() && m_app.HasSwitching()) {
        m_setups.Restore(m_app.Switching());
        m_app.RepaintShownPanel();
    }
}

// The window is created at the first call and kept, so later calls show the same one again.
void CMainWnd::OnShowHistory()
{
    if (!m_historyWnd)
        m_historyWnd = std::make_unique<CHistoryWnd>(*this, m_app.m_history, m_app.Ui());
    m_historyWnd->Show();
}

void CMainWnd::OnFollowCard()
{
    m_follower.SetOn(!m_follower.IsOn());
}

// If a restore adds five rows, the first call sets the flag and posts the refresh, and the other
// four return at once.
void CMainWnd::RefreshHistorySoon()
{
    // Many rows may come in one action (a restore): one refresh after it.
    if (!m_historyWnd || m_historyRefreshPosted)
        return;
    m_historyRefreshPosted = true;
    PostCall([this] {
        // Cleared before the refresh, so that a row arriving from here on can post another one.
        m_historyRefreshPosted = false;
        if (m_historyWnd)
            m_historyWnd->Refresh();
    });
}

// A panel counts as on the screen if it has a window, is the one recorded for its placement, and
// that window is visible.
bool CMainWnd::IsPanelOnScreen(PanelId id) const
{
    // No checked downcast here: a menu opening must never end the program.
    auto* panel = dynamic_cast<CPanel*>(m_app.m_panels.FindPanel(id));
    if (!panel || !panel->m_pWnd)
        return false;
    // A negative placement would turn into a huge std::size_t here and fail the range test below.
    const auto placement = std::size_t(panel->m_nPlacement);
    if (placement >= m_app.m_pShownPanel.size() || m_app.m_pShownPanel[placement] != panel)
        return false;
    // A status panel hidden with Escape is open but not shown.
    auto* wnd = dynamic_cast<const fw::CWnd*>(panel->m_pWnd);
    return wnd && wnd->IsWindowVisible();
}

void CMainWnd::InitPanels()
{
    // The order is fixed: CreatePanels dereferences the instrument, and the reset or read-back
    // after it needs the service that CreatePanels makes.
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
    TellInterlockProblems();
}

void CMainWnd::TellInterlockProblems()
{
    CPan1Obj* panel = LookUpRelayPanel();
    if (!panel || panel->m_interlocks.problems.empty())
        return;
    std::string text = "Some interlocks of the label file are broken and not in force:";
    for (const InterlockProblem& p : panel->m_interlocks.problems)
        text += "\nline " + std::to_string(p.line) + ": " + p.message;
    m_app.Ui().MessageBox(text);
}

// Callers take null as a failed lookup and do nothing further.
CPan1Obj* CMainWnd::LookUpRelayPanel()
{
    return ToPan1Obj(m_app.m_panels.FindPanel(PanelId::Relay), m_app.Ui());
}

CStatObj* CMainWnd::LookUpStatusPanel()
{
    return ToStatObj(m_app.m_panels.FindPanel(PanelId::Status), m_app.Ui());
}

// The status is fetched from the instrument at this moment, so call this directly after the failed
// call.
void CMainWnd::ReportFailure()
{
    ReportInstrError(*m_app.m_pInstr, m_app.Ui(), m_app.m_pInstr->GetLastStatus());
}

void CMainWnd::OnReset()
{
    // The lookup first: a failed one ends the program before any card call.
    if (!LookUpRelayPanel())
        return;
    // A relay panel in the list means the service exists too, since CreatePanels makes the service
    // before it adds the panel.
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
        // After a successful test, the end of this block removes the wait cursor before the result
        // box opens.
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

// A placement holds one panel at a time, so the present one is closed first, even if it is the
// very panel asked for. A placement outside the array closes nothing.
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

// Closing the frame comes here too, through OnClose. The destruction leads on to PostNcDestroy,
// where the message loop is told to quit.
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
    // A tick that arrives while a panel's OnTick is still running, as a nested message loop would
    // allow, is dropped.
    if (m_bInTick)
        return;
    m_bInTick = 1;
    for (CSFPObject* obj : m_app.m_panels) {
        CPanel* panel = ToPanel(obj, m_app.Ui());
        // A failed cast skips the remaining panels for this tick but still reaches the reset of
        // m_bInTick, so later ticks run.
        if (!panel)
            break;
        panel->OnTick();
    }
    m_bInTick = 0;
}

void CMainWnd::PostNcDestroy()
{
    m_app.FreeAppData();
    // This is a bare pointer to a window that is gone; the object itself stays owned by the
    // application's m_mainWnd.
    m_app.m_pMainWnd = nullptr;
    fw::CWinApp::QuitMessageLoop();
}
