// Start-up choices, the fatal lookup inside commands, the timer guard and
// the order of teardown, over a scripted module.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "FakeInstr.h"
#include "model/CPan1Obj.h"
#include "res/CommandIds.h"
#include "framework/Wnd.h"
#include "visa/visa.h"

#include <QPointer>
#include <QWidget>

namespace {

// 64 flags with separators; channels 2 and 60 closed.
std::string ClosedFlags()
{
    // Gives 127 characters, 64 flags and 63 commas: the flag of channel 2 is at position 4 and
    // that of channel 60 at 120.
    std::string text;
    for (int n = 0; n < 64; ++n) {
        if (n)
            text += ',';
        text += (n == 2 || n == 60) ? '1' : '0';
    }
    return text;
}

// True only for an entry equal to the whole text, arguments included, so the open command has to
// be asked for with its channel list.
bool Saw(const FakeInstr& fake, const std::string& call)
{
    return std::find(fake.calls.begin(), fake.calls.end(), call) != fake.calls.end();
}

// Null when the lookup found nothing or found another type of panel; callers assert on it before
// reading states.
CPan1Obj* RelayPanel(CSFPObject* obj)
{
    return dynamic_cast<CPan1Obj*>(obj);
}

// A module that runs a check when it is deleted.
class WatchedInstr final : public FakeInstr {
public:
    explicit WatchedInstr(std::function<void()> onDelete) : m_onDelete(std::move(onDelete)) {}
    // The check runs in the derived destructor, before the FakeInstr part is destroyed, so it can
    // still read the recorded calls.
    ~WatchedInstr() override { m_onDelete(); }

private:
    std::function<void()> m_onDelete;
};

// --- the first command, by interface type ------------------------------------

struct FirstCommandCase {
    const char* name;
    // Decides the first command: among the rows below only type 2 resets the card, and 0, 1, 3 and
    // 4 read it back.
    std::uint16_t intfType;
    const char* failing;  // operation that fails, or null
    // The expected choice, stated in the row rather than worked out from intfType, so the test
    // does not repeat the rule it checks.
    bool reset;           // Reset rather than read-back
    std::vector<std::string> messages;
};

// Runs start-up alone; no command is sent after it.
class AppFirstCommand : public AppFixture, public ::testing::WithParamInterface<FirstCommandCase> {};

TEST_P(AppFirstCommand, DependsOnTheInterfaceAndNeverStopsStartUp)
{
    const FirstCommandCase& c = GetParam();
    auto module = std::make_unique<FakeInstr>();
    FakeInstr& fake = *module;
    // Interface type, reply and failure all have to be in place before Start, because the first
    // command runs inside it.
    fake.intfType = c.intfType;
    fake.closedReply = ClosedFlags();
    // The two failures get different statuses so that their messages differ: a failed reset gives
    // "Time Out !", a failed read-back "API failure."
    if (c.failing)
        fake.failures[c.failing] = c.failing == std::string("OpenChannelList") ? VI_ERROR_TMO : VI_ERROR_IO;
    Start({}, std::move(module));

    // A reset that fails is followed by the read-back, as every failed
    // switch is: the card may have opened its relays and lost only the reply.
    const bool resetFailed = c.reset && c.failing != nullptr;
    EXPECT_EQ(Saw(fake, "OpenChannelList 1(00:63)"), c.reset);
    // A successful VXI reset sends no query, a failed one sends both commands, and the other
    // interface types send the query alone.
    EXPECT_EQ(Saw(fake, "QueryClosedChannels"), !c.reset || resetFailed);
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_FALSE(ui.unbalanced);

    CPan1Obj* relay = RelayPanel(app->m_panels.FindPanel("Main Panel"));
    ASSERT_NE(relay, nullptr);
    RelayStates want{};
    // The reply counts wherever a read-back succeeded: VxiResetTimesOut ends with 2 and 60 closed,
    // VxiResets with every relay open. In ReadBackFails nothing was read, so the states stay at
    // their initial zeros.
    if ((!c.reset && !c.failing) || resetFailed)
        want[2] = want[60] = 1;  // what the card reports
    EXPECT_EQ(relay->m_nState, want);
    // The relay panel opens whatever the first command did.
    EXPECT_EQ(app->m_pShownPanel[0], relay);
    EXPECT_NE(relay->m_pWnd, nullptr);
}

// The failing rows repeat a type that also has a healthy row, so the choice of command can be
// compared with and without the fault.
INSTANTIATE_TEST_SUITE_P(
    Table, AppFirstCommand,
    ::testing::Values(FirstCommandCase{"VxiResets", 2, nullptr, true, {}},
                      FirstCommandCase{"GpibVxiReadsBack", 3, nullptr, false, {}},
                      FirstCommandCase{"GpibReadsBack", 1, nullptr, false, {}},
                      FirstCommandCase{"UnattachedReadsBack", 0, nullptr, false, {}},
                      FirstCommandCase{"OtherTypeReadsBack", 4, nullptr, false, {}},
                      FirstCommandCase{"VxiResetTimesOut", 2, "OpenChannelList", true, {"Time Out !"}},
                      FirstCommandCase{"ReadBackFails", 3, "QueryClosedChannels", false, {"API failure."}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- options taken at start-up -----------------------------------------------

struct OptionCase {
    const char* name;
    // Arguments after the program name, which the fixture puts in front.
    std::vector<std::string> args;
    std::string labelFile;
    int debug;
    // Defaulted, so a row without ignored arguments can leave it out and thereby claims that none
    // is reported.
    std::vector<std::string> reported = {};  // the arguments said to be ignored
};

// Starts without a module and with a loader that finds no library, so the reason for not being
// live is among the expected diagnostics.
class AppOptions : public AppFixture, public ::testing::WithParamInterface<OptionCase> {};

// Each unknown argument is reported once, first; without /d only why the
// panel is not live is said (this machine has no VISA library), with /d the
// options as understood come next.
TEST_P(AppOptions, SetTheLabelFileAndTheDebugFlag)
{
    const OptionCase& c = GetParam();
    Start(c.args);
    EXPECT_EQ(app->m_conn.m_strLabelFile, c.labelFile);
    EXPECT_EQ(app->m_bDebug, c.debug);
    std::vector<std::string> said = DiagnosticLines();
    std::vector<std::string> expected;
    for (const std::string& arg : c.reported)
        expected.push_back("cvs7316: ignoring argument '" + arg + "'");
    if (c.debug) {
        // Debug output must hold at least one line beyond the reported arguments, or the index on
        // the next line would run past the end.
        ASSERT_GT(said.size(), expected.size());
        // rfind from position 0 tests for a prefix, because the label file name follows. In
        // QtOptionsReported three arguments are reported, so the options line is at index 3.
        EXPECT_EQ(said[expected.size()].rfind("cvs7316: options as understood: debug on; label file ", 0), 0u)
            << said[expected.size()];
        // Drops the options line and whatever follows it, leaving only the reported arguments for
        // the final comparison.
        said.resize(expected.size());
    } else {
        expected.push_back("cvs7316: no VISA library (libvisa.so) was found; the panel is not live");
    }
    EXPECT_EQ(said, expected);
}

// The rows fix the order of precedence: /l beats -l in either position, and the argument after the
// option is taken as the name even when it looks like an option or a path. So "-title" is a label
// file name after /l but an ignored argument when it stands alone.
INSTANTIATE_TEST_SUITE_P(
    Table, AppOptions,
    ::testing::Values(
        OptionCase{"None", {}, "cvr7316.lbl", 0}, OptionCase{"LabelWithoutName", {"/l"}, "", 0},
        OptionCase{"LabelFollowedByBlanksOnly", {"-l", "", ""}, "", 0},
        OptionCase{"LabelJoinedToItsName", {"/lrack.lbl"}, "rack.lbl", 0},
        OptionCase{"SlashFormWinsWhenLater", {"-l", "b.lbl", "/l", "a.lbl"}, "a.lbl", 0},
        OptionCase{"SlashFormWinsWhenEarlier", {"/l", "a.lbl", "-l", "b.lbl"}, "a.lbl", 0},
        OptionCase{"UpperCaseOptionKeepsTheNameCase", {"-L", "Panel.LBL"}, "Panel.LBL", 0},
        OptionCase{"FolderInsideTheNameIsNoOption", {"/l", "c:/data/my.lbl"}, "c:/data/my.lbl", 0},
        OptionCase{"DebugBeforeTheLabel", {"/d", "-l", "x.lbl"}, "x.lbl", 1},
        OptionCase{"DebugHyphenUpperCase", {"-D"}, "cvr7316.lbl", 1},
        OptionCase{"PathBeginningWithR", {"/l", "/run/media/usb/rack.lbl"}, "/run/media/usb/rack.lbl", 0},
        OptionCase{"PathBeginningWithD", {"-l", "/data/x.lbl"}, "/data/x.lbl", 0},
        OptionCase{"NameWithBlanks", {"/l", "/home/me/my racks/a.lbl"}, "/home/me/my racks/a.lbl", 0},
        OptionCase{"QtOptionAsTheName", {"/l", "-title"}, "-title", 0},
        OptionCase{
            "QtOptionsReported", {"-title", "x", "/d", "-reverse"}, "cvr7316.lbl", 1, {"-title", "x", "-reverse"}},
        OptionCase{"PathAloneReported", {"/run/media/usb/rack.lbl"}, "cvr7316.lbl", 0, {"/run/media/usb/rack.lbl"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a failed lookup inside a command ----------------------------------------

struct FatalCase {
    const char* name;
    unsigned command;
    // Found by name in the test and then given another id, so the panel is still in the list but a
    // lookup by id misses it.
    const char* lost;  // the panel (by name) that commands can no longer find by its id
    const char* message;
};

class AppFatalLookup : public AppFixture, public ::testing::WithParamInterface<FatalCase> {};

// The lookup has to come before the wait cursor and the card call; otherwise a failed conversion
// would end the program with a command half done.
TEST_P(AppFatalLookup, EndsTheProgramBeforeAnyCardCallOrWaitCursor)
{
    const FatalCase& c = GetParam();
    FakeInstr* fake = nullptr;
    // The marker entry makes the last check fail if the module is never deleted; only the callback
    // replaces it with the real list.
    std::vector<std::string> callsAtDelete{"not deleted"};
    auto module = std::make_unique<WatchedInstr>([&] { callsAtDelete = fake->calls; });
    // Has to be set before the module is moved away. The callback captures the variable by
    // reference, so it reads this value at deletion.
    fake = module.get();
    Start({}, std::move(module));
    auto* panel = dynamic_cast<CPanel*>(app->m_panels.FindPanel(c.lost));
    ASSERT_NE(panel, nullptr);
    // The only damage done: everything else about the started program is left whole, so the
    // message can come from nothing but the lookup.
    panel->m_nId = PanelId::Other;
    ui.messages.clear();
    fake->calls.clear();
    // Start-up may already have shown the wait cursor, so the check is for no increase rather than
    // for zero.
    const int waitsBefore = ui.waitBegins;

    // The command counts as handled although the main window is gone when it returns; Main() must
    // not be called after this.
    ASSERT_TRUE(Main().OnCommand(c.command));

    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(ui.waitBegins, waitsBefore);
    EXPECT_EQ(app->MainWnd(), nullptr);
    EXPECT_FALSE(app->m_pInstr);
    // The list was emptied just before the command, so an entry here would be a call made by the
    // command or by the teardown.
    EXPECT_TRUE(callsAtDelete.empty());  // torn down without one card call
}

INSTANTIATE_TEST_SUITE_P(
    Table, AppFatalLookup,
    ::testing::Values(
        FatalCase{"Reset", res::ID_RESET, "Main Panel", "CPan1Obj failed conversion, fatal"},
        FatalCase{"ReadBack", res::ID_READ_RELAYS, "Main Panel", "CPan1Obj failed conversion, fatal"},
        FatalCase{"ShowRelayPanel", res::ID_SHOW_MAIN_PANEL, "Main Panel", "CPan1Obj failed conversion, fatal"},
        FatalCase{"ShowStatusPanel", res::ID_SHOW_STATUS_PANEL, "Status Panel", "CStatObj failed conversion, fatal"}),
    [](const auto& info) { return std::string(info.param.name); });

using AppLifecycle = AppFixture;

// --- teardown ----------------------------------------------------------------

TEST_F(AppLifecycle, TeardownDeletesThePanelsBeforeTheModule)
{
    // The three start values are all ones the final checks reject, so a callback that never ran
    // cannot pass.
    bool deleted = false;
    std::size_t panelsLeft = 99;
    bool shownCleared = false;
    // Takes its snapshot at the moment of deletion: by then the panel list must be empty and the
    // shown panel pointer cleared.
    auto module = std::make_unique<WatchedInstr>([&] {
        deleted = true;
        panelsLeft = app->m_panels.GetCount();
        shownCleared = app->m_pShownPanel[0] == nullptr;
    });
    Start({}, std::move(module));
    // Start must have kept the module it was given; the deletion looked for belongs to Exit.
    ASSERT_FALSE(deleted);
    Main().OnCommand(res::ID_EXIT);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(panelsLeft, 0u);
    EXPECT_TRUE(shownCleared);
}

// Exit and the close box alike: the panel window goes with the frame, before
// its panel object and the module are released.
struct EndCase {
    // Varies the open panel and the way out, since both ends must release things in the same
    // order.
    const char* name;
    unsigned shownCommand;  // the panel open when the program ends
    bool closeBox;
};

class AppEnd : public AppFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(AppEnd, PanelWindowIsGoneBeforeThePanelsAndTheModule)
{
    const EndCase& c = GetParam();
    // Starts true, so the check at the end passes only if the callback ran and found the window
    // gone.
    bool windowAliveAtDelete = true;
    // A QPointer turns null by itself when its widget is destroyed, so it can be read after the
    // teardown where a plain pointer would dangle.
    QPointer<QWidget> panelWindow;
    auto module = std::make_unique<WatchedInstr>([&] { windowAliveAtDelete = !panelWindow.isNull(); });
    Start({}, std::move(module));
    Main().OnCommand(c.shownCommand);
    ASSERT_NE(app->m_pShownPanel[0], nullptr);
    // The panel keeps its window under another type; the cast reaches the framework window and
    // through it the Qt widget to watch.
    auto* wnd = dynamic_cast<fw::CWnd*>(app->m_pShownPanel[0]->m_pWnd);
    ASSERT_NE(wnd, nullptr);
    panelWindow = wnd->Widget();
    ASSERT_FALSE(panelWindow.isNull());

    if (c.closeBox)
        Main().OnClose();
    else
        Main().OnCommand(res::ID_EXIT);

    // The module is already released when the command or the close returns, without waiting for
    // the fixture's TearDown.
    EXPECT_FALSE(app->m_pInstr);
    EXPECT_TRUE(panelWindow.isNull());
    EXPECT_FALSE(windowAliveAtDelete);
}

INSTANTIATE_TEST_SUITE_P(Table, AppEnd,
                         ::testing::Values(EndCase{"ExitFromRelayPanel", res::ID_SHOW_MAIN_PANEL, false},
                                           EndCase{"ExitFromStatusPanel", res::ID_SHOW_STATUS_PANEL, false},
                                           EndCase{"CloseBoxFromRelayPanel", res::ID_SHOW_MAIN_PANEL, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the wait cursor around message boxes ------------------------------------

TEST_F(AppLifecycle, SelfTestTextIsShownAfterTheWaitCursorEnds)
{
    Start({}, std::make_unique<FakeInstr>());
    ui.messages.clear();
    // The fixture records a depth beside each message, so both lists are cleared together to keep
    // them in step.
    ui.waitDepthAtMessage.clear();
    Main().OnCommand(res::ID_SELF_TEST);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"0, Self test passed"});
    // Depth 0 at the box: the result is shown only once the call is over and the cursor restored.
    EXPECT_EQ(ui.waitDepthAtMessage, std::vector<int>{0});
}

TEST_F(AppLifecycle, FailureIsReportedUnderTheWaitCursorThenItEnds)
{
    auto module = std::make_unique<FakeInstr>();
    FakeInstr& fake = *module;
    Start({}, std::move(module));
    ui.messages.clear();
    ui.waitDepthAtMessage.clear();
    // Set after start-up, on the one operation the command uses.
    fake.failures["SelfTest"] = VI_ERROR_TMO;
    Main().OnCommand(res::ID_SELF_TEST);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Time Out !"});
    // Depth 1 at the box: a failure is told while the call is still in progress, unlike the result
    // text of a successful self test.
    EXPECT_EQ(ui.waitDepthAtMessage, std::vector<int>{1});
    EXPECT_EQ(ui.waitDepth, 0);
}

// --- the timer ---------------------------------------------------------------

// A panel whose tick can run a nested timer message.
class TickingPanel final : public CPanel {
public:
    TickingPanel(PanelHost& host, std::function<void()> onTick)
        : CPanel("Ticking Panel", host), m_onTick(std::move(onTick))
    {
    }
    // Counts before it calls out, so a nested tick that did get through would show up as an extra
    // count.
    void OnTick() override
    {
        ++ticks;
        if (m_onTick)
            m_onTick();
    }
    int ticks = 0;

private:
    std::function<void()> m_onTick;
};

// A message box or other nested message loop can deliver a timer message during a tick; the inner
// one must do nothing instead of walking the panels again.
TEST_F(AppLifecycle, NestedTimerMessageDoesNotTickAgain)
{
    Start();
    // Sends the nested timer message from inside its own tick. Without the guard it would call
    // itself without end.
    TickingPanel first(*app, [this] { Main().OnTimer(); });
    TickingPanel second(*app, nullptr);
    app->m_panels.AddTail(&first);
    app->m_panels.AddTail(&second);
    Main().OnTimer();
    EXPECT_EQ(first.ticks, 1);
    // Exactly one tick: the nested message skipped the second panel too, and the outer walk still
    // went on to it afterwards.
    EXPECT_EQ(second.ticks, 1);
    Main().OnTimer();  // the guard is down again
    EXPECT_EQ(first.ticks, 2);
    EXPECT_EQ(second.ticks, 2);
    // Both panels live on the stack while the list holds plain pointers to them, and the
    // application lasts until TearDown, so they are taken out before they go out of scope.
    app->m_panels.RemoveAll();
}

// An object in the list that is not a CPanel is fatal at the timer, as a failed conversion is in a
// command.
TEST_F(AppLifecycle, TimerMeetingANonPanelEndsTheProgram)
{
    Start();
    ui.messages.clear();
    CSFPObject stranger("Stranger");
    TickingPanel after(*app, nullptr);
    // Placed ahead of the ticking panel, so that its zero ticks show the walk stopped at the
    // stranger.
    app->m_panels.AddTail(&stranger);
    app->m_panels.AddTail(&after);
    Main().OnTimer();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"CPanel failed conversion, fatal"});
    EXPECT_EQ(after.ticks, 0);
    EXPECT_EQ(app->MainWnd(), nullptr);
}

}  // namespace
