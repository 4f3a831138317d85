#include "app/SfpUserInterface.h"

#include "app/CMainWnd.h"
#include "app/CSfpApp.h"
#include "res/Strings.h"

SfpUserInterface::SfpUserInterface(CSfpApp& app)
    : fw::QtUserInterface(res::LoadString(res::IDS_APP_TITLE)), m_app(app)
{
}

int SfpUserInterface::ChooseOne(const std::vector<std::string>&, std::string& chosen)
{
    chosen.clear();
    return fw::IDCANCEL;
}

void SfpUserInterface::DestroyMainWindow()
{
    if (CMainWnd* wnd = m_app.MainWnd())
        wnd->DestroyWindow();
}
