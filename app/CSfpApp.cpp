/*
 * Starts the application, owns its long-lived objects and releases them in a fixed order.
 * InitInstance reads the options, settles the label file and creates the main window, whose
 * InitPanels calls back into FindInstrument and CreatePanels. Instrument, relay panel, switching
 * service and panel context are made in that order, because each later one is given the earlier
 * ones. FreeAppData takes them down when the window has gone.
 */
#include "app/CSfpApp.h"

#include <iostream>

#include "app/CMainWnd.h"
#include "discovery/DriverFolder.h"
#include "app/SfpUserInterface.h"
#include "discovery/CInstrFinder.h"
#include "framework/WindowIcon.h"
#include "model/CPan1Obj.h"
#include "model/DefaultLabelFile.h"
#include "model/ReadLabelFile.h"
#include "model/CStatObj.h"
#include "res/ProgramIcon.h"
#include "switching/SwitchService.h"
#include "ui/CPan1Dlg.h"
#include "ui/CStatDlg.h"
#include "ui/PanelContext.h"

// For each null service a member of this object steps in, so m_ownUi is set only when no user
// interface was passed. Services passed in stay owned by the caller and must outlive this object.
CSfpApp::CSfpApp(int& argc, char** argv, SfpServices services)
    : fw::CWinApp(argc, argv), m_ownUi(services.ui ? nullptr : std::make_unique<SfpUserInterface>(*this)),
      m_ui(services.ui ? services.ui : m_ownUi.get()), m_systemLoader({DriverFolder(ProgramDir())}),
      m_loader(services.loader ? services.loader : &m_systemLoader),
      m_diagnostics(services.diagnostics ? services.diagnostics : &std::cerr)
{
}

CSfpApp::~CSfpApp()
{
    // Tear down while every member is still alive.
    if (m_mainWnd && m_mainWnd->IsWindow())
        m_mainWnd->DestroyWindow();
}

// Null also after the window was destroyed, although the CMainWnd object still exists then.
CMainWnd* CSfpApp::MainWnd() const
{
    return m_mainWnd && m_mainWnd->IsWindow() ? m_mainWnd.get() : nullptr;
}

bool CSfpApp::InitInstance()
{
    SetDialogBkColor(fw::RGB(192, 192, 192), fw::RGB(0, 0, 0));
    m_options = ParseArguments(Arguments());
    for (const std::string& arg : m_options.ignored)
        *m_diagnostics << IgnoredArgumentMessage(arg) << std::endl;
    if (m_options.debug) {
        m_bDebug = 1;
        m_log = DebugLog(*m_diagnostics);
    } else {
        m_log = DebugLog::TellOnly(*m_diagnostics);
    }
    const std::string asGiven = CommandLineText(m_options);
    m_log.Line("options as understood: " + DescribeOptions(m_options) + (asGiven.empty() ? "" : " (" + asGiven + ")"));
    const std::string labelFile = m_options.labelFile.value_or(kDefaultLabelFile);
    m_conn.m_strLabelFile = LabelFileToRead(labelFile);
    if (m_conn.m_strLabelFile != labelFile)
        m_log.Line("label file " + Quoted(labelFile) + " not found; reading " + Quoted(m_conn.m_strLabelFile) +
                   ", its lower-cased name");

    m_mainWnd = std::make_unique<CMainWnd>(*this);
    m_pMainWnd = m_mainWnd.get();
    fw::SetWindowIcon(*m_mainWnd, res::IDI_PROGRAM);
    if (m_ownUi)
        m_ownUi->SetOwner(m_mainWnd->Widget());
    // This cannot move into the window's constructor: panel windows get *m_mainWnd as their
    // parent, and m_mainWnd is set only after that constructor has returned.
    m_mainWnd->InitPanels();
    return true;
}

// The card number goes back to 1 on every call, even when an instrument exists already and is
// kept.
int CSfpApp::FindInstrument()
{
    m_conn.m_nCardNumber = 1;
    if (m_pInstr)
        return 0;
    m_pInstr = DiscoverInstrument(m_options, *m_loader, *m_ui, m_conn, m_log);
    return 1;
}

void CSfpApp::CreatePanels()
{
    const std::string labelFile = m_pInstr->GetLabelFileName();
    auto relay = std::make_unique<CPan1Obj>(*this, labelFile, m_pInstr->GetAddressText());
    // A label file that is not read leaves the defaults without a word, so
    // /d at least says why.
    const auto problem = LabelFileProblem(labelFile);
    m_log.Line("label file \"" + labelFile + "\" " + (problem ? "not read: " + *problem : std::string("read")));
    // The service is given the panel object itself. Moving the unique_ptr into m_panelObjects
    // later does not move that object, so the reference stays valid.
    m_switching = std::make_unique<SwitchService>(*m_pInstr, *m_ui, *relay);
    m_switching->SetHistory(&m_history);
    // A broken interlock is not in force; the user must know.
    for (const InterlockProblem& p : relay->m_interlocks.problems)
        *m_diagnostics << "cvs7316: " << labelFile << ", line " << p.line << ": " << p.message
                       << "; this interlock is not in force" << std::endl;
    // The context receives the service as a raw pointer, so the service has to exist by now.
    m_context = std::make_unique<PanelContext>(
        PanelContext{*m_pInstr, m_panels, *m_ui, [this] { RepaintShownPanel(); }, m_conn.m_crInstr, m_switching.get()});
    // The list takes the pointer before the move, after which relay is null.
    m_panels.AddTail(relay.get());
    m_panelObjects.push_back(std::move(relay));
    auto status = std::make_unique<CStatObj>(*this);
    m_panels.AddTail(status.get());
    m_panelObjects.push_back(std::move(status));
}

void CSfpApp::FreeAppData()
{
    m_conn.m_strAddress.clear();
    m_conn.m_strLabelFile.clear();
    // The slots are emptied first, so that nobody reaches a panel through them while it is being
    // deleted.
    m_pShownPanel = {};
    // The loop fixes the order of destruction, which clear() does not promise.
    for (auto& obj : m_panelObjects)
        obj.reset();  // first to last
    m_panelObjects.clear();
    m_panels.RemoveAll();
    m_context.reset();
    m_switching.reset();
    // The instrument goes last, since the context and the service were both built on a reference
    // to it.
    m_pInstr.reset();
}

// Looks at placement 0 only, and does nothing if no panel is there or the panel has no window.
void CSfpApp::RepaintShownPanel()
{
    CPanel* shown = m_pShownPanel[0];
    if (!shown || !shown->m_pWnd)
        return;
    if (auto* wnd = dynamic_cast<fw::CWnd*>(shown->m_pWnd))
        wnd->RedrawNow();
}

// Call this only after CreatePanels, because m_context is dereferenced.
CRelayPanelWnd* CSfpApp::CreateRelayPanelWnd(CPan1Obj& panel)
{
    return new CPan1Dlg(*m_mainWnd, panel, *m_context);
}

CPanelWnd* CSfpApp::CreateStatusPanelWnd(CStatObj& panel)
{
    return new CStatDlg(*m_mainWnd, panel, *m_context);
}

// A placement other than 0 or 1 is ignored; a null panel empties the slot.
void CSfpApp::SetShownPanel(int placement, CPanel* panel)
{
    if (placement >= 0 && std::size_t(placement) < m_pShownPanel.size())
        m_pShownPanel[std::size_t(placement)] = panel;
}
