#pragma once
// The program's only top-level window: the System menu, the commands that
// talk to the card, and the frame around the open panel window.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/CardFollower.h"
#include "app/SetupCommands.h"
#include "framework/FrameWnd.h"
#include "model/PanelId.h"
#include "ui/CHistoryWnd.h"

class CSfpApp;
class CPan1Obj;
class CStatObj;

class CMainWnd final : public fw::CFrameWnd {
public:
    // Creates the visible frame, centred on the desktop.
    explicit CMainWnd(CSfpApp& app);
    ~CMainWnd() override;

    // Discovery, panel objects, the first command, the relay panel window.
    void InitPanels();

    bool OnCommand(unsigned id) override;
    // The View menu checks the panel whose window is on the screen.
    std::optional<bool> MenuItemCheck(unsigned id) override;
    // The recent setups' items.
    std::optional<std::string> MenuItemText(unsigned id) override;
    void OnClose() override { OnExit(); }

    void OnSelfTest();
    void OnReadRelays();
    void OnExit();
    void OnReset();
    void OnHelpContents();
    void OnAbout();
    void OnShowMainPanel();
    void OnShowStatusPanel();
    void OnTimer();
    // Toggles the read-back after every click; off at start, never saved.
    void OnVerifyAfterSwitching();
    bool IsVerifyingAfterSwitching() const;
    void OnSaveSetup();
    void OnRestoreSetup();
    void OnShowHistory();
    void OnFollowCard();

    CardFollower& Follower() { return m_follower; }
    SetupCommands& Setups() { return m_setups; }
    // Null until the history was first shown.
    CHistoryWnd* HistoryWindow() { return m_historyWnd.get(); }

    static constexpr int kWidth = 402;
    static constexpr int kHeight = 404;

protected:
    // Tears the application down once the window is gone.
    void PostNcDestroy() override;

private:
    CPan1Obj* LookUpRelayPanel();
    CStatObj* LookUpStatusPanel();
    void ReportFailure();
    void ShowPanelAt(class CPanel& panel);
    bool IsPanelOnScreen(PanelId id) const;
    // The commands of setups, history and following; false for another id.
    bool OnCardToolCommand(unsigned id);
    void RefreshHistorySoon();
    void TellInterlockProblems();

    CSfpApp& m_app;
    std::int32_t m_bInTick = 0;
    CardFollower m_follower;
    SetupCommands m_setups;
    std::unique_ptr<CHistoryWnd> m_historyWnd;
    bool m_historyRefreshPosted = false;
};
