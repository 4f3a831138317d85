/*
 * Runs menu commands of the real application over a scripted module, or with no VISA library at
 * all, and checks messages, wait cursor, module calls and the relay model. The table cases start
 * with channels 5 and 63 closed, clear what start-up recorded, arrange a reply or a failure, send
 * one command and compare. The non-live cases cover the same commands without a module from the
 * test, then panel switching, help and the timer. The last ones compare the System menu item by
 * item and follow its check item through to the switching service.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "AppFixture.h"
#include "FakeInstr.h"
#include "framework/TestDriver.h"
#include "model/CPan1Obj.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "ui/PanelContext.h"
#include "visa/visa.h"

namespace {

// The failure status paired with queued instrument errors: ResetQueuedErrors expects the queued
// texts as messages, where VI_ERROR_IO gives only "API failure."
constexpr ViStatus kInstrErrorStatus = ViStatus(0xBFFC0D07u);

// 64 flags with separators; channels 5 and 63 closed.
std::string FlagsText(std::size_t length, char closedFlag = '1')
{
    // 64 flags and 63 commas make 127 characters, with the flag of channel n at position 2n:
    // channel 5 at 10, channel 63 at 126. A closedFlag other than '1' puts a different character
    // at just those two positions.
    std::string text;
    for (int n = 0; n < 64; ++n) {
        if (n)
            text += ',';
        text += (n == 5 || n == 63) ? closedFlag : '0';
    }
    // Cuts the text or pads it with blanks to the wanted length; at 127 it stays as built.
    text.resize(length, ' ');
    return text;
}

// How the relay states are judged after the command. Unchanged means as start-up left them, with 5
// and 63 closed, so it cannot be mistaken for AllOpen.
enum class Expect { Unchanged, AllOpen, FromReply };

// One command with its arrangement and expected effects. An empty expectedCall skips the call
// check; an empty messages list still demands that nothing was shown.
struct CommandCase {
    const char* name;
    unsigned command;
    std::function<void(FakeInstr&)> arrange;
    std::vector<std::string> messages;
    Expect states;
    std::string expectedCall;  // a call the module must have seen, if any
};

class AppCommands : public AppFixture, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(AppCommands, FollowTheCommandPattern)
{
    const CommandCase& c = GetParam();
    auto module = std::make_unique<FakeInstr>();
    // Start takes over the pointer, so this reference is what the test uses to script and inspect
    // the module; it stays valid as long as the application keeps the module.
    FakeInstr& fake = *module;
    // Set before Start, because the start-up read-back is what closes 5 and 63 in the model.
    fake.closedReply = FlagsText(127);  // start-up reads 5 and 63 back as closed
    Start({}, std::move(module));
    CPan1Obj* panel = dynamic_cast<CPan1Obj*>(app->m_panels.FindPanel("Main Panel"));
    ASSERT_NE(panel, nullptr);
    // A copy, not a reference: the command changes m_nState in place and Unchanged needs the
    // earlier values.
    const auto before = panel->m_nState;
    ASSERT_EQ(before[5], 1);
    ASSERT_EQ(before[63], 1);
    ui.messages.clear();
    // Start-up has already called QueryClosedChannels; left in the list, that call would satisfy
    // expectedCall for a command that never reached the module.
    fake.calls.clear();

    // Arranged only after start-up, so a scripted failure strikes the command and not the first
    // read-back.
    c.arrange(fake);
    ASSERT_TRUE(Main().OnCommand(c.command));

    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_FALSE(ui.unbalanced);
    if (!c.expectedCall.empty()) {
        // The whole recorded text must match, arguments included: after a Reset with cardNumber
        // 12, "OpenChannelList 1(00:63)" would not do.
        EXPECT_NE(std::find(fake.calls.begin(), fake.calls.end(), c.expectedCall), fake.calls.end()) << c.expectedCall;
    }
    switch (c.states) {
    case Expect::Unchanged:
        // For a failed Reset this rests on the reply as well: the read-back that follows the
        // failure still gets the start-up flags, so 5 and 63 stay closed.
        EXPECT_EQ(panel->m_nState, before);
        break;
    case Expect::AllOpen:
        EXPECT_EQ(panel->m_nState, (RelayStates{}));
        break;
    case Expect::FromReply: {
        // The reply closes the same two channels as start-up did, so the states alone cannot show
        // that a read took place; the QueryClosedChannels entry in expectedCall does.
        RelayStates want{};
        want[5] = want[63] = 1;
        EXPECT_EQ(panel->m_nState, want);
        break;
    }
    }
}

// For the rows where the module answers without any scripted failure or changed reply.
void Nothing(FakeInstr&) {}

INSTANTIATE_TEST_SUITE_P(
    Table, AppCommands,
    ::testing::Values(
        CommandCase{"ResetOpensTheWholeCard", res::ID_RESET, Nothing, {}, Expect::AllOpen, "OpenChannelList 1(00:63)"},
        CommandCase{"ResetOfCard12",
                    res::ID_RESET,
                    [](FakeInstr& f) { f.cardNumber = 12; },
                    {},
                    Expect::AllOpen,
                    "OpenChannelList 12(00:63)"},
        CommandCase{"ResetTimeOut",
                    res::ID_RESET,
                    [](FakeInstr& f) { f.failures["OpenChannelList"] = VI_ERROR_TMO; },
                    {"Time Out !"},
                    Expect::Unchanged,
                    "DeviceClear"},
        CommandCase{"ResetQueuedErrors",
                    res::ID_RESET,
                    [](FakeInstr& f) {
                        // Failures are keyed by operation name, so only the open command fails and
                        // the other operations still answer.
                        f.failures["OpenChannelList"] = kInstrErrorStatus;
                        // Each queued error becomes a message of its own, in queue order: -224
                        // first, then -100.
                        f.errors = {{-224, "Illegal parameter value"}, {-100, "Command error"}};
                    },
                    {"Instrument reports error: -224  Illegal parameter value",
                     "Instrument reports error: -100  Command error"},
                    Expect::Unchanged,
                    "DeviceClear"},
        CommandCase{"ResetOtherFailure",
                    res::ID_RESET,
                    [](FakeInstr& f) { f.failures["OpenChannelList"] = VI_ERROR_IO; },
                    {"API failure."},
                    Expect::Unchanged,
                    ""},
        CommandCase{"ReadBack127Characters",
                    res::ID_READ_RELAYS,
                    [](FakeInstr& f) { f.closedReply = FlagsText(127); },
                    {},
                    Expect::FromReply,
                    "QueryClosedChannels"},
        CommandCase{"ReadBack126CharactersIgnored",
                    res::ID_READ_RELAYS,
                    [](FakeInstr& f) { f.closedReply = std::string(126, '0'); },
                    {},
                    Expect::Unchanged,
                    ""},
        CommandCase{"ReadBackEmptyIgnored",
                    res::ID_READ_RELAYS,
                    [](FakeInstr& f) { f.closedReply.clear(); },
                    {},
                    Expect::Unchanged,
                    ""},
        CommandCase{"ReadBackFlagOtherThanOneIsOpen",
                    res::ID_READ_RELAYS,
                    [](FakeInstr& f) { f.closedReply = FlagsText(127, 'x'); },
                    {},
                    Expect::AllOpen,
                    ""},
        CommandCase{"ReadBackBlankFlagIsOpen",
                    res::ID_READ_RELAYS,
                    [](FakeInstr& f) { f.closedReply = FlagsText(127, ' '); },
                    {},
                    Expect::AllOpen,
                    ""},
        CommandCase{"ReadBackTimeOut",
                    res::ID_READ_RELAYS,
                    [](FakeInstr& f) { f.failures["QueryClosedChannels"] = VI_ERROR_TMO; },
                    {"Time Out !"},
                    Expect::Unchanged,
                    "DeviceClear"},
        CommandCase{"SelfTestShowsTheModuleText",
                    res::ID_SELF_TEST,
                    Nothing,
                    {"0, Self test passed"},
                    Expect::Unchanged,
                    "SelfTest"},
        CommandCase{"SelfTestFailureShowsNoText",
                    res::ID_SELF_TEST,
                    [](FakeInstr& f) { f.failures["SelfTest"] = VI_ERROR_IO; },
                    {"API failure."},
                    Expect::Unchanged,
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

using AppNonLive = AppFixture;

// With no library to load, Read Relays and Reset must stay silent and still leave the model
// sensible, and the self test has its own fixed text.
TEST_F(AppNonLive, CommandsNeverReportAnError)
{
    Start();
    ui.messages.clear();  // the start-up message of the missing VISA library
    CPan1Obj* panel = dynamic_cast<CPan1Obj*>(app->m_panels.FindPanel("Main Panel"));
    ASSERT_NE(panel, nullptr);
    // Closed directly in the model, so that a read-back that keeps the states can be told from one
    // that clears them, and Reset has something to open.
    panel->m_nState[7] = 1;
    Main().OnCommand(res::ID_READ_RELAYS);  // empty reply: the model keeps its states
    EXPECT_EQ(panel->m_nState[7], 1);
    Main().OnCommand(res::ID_RESET);
    EXPECT_EQ(panel->m_nState, (RelayStates{}));
    EXPECT_TRUE(ui.messages.empty());
    Main().OnCommand(res::ID_SELF_TEST);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Self Test Passed."});
}

// A panel's model outlives its window: showing another panel destroys the window only, and bank
// and states are there again when the relay panel returns.
TEST_F(AppNonLive, ShowingAPanelReplacesTheOpenOne)
{
    Start();
    CPan1Obj* relay = dynamic_cast<CPan1Obj*>(app->m_panels.FindPanel("Main Panel"));
    ASSERT_NE(relay, nullptr);
    // Bank 5 is paired with a channel on it: 5 x 8 + 1 = 41.
    relay->m_nBank = 5;
    relay->m_nState[41] = 1;
    Main().OnCommand(res::ID_SHOW_STATUS_PANEL);
    // A null window pointer on a panel object that can still be read: the window went, the model
    // stayed.
    EXPECT_EQ(relay->m_pWnd, nullptr);
    ASSERT_NE(app->m_pShownPanel[0], nullptr);
    EXPECT_EQ(app->m_pShownPanel[0]->m_strName, "Status Panel");
    Main().OnCommand(res::ID_SHOW_MAIN_PANEL);
    EXPECT_EQ(app->m_pShownPanel[0], relay);
    EXPECT_NE(relay->m_pWnd, nullptr);
    EXPECT_EQ(relay->m_nBank, 5);
    EXPECT_EQ(relay->m_nState[41], 1);
    // Showing the relay panel again while it is shown gives a new window on the same model.
    Main().OnCommand(res::ID_SHOW_MAIN_PANEL);
    EXPECT_EQ(app->m_pShownPanel[0], relay);
    EXPECT_NE(relay->m_pWnd, nullptr);
}

// Contents and Index ask for the same file, so two commands give two equal entries.
TEST_F(AppNonLive, HelpAsksForTheHelpFileIndex)
{
    Start();
    Main().OnCommand(res::ID_HELP_CONTENTS);
    Main().OnCommand(res::ID_HELP_INDEX);
    EXPECT_EQ(ui.helpFiles, (std::vector<std::string>{"cvr7316.hlp", "cvr7316.hlp"}));
}

// The tick walks the application's own panels; it must show no message and leave the main window
// standing, since a fatal lookup there would end the program.
TEST_F(AppNonLive, TimerTicksEveryPanelQuietly)
{
    Start();
    ui.messages.clear();
    Main().OnTimer();  // no panel gives the tick behaviour; it must simply pass
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_NE(app->MainWnd(), nullptr);
}

TEST(MainMenu, OffersResetSelfTestReadRelaysVerifyAndExit)
{
    const auto& menu = res::MainMenu();
    // Must hold before popups[0] is indexed.
    ASSERT_EQ(menu.popups.size(), 3u);
    EXPECT_STREQ(menu.popups[0].text, "&System");
    std::vector<std::pair<unsigned, std::string>> items;
    for (const auto& item : menu.popups[0].items)
        items.emplace_back(item.id, item.text ? item.text : "");
    // Compares the whole list, so an item added, dropped, moved or given another mnemonic fails
    // here. Separators appear as id 0 with an empty text, the loop above having turned a null text
    // into "".
    EXPECT_EQ(items, (std::vector<std::pair<unsigned, std::string>>{
                         {res::ID_RESET, "&Reset"},
                         {res::ID_SELF_TEST, "Self &Test"},
                         {res::ID_READ_RELAYS, "&Read Relays"},
                         {res::ID_VERIFY_AFTER_SWITCHING, "&Verify After Switching"},
                         {0, ""},
                         {res::ID_SAVE_SETUP, "&Save Setup..."},
                         {res::ID_RESTORE_SETUP, "Restore Set&up..."},
                         {res::ID_RECENT_SETUP_FIRST, "1"},
                         {res::ID_RECENT_SETUP_FIRST + 1, "2"},
                         {res::ID_RECENT_SETUP_FIRST + 2, "3"},
                         {res::ID_RECENT_SETUP_LAST, "4"},
                         {0, ""},
                         {res::ID_EXIT, "E&xit"}}));
}

// The System menu's check item: off at start, each pick turns it over, and
// it is what the relay buttons follow.
TEST_F(AppNonLive, VerifyAfterSwitchingIsACheckItemOffAtStart)
{
    Start();
    // Looks through the menu bar again at each call and returns the item by value, so a check mark
    // seen before a pick is never reused after it. A missing item is recorded as a failure and
    // comes back as a default one.
    const auto verifyItem = [&] {
        for (const auto& popup : fw::testing::MenuBar(Main()))
            for (const auto& item : popup.items)
                if (item.id == res::ID_VERIFY_AFTER_SWITCHING)
                    return item;
        ADD_FAILURE() << "no Verify After Switching item";
        return fw::testing::MenuItemInfo{};
    };
    EXPECT_TRUE(verifyItem().checkable);
    EXPECT_FALSE(verifyItem().checked);
    EXPECT_FALSE(app->Switching().VerifyAfterSwitching());
    // Goes through the menu item rather than the service, so that the check mark, the service's
    // flag and the window's own answer are shown to move together.
    ASSERT_TRUE(fw::testing::TriggerMenuItem(Main(), res::ID_VERIFY_AFTER_SWITCHING));
    EXPECT_TRUE(verifyItem().checked);
    EXPECT_TRUE(app->Switching().VerifyAfterSwitching());
    EXPECT_TRUE(Main().IsVerifyingAfterSwitching());
    ASSERT_TRUE(fw::testing::TriggerMenuItem(Main(), res::ID_VERIFY_AFTER_SWITCHING));
    EXPECT_FALSE(verifyItem().checked);
    EXPECT_FALSE(app->Switching().VerifyAfterSwitching());
    // The other System items carry no check mark.
    for (const auto& popup : fw::testing::MenuBar(Main())) {
        if (popup.text != "&System")
            continue;
        // The equality works both ways: the verify item must be checkable and every other System
        // item must not be.
        for (const auto& item : popup.items)
            EXPECT_EQ(item.checkable, item.id == res::ID_VERIFY_AFTER_SWITCHING) << item.text;
    }
}

}  // namespace
