#include "app/SfpUserInterface.h"

#include "app/CMainWnd.h"
#include "app/CSfpApp.h"
#include "app/HelpFolder.h"
#include "framework/WinApp.h"
#include "res/Strings.h"
#include "ui/CSelectInstrDlg.h"

SfpUserInterface::SfpUserInterface(CSfpApp& app) : fw::QtUserInterface(res::LoadString(res::IDS_APP_TITLE)), m_app(app)
{
    SetHelpFolder(HelpFolder(fw::CWinApp::ProgramDir()));
}

int SfpUserInterface::ChooseOne(const std::vector<std::string>& entries, std::string& chosen)
{
    CSelectInstrDlg dlg(m_app.MainWnd(), entries);
    const int result = dlg.DoModal();
    chosen = result == fw::IDOK ? dlg.m_strSelection : std::string();
    return result;
}

void SfpUserInterface::DestroyMainWindow()
{
    // The fatal path runs inside some window's own handler (a relay click, a
    // scroll): destroy the main window from the event loop instead, once
    // that handler has returned.
    m_app.RequestEnd();
    CMainWnd* wnd = m_app.MainWnd();
    if (!wnd)
        return;
    wnd->PostCall([&app = m_app] {
        if (CMainWnd* w = app.MainWnd())
            w->DestroyWindow();
    });
}
