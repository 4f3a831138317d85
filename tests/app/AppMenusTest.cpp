// The main window's View and Help menus on the real program: picking an
// item runs its command, the View menu checks the panel on the screen, and
// F1 asks for the help index.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "framework/TestDriver.h"
#include "model/CPan1Obj.h"
#include "model/CStatObj.h"
#include "res/CommandIds.h"

namespace {

namespace t = fw::testing;
using AppMenus = AppFixture;

// The View menu's two check marks, relay panel first.
std::pair<bool, bool> ViewChecks(CMainWnd& main)
{
    const auto bar = t::MenuBar(main);
    for (const auto& popup : bar)
        if (popup.text == "&View" && popup.items.size() >= 2)  // the two panels first
            return {popup.items[0].checked, popup.items[1].checked};
    ADD_FAILURE() << "no View menu";
    return {};
}

TEST_F(AppMenus, ViewMenuSwitchesPanelsAndChecksTheOneShown)
{
    Start();
    ui.messages.clear();  // the non-live panel's announcement
    EXPECT_EQ(ViewChecks(Main()), std::make_pair(true, false));
    ASSERT_TRUE(t::TriggerMenuItem(Main(), res::ID_SHOW_STATUS_PANEL));
    ASSERT_NE(app->m_pShownPanel[0], nullptr);
    EXPECT_EQ(app->m_pShownPanel[0]->m_strName, "Status Panel");
    EXPECT_EQ(ViewChecks(Main()), std::make_pair(false, true));
    ASSERT_TRUE(t::TriggerMenuItem(Main(), res::ID_SHOW_MAIN_PANEL));
    EXPECT_EQ(app->m_pShownPanel[0]->m_strName, "Main Panel");
    EXPECT_EQ(ViewChecks(Main()), std::make_pair(true, false));
    EXPECT_TRUE(ui.messages.empty());
}

// Escape hides the status panel without closing it: nothing is checked,
// and the View menu brings it back.
TEST_F(AppMenus, StatusPanelHiddenWithEscapeComesBackFromTheViewMenu)
{
    Start();
    ASSERT_TRUE(t::TriggerMenuItem(Main(), res::ID_SHOW_STATUS_PANEL));
    auto* shown = dynamic_cast<fw::CWnd*>(app->m_pShownPanel[0]->m_pWnd);
    ASSERT_NE(shown, nullptr);
    t::PressKey(*shown, t::Key::Escape);
    t::ProcessEvents();
    ASSERT_FALSE(shown->IsWindowVisible());
    EXPECT_EQ(ViewChecks(Main()), std::make_pair(false, false));
    ASSERT_TRUE(t::TriggerMenuItem(Main(), res::ID_SHOW_STATUS_PANEL));
    auto* again = dynamic_cast<fw::CWnd*>(app->m_pShownPanel[0]->m_pWnd);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsWindowVisible());
    EXPECT_EQ(ViewChecks(Main()), std::make_pair(false, true));
}

TEST_F(AppMenus, HelpContentsAndF1AskForTheHelpIndex)
{
    Start();
    ASSERT_TRUE(t::TriggerMenuItem(Main(), res::ID_HELP_CONTENTS));
    ASSERT_TRUE(t::Activate(Main()));
    t::PressKeyInFocus(Main(), t::Key::F1);  // the focus is on a relay
    t::ProcessEvents();
    EXPECT_EQ(ui.helpFiles, (std::vector<std::string>{"cvr7316.hlp", "cvr7316.hlp"}));
}

}  // namespace
