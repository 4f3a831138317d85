#pragma once
// The application object: start-up, the application-wide state every window
// reads, and its release when the main window goes away.
#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "discovery/CommandLine.h"
#include "discovery/DebugLog.h"
#include "framework/DynamicLibrary.h"
#include "framework/UserInterface.h"
#include "framework/WinApp.h"
#include "instr/CInstr.h"
#include "instr/ConnectionInfo.h"
#include "model/CPanelList.h"
#include "model/PanelHost.h"
#include "model/SwitchHistory.h"

class CMainWnd;
class SfpUserInterface;
struct PanelContext;
class SwitchService;

// What tests replace: the desktop, the library loader and the stream the
// program's diagnostics go to.
struct SfpServices {
    fw::UserInterface* ui = nullptr;      // null: the real desktop
    fw::LibraryLoader* loader = nullptr;  // null: the system loader
    std::ostream* diagnostics = nullptr;  // null: standard error
};

class CSfpApp final : public fw::CWinApp, public PanelHost {
public:
    CSfpApp(int& argc, char** argv, SfpServices services = {});
    ~CSfpApp() override;

    bool InitInstance() override;
    // Leaves m_pInstr set (live or non-live) and fills the connection
    // information; 0 when a module already existed, else 1.
    int FindInstrument();
    void FreeAppData();

    fw::UserInterface& Ui() { return *m_ui; }
    CMainWnd* MainWnd() const;
    PanelContext& Context() const { return *m_context; }
    bool HasContext() const { return m_context != nullptr; }
    // Every switch, Reset and read-back of the card; there once the panels are.
    SwitchService& Switching() const { return *m_switching; }
    bool HasSwitching() const { return m_switching != nullptr; }
    // A fatal error asked for the end of the program.
    bool EndRequested() const { return m_bEndRequested; }
    void RequestEnd() { m_bEndRequested = true; }
    // Invalidates and repaints the window of the panel shown at placement 0.
    void RepaintShownPanel();

    // PanelHost
    CRelayPanelWnd* CreateRelayPanelWnd(CPan1Obj& panel) override;
    CPanelWnd* CreateStatusPanelWnd(CStatObj& panel) override;
    void SetShownPanel(int placement, CPanel* panel) override;

    std::unique_ptr<CInstr> m_pInstr;
    CPanelList m_panels;
    std::array<CPanel*, 2> m_pShownPanel{};
    std::int32_t m_bDebug = 0;
    CommandLineOptions m_options;  // as read from the arguments at start-up
    ConnectionInfo m_conn;         // m_crInstr, m_strAddress, m_nSlot, ... m_strLabelFile
    SwitchHistory m_history;       // every action on the card, newest first

private:
    friend class CMainWnd;
    void CreatePanels();

    std::unique_ptr<SfpUserInterface> m_ownUi;
    fw::UserInterface* m_ui;
    fw::SystemLibraryLoader m_systemLoader;  // the loader path, then the program's driver folder
    fw::LibraryLoader* m_loader;
    std::ostream* m_diagnostics;
    DebugLog m_log;  // speaks only with /d
    std::unique_ptr<CMainWnd> m_mainWnd;
    std::vector<std::unique_ptr<CSFPObject>> m_panelObjects;  // owns what m_panels lists
    std::unique_ptr<SwitchService> m_switching;
    std::unique_ptr<PanelContext> m_context;
    bool m_bEndRequested = false;
};
