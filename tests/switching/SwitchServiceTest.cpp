// The switching rules in one table: what reaches the card, what the user is
// told, and what the relay model shows afterwards, for switches, Resets and
// read-backs that succeed, are refused, time out or come back short.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "framework/UserException.h"
#include "model/PanelHost.h"
#include "switching/SwitchService.h"
#include "visa/visa.h"

namespace {

// Each row of the table scripts a card, runs one action on a real SwitchService and compares the
// card calls, the messages, the outcome and the relay model. ScriptedCard logs a call first, then
// moves its relays, then reports the scripted status, throwing when it is an error. A row can
// therefore tell a command that was refused from one that was carried out but lost its reply.
// Relay 3 is the one switched, and relay 9 stands for the relays that nobody touched.
enum class Reply { Whole, Short, Fails };

// A card that holds its relays, carries out or refuses commands as told
// and logs every call with whether the wait cursor was up.
class ScriptedCard final : public CInstr {
public:
    // The card keeps a reference to the user interface, so the FakeUserInterface must outlive it.
    // The test declares the interface first for that reason.
    explicit ScriptedCard(FakeUserInterface& ui) : m_ui(ui) { Attach(1); }

    // Gives the status of the last switch or read. It can still be asked after a throw, because
    // Status() stores the value before throwing.
    ViStatus GetLastStatus() override { return m_status; }
    // Only logged: it neither throws nor changes the stored status, so a clear cannot hide the
    // failure that led to it.
    void DeviceClear() override { Log("clear"); }
    std::int32_t CloseChannel(std::int32_t ch) override
    {
        // Channel numbers carry a card digit above the two relay digits: 103 % 100 gives relay 3.
        // The log keeps the full number, so a wrong card digit would show in the calls.
        return Switch("close " + std::to_string(ch), ch % 100, true);
    }
    std::int32_t OpenChannel(std::int32_t ch) override { return Switch("open " + std::to_string(ch), ch % 100, false); }
    std::int32_t OpenChannelList(const std::string& list) override
    {
        // The list text goes into the log only. Whatever it says, all 64 relays are opened except
        // stuck ones, so the exact list is checked through the expected calls.
        Log("open " + list);
        if (switchFails >= VI_SUCCESS || taken)
            for (int n = 0; n < 64; ++n)
                Move(n, false);
        return Status(switchFails);
    }
    void QueryClosedChannels(std::string& text) override
    {
        Log("read");
        // The text is filled before the status is raised, so a failing read leaves a complete
        // reply in the caller's string. Code that used that text after an exception would show
        // states the card never confirmed.
        text.clear();
        for (int n = 0; n < 64; ++n)
            text += std::string(n ? "," : "") + (closed[std::size_t(n)] ? '1' : '0');
        // A whole reply is 64 digits and 63 commas, 127 characters. Cutting it to 126 drops only
        // the digit of relay 63, the smallest possible shortfall, and the status still says
        // success.
        if (reply == Reply::Short)
            text.resize(126);
        Status(reply == Reply::Fails ? readFails : VI_SUCCESS);
    }

    ViStatus switchFails = VI_SUCCESS;
    // Matters only when switchFails is an error, since a successful switch moves the relays
    // anyway.
    bool taken = false;  // a failing switch is carried out all the same (only its reply was lost)
    Reply reply = Reply::Whole;
    // Used only with Reply::Fails. Rows that leave it out get a time-out, which also brings a
    // "clear" into the expected calls.
    ViStatus readFails = VI_ERROR_TMO;
    std::array<bool, 64> closed{};
    // A stuck relay keeps its state while the command still succeeds, so only a read-back can
    // reveal it.
    std::array<bool, 64> stuck{};
    std::vector<std::string> calls;
    bool allUnderWaitCursor = true;

private:
    void Log(const std::string& call)
    {
        calls.push_back(call);
        // Once false it stays false, so a single call made without the wait cursor fails the row
        // even if later calls had it.
        allUnderWaitCursor = allUnderWaitCursor && m_ui.waitDepth > 0;
    }
    void Move(int n, bool close)
    {
        if (!stuck[std::size_t(n)])
            closed[std::size_t(n)] = close;
    }
    std::int32_t Switch(const std::string& call, int n, bool close)
    {
        // Logged before anything can throw, so refused commands appear in the calls too.
        Log(call);
        // The relay moves before Status() is called, because Status() may throw and nothing after
        // it would run.
        if (switchFails >= VI_SUCCESS || taken)
            Move(n, close);
        return Status(switchFails);
    }
    std::int32_t Status(ViStatus status)
    {
        m_status = status;
        // VISA errors are negative, while VI_SUCCESS is zero and warnings are positive. Only
        // errors throw.
        if (status < VI_SUCCESS)
            throw fw::CUserException();
        return 0;
    }

    FakeUserInterface& m_ui;
    ViStatus m_status = VI_SUCCESS;
};

enum class Action { Close3, Reset, ReadRelays };
enum class Before { Fresh, Mismatch3 };  // Mismatch3: relay 3 commanded closed, the card reported it open

// The table names fields with designated initializers, which must follow the declaration order
// here. Fields a row leaves out keep these defaults: a fresh panel, a card that works and a relay
// 3 that is open and Normal.
struct SwitchCase {
    const char* name;
    Action action = Action::Close3;
    Before before = Before::Fresh;
    bool verify = false;
    ViStatus switchFails = VI_SUCCESS;
    // Goes to ScriptedCard::taken and describes the card. The first value of outcome is what the
    // service reports, and the two can differ: SwitchTimedOutButCarriedOut sets this to true and
    // expects {false, kApplied}.
    bool taken = false;
    bool stuck3 = false;
    Reply reply = Reply::Whole;
    ViStatus readFails = VI_ERROR_TMO;
    // Expected
    std::vector<std::string> calls;
    std::vector<std::string> messages{};
    SwitchOutcome outcome{};
    std::int32_t shown3 = 0;  // the state the model shows for relay 3
    RelayLook look3 = RelayLook::Normal;
    RelayLook look9 = RelayLook::Normal;  // a relay nobody switched
};

class SwitchServiceRules : public testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchServiceRules, CardCallsMessagesAndModel)
{
    const SwitchCase& c = GetParam();
    FakeUserInterface ui;
    ScriptedCard card(ui);
    NoPanelWindows host;
    CPan1Obj panel(host, "no-such-file.lbl", "Addr Unknown");
    SwitchService service(card, ui, panel);
    // Builds the mismatch in the model alone: relay 3 is recorded as commanded closed, then a
    // report with every state zero contradicts it. The card is not called, so its log starts
    // empty, and its own relay 3 is open as reported.
    if (c.before == Before::Mismatch3) {
        panel.RecordCommanded(3, 1);
        RelayStates reported{};
        panel.SetReportedStates(reported);
        // Stops the row here if the setup did not produce a mismatch, since the click that follows
        // would then test something else.
        ASSERT_EQ(panel.m_check[3].Look(), RelayLook::Mismatch);
    }
    service.SetVerifyAfterSwitching(c.verify);
    card.switchFails = c.switchFails;
    card.taken = c.taken;
    card.stuck[3] = c.stuck3;
    card.reply = c.reply;
    card.readFails = c.readFails;

    SwitchOutcome outcome;
    switch (c.action) {
    case Action::Close3:
        outcome = service.SwitchRelay(3, 1);
        break;
    case Action::Reset:
        outcome = service.Reset();
        break;
    case Action::ReadRelays:
        // ReadRelays() returns only the read-back result. The first value is set by hand so that
        // one comparison of outcomes serves every action.
        outcome.taken = true;
        outcome.readBack = service.ReadRelays();
        break;
    }

    EXPECT_EQ(card.calls, c.calls);
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(outcome, c.outcome);
    // The shown state follows an applied read-back, not the command: in VerifiedStuckRelay relay 3
    // was commanded closed, yet 0 is expected together with Mismatch.
    EXPECT_EQ(panel.m_nState[3], c.shown3);
    EXPECT_EQ(panel.m_check[3].Look(), c.look3);
    EXPECT_EQ(panel.m_check[9].Look(), c.look9);
    // Compares model and card directly, but only when a read-back was applied. After a failed or
    // short one the model has no report to agree with.
    if (c.look3 == RelayLook::Normal && c.outcome.readBack == ReadBack::Applied) {
        EXPECT_EQ(card.closed[3], c.shown3 != 0) << "a relay read back shows the card's state";
    }
    EXPECT_TRUE(card.allUnderWaitCursor) << "the wait cursor is up for the whole action";
    // Each raised wait cursor must be lowered again, also on the paths where the card threw.
    EXPECT_EQ(ui.waitDepth, 0);
}

// Relay 3 is addressed as channel 103. The three lists below add what follows the command: a read,
// a clear before it after a time-out, and a second clear when the read times out too.
const std::vector<std::string> kClose{"close 103"};
const std::vector<std::string> kCloseRead{"close 103", "read"};
const std::vector<std::string> kCloseClearRead{"close 103", "clear", "read"};
const std::vector<std::string> kCloseClearReadClear{"close 103", "clear", "read", "clear"};
// A Reset is one list command, not 64 single opens.
const std::vector<std::string> kReset{"open 1(00:63)"};
constexpr ReadBack kNone = ReadBack::NotRun;
constexpr ReadBack kApplied = ReadBack::Applied;
constexpr ReadBack kShort = ReadBack::Short;
constexpr ReadBack kFailed = ReadBack::Failed;

// In these rows "clear" follows a time-out and never VI_ERROR_IO. A short reply adds no message.
// Compare two failed read-backs: in VerifyReadBackFails the close succeeded, so relay 3 stays
// Normal and shown closed while relay 9 becomes Unknown; in SwitchAndReadBackTimeOut the close
// failed as well, so both become Unknown. Row names become part of the test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SwitchServiceRules,
    testing::Values(
        // Switching one relay.
        SwitchCase{.name = "SwitchTaken", .calls = kClose, .outcome = {true, kNone}, .shown3 = 1},
        SwitchCase{.name = "SwitchRefused",
                   .switchFails = VI_ERROR_IO,
                   .calls = kCloseRead,
                   .messages = {"API failure."},
                   .outcome = {false, kApplied}},
        SwitchCase{.name = "SwitchTimedOutButCarriedOut",
                   .switchFails = VI_ERROR_TMO,
                   .taken = true,
                   .calls = kCloseClearRead,
                   .messages = {"Time Out !"},
                   .outcome = {false, kApplied},
                   .shown3 = 1},
        // One message for one click: the read-back's own failure is not told.
        SwitchCase{.name = "SwitchAndReadBackTimeOut",
                   .switchFails = VI_ERROR_TMO,
                   .reply = Reply::Fails,
                   .calls = kCloseClearReadClear,
                   .messages = {"Time Out !"},
                   .outcome = {false, kFailed},
                   .look3 = RelayLook::Unknown,
                   .look9 = RelayLook::Unknown},
        SwitchCase{.name = "SwitchRefusedReadBackShort",
                   .switchFails = VI_ERROR_IO,
                   .reply = Reply::Short,
                   .calls = kCloseRead,
                   .messages = {"API failure."},
                   .outcome = {false, kShort},
                   .look3 = RelayLook::Unknown,
                   .look9 = RelayLook::Unknown},
        // Verifying.
        SwitchCase{
            .name = "VerifiedSwitch", .verify = true, .calls = kCloseRead, .outcome = {true, kApplied}, .shown3 = 1},
        SwitchCase{.name = "VerifiedStuckRelay",
                   .verify = true,
                   .stuck3 = true,
                   .calls = kCloseRead,
                   .outcome = {true, kApplied},
                   .look3 = RelayLook::Mismatch},
        // The read-back is the action's only failure, so it is told; what
        // was commanded without error is kept.
        SwitchCase{.name = "VerifyReadBackFails",
                   .verify = true,
                   .reply = Reply::Fails,
                   .readFails = VI_ERROR_IO,
                   .calls = kCloseRead,
                   .messages = {"API failure."},
                   .outcome = {true, kFailed},
                   .shown3 = 1,
                   .look9 = RelayLook::Unknown},
        SwitchCase{.name = "VerifyReadBackShort",
                   .verify = true,
                   .reply = Reply::Short,
                   .calls = kCloseRead,
                   .outcome = {true, kShort},
                   .shown3 = 1,
                   .look9 = RelayLook::Unknown},
        // A click under a mismatch is verified without verifying on.
        SwitchCase{.name = "MismatchThenClickSettles",
                   .before = Before::Mismatch3,
                   .calls = kCloseRead,
                   .outcome = {true, kApplied},
                   .shown3 = 1},
        SwitchCase{.name = "MismatchThenClickOnAStuckRelay",
                   .before = Before::Mismatch3,
                   .stuck3 = true,
                   .calls = kCloseRead,
                   .outcome = {true, kApplied},
                   .look3 = RelayLook::Mismatch},
        // Reset.
        SwitchCase{.name = "ResetTaken", .action = Action::Reset, .calls = kReset, .outcome = {true, kNone}},
        SwitchCase{.name = "VerifiedReset",
                   .action = Action::Reset,
                   .verify = true,
                   .calls = {"open 1(00:63)", "read"},
                   .outcome = {true, kApplied}},
        SwitchCase{.name = "ResetTimedOutReadBack",
                   .action = Action::Reset,
                   .switchFails = VI_ERROR_TMO,
                   .taken = true,
                   .calls = {"open 1(00:63)", "clear", "read"},
                   .messages = {"Time Out !"},
                   .outcome = {false, kApplied}},
        SwitchCase{.name = "ResetAndReadBackFail",
                   .action = Action::Reset,
                   .switchFails = VI_ERROR_IO,
                   .reply = Reply::Fails,
                   .readFails = VI_ERROR_IO,
                   .calls = {"open 1(00:63)", "read"},
                   .messages = {"API failure."},
                   .outcome = {false, kFailed},
                   .look3 = RelayLook::Unknown,
                   .look9 = RelayLook::Unknown},
        // Read Relays.
        SwitchCase{.name = "ReadRelays", .action = Action::ReadRelays, .calls = {"read"}, .outcome = {true, kApplied}},
        SwitchCase{.name = "ReadRelaysFails",
                   .action = Action::ReadRelays,
                   .reply = Reply::Fails,
                   .calls = {"read", "clear"},
                   .messages = {"Time Out !"},
                   .outcome = {true, kFailed},
                   .look3 = RelayLook::Unknown,
                   .look9 = RelayLook::Unknown}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
