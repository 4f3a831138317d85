/*
 * Starts the program through the shared fixture and checks what start-up leaves behind, what the
 * options change and what exit takes down. Each test begins with Start, which here finds no VISA
 * library and leaves the module unattached, or with StartLive, which attaches a card on the
 * built-in bench. The checks then read the app's connection, module and panel list, the message
 * boxes collected in ui and the text gathered in diagnostics.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <algorithm>

#include "AppFixture.h"
#include "model/CPan1Obj.h"
#include "model/CStatObj.h"
#include "res/CommandIds.h"

namespace {

using AppStartup = AppFixture;

TEST_F(AppStartup, ShowsTheMainWindowOverTheNonLiveModuleWithBothPanels)
{
    Start();  // no VISA library on this machine
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Could not find VISA.DLL.  Creating non live panel."});
    ui.messages.clear();
    ASSERT_NE(app->MainWnd(), nullptr);
    EXPECT_EQ(Main().GetWindowText(), "CV R7316A");
    ASSERT_TRUE(app->m_pInstr);
    EXPECT_FALSE(app->m_pInstr->IsAttached());
    EXPECT_EQ(app->m_conn.m_strLabelFile, "cvr7316.lbl");
    EXPECT_EQ(app->m_bDebug, 0);

    // Names are gathered in list order, so the order of the panels is checked as well as their
    // presence.
    std::vector<std::string> names;
    for (CSFPObject* obj : app->m_panels)
        names.push_back(obj->m_strName);
    EXPECT_EQ(names, (std::vector<std::string>{"Main Panel", "Status Panel"}));
    // The relay panel is open after start-up.
    ASSERT_NE(app->m_pShownPanel[0], nullptr);
    EXPECT_EQ(app->m_pShownPanel[0]->m_strName, "Main Panel");
    EXPECT_NE(app->m_pShownPanel[0]->m_pWnd, nullptr);
    // Both panels exist in m_panels, but only the first slot is filled.
    EXPECT_EQ(app->m_pShownPanel[1], nullptr);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_FALSE(ui.unbalanced);
}

TEST_F(AppStartup, FindsTheCardOnTheBuiltInBenchAndReadsItsRelaysBack)
{
    StartLive();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_TRUE(app->m_pInstr);
    EXPECT_TRUE(app->m_pInstr->IsAttached());
    // The debug test's "card chosen" line reports these same values: 72 is the logical address and
    // 3 the GPIB-VXI interface.
    EXPECT_EQ(app->m_conn.m_strAddress, "GPIB-VXI0::72::INSTR");
    EXPECT_EQ(app->m_conn.m_nSlot, 5);
    EXPECT_EQ(app->m_conn.m_nIntfType, 3);
    EXPECT_EQ(app->m_conn.m_nCardNumber, 1);
    EXPECT_EQ(app->m_conn.m_crInstr, fw::RGB(0, 255, 0));
    EXPECT_EQ(app->m_pInstr->GetAddressText(), "GPIB-VXI0::72::INSTR");
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_FALSE(ui.unbalanced);
}

TEST_F(AppStartup, OptionsSetDebugAndKeepTheLabelFileCase)
{
    // Either option sign and upper case are accepted. The value after /L starts with a slash too,
    // yet is taken whole as the path.
    Start({"-D", "/L", "/home/me/Rack.LBL"});
    EXPECT_EQ(app->m_bDebug, 1);
    EXPECT_EQ(app->m_conn.m_strLabelFile, "/home/me/Rack.LBL");
}

// Qt is given none of the program's arguments, so it neither takes a name
// away nor changes how it runs.
TEST_F(AppStartup, QtTakesNoArgument)
{
    // Qt itself knows -reverse and would lay the program out right to left if it saw it. The word
    // after /l is taken as its value even though it looks like an option.
    Start({"/l", "-reverse", "-style", "fusion"});
    EXPECT_EQ(app->m_conn.m_strLabelFile, "-reverse");
    EXPECT_FALSE(QGuiApplication::isRightToLeft());
    EXPECT_EQ(QGuiApplication::arguments().size(), 1);
    EXPECT_EQ(app->Arguments(), (std::vector<std::string>{"/l", "-reverse", "-style", "fusion"}));
}

// A label path beginning with /r resets nothing, and /d tells which
// libraries were loaded from where, that the panel is live, and why the
// label file left the default labels.
TEST_F(AppStartup, DebugTellsWhatStartUpDidOnTheBuiltInBench)
{
    StartLive({"/d", "/l", "/run/media/usb/rack.lbl"});
    ASSERT_TRUE(app->m_pInstr && app->m_pInstr->IsAttached());
    EXPECT_FALSE(app->m_options.reset);
    const std::vector<std::string> said = DiagnosticLines();
    // A line must match whole, so a change in wording or quoting fails the test.
    const auto has = [&](const std::string& line) { return std::find(said.begin(), said.end(), line) != said.end(); };
    EXPECT_TRUE(has("cvs7316: options as understood: debug on; label file \"/run/media/usb/rack.lbl\"; search for "
                    "the card; identification on; reset off (/d /l /run/media/usb/rack.lbl)"));
    EXPECT_TRUE(has("cvs7316: loaded libvisa.so from " CVS_LIB_DIR
                    "/libvisa.so (found on the loader path, where a system VISA comes first)"));
    EXPECT_TRUE(has("cvs7316: loaded cvr7316_32.so from " CVS_LIB_DIR "/cvr7316_32.so"));
    EXPECT_TRUE(
        has("cvs7316: cvr7316_init \"GPIB-VXI0::72::INSTR\" with reset off returned VI_SUCCESS (0x00000000, success)"));
    EXPECT_TRUE(has("cvs7316: card chosen: \"GPIB-VXI0::72::INSTR\", card number 1, slot 5, logical address 72, "
                    "interface GPIB-VXI (3); panel live"));
    EXPECT_EQ(said.back(), "cvs7316: label file \"/run/media/usb/rack.lbl\" not read: No such file or directory");
}

TEST_F(AppStartup, WithoutDebugNothingIsSaid)
{
    // This is the label path that gives a "not read" line under /d, so the empty stream also
    // covers a failed label file.
    StartLive({"/l", "/run/media/usb/rack.lbl", "/n"});
    EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(AppStartup, ExitTearsDownPanelsThenModule)
{
    Start();
    // From here on MainWnd() is null, so the checks go through app, which outlives its window.
    ASSERT_TRUE(Main().OnCommand(res::ID_EXIT));
    EXPECT_EQ(app->MainWnd(), nullptr);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    EXPECT_TRUE(app->m_panels.begin() == app->m_panels.end());
    EXPECT_FALSE(app->m_pInstr);
    EXPECT_TRUE(app->m_conn.m_strLabelFile.empty());
    EXPECT_TRUE(app->m_conn.m_strAddress.empty());
}

TEST_F(AppStartup, CloseBoxDoesWhatExitDoes)
{
    Start();
    Main().OnClose();
    EXPECT_EQ(app->MainWnd(), nullptr);
    EXPECT_FALSE(app->m_pInstr);
}

TEST_F(AppStartup, UnknownCommandIsNotHandled)
{
    Start();
    // An unmatched id returns false and leaves the window open.
    EXPECT_FALSE(Main().OnCommand(12345));
    EXPECT_NE(app->MainWnd(), nullptr);
}

}  // namespace
