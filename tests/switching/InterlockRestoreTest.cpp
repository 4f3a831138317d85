// The switching service beyond single switches: interlocks refusing closes
// before anything reaches the card, restoring a setup, following the card,
// and the history rows each action leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeUserInterface.h"
#include "StatefulCard.h"
#include "model/LabelFileReader.h"
#include "model/PanelHost.h"
#include "switching/SwitchService.h"
#include "visa/visa.h"

namespace {

// A card, its panel with labels and interlocks from label text, the
// service with a history.
struct Bench {
    // Labels go straight into the panel through the reader, while the interlock groups are fetched
    // from it after Finish and handed over here. The history is attached last, so building the
    // bench leaves no rows.
    explicit Bench(const std::string& labelText = "")
    {
        LabelFileReader reader(panel.m_labels, "GPIB-VXI0::72::INSTR");
        reader.Feed(labelText);
        reader.Finish();
        panel.m_interlocks.groups = reader.GetInterlocks();
        service.SetHistory(&history);
    }
    std::vector<std::string> Actions() const
    {
        std::vector<std::string> rows;
        // The history is walked from the highest index down to 0. The test comes before the
        // decrement, so an empty history skips the loop instead of wrapping the unsigned counter.
        for (std::size_t n = history.Size(); n-- > 0;) {
            const HistoryRow cells = HistoryCells(history.At(n));
            // Builds "channel action: result", with " / " and the state read back only when that
            // cell is filled, as in "103 close: done" against "103 close: done / closed".
            rows.push_back(cells[1] + " " + cells[3] + ": " + cells[4] + (cells[5].empty() ? "" : " / " + cells[5]));
        }
        return rows;  // oldest first
    }

    FakeUserInterface ui;
    StatefulCard card;
    NoPanelWindows host;
    CPan1Obj panel{host, "no-such-file.lbl", "GPIB-VXI0::72::INSTR"};
    SwitchHistory history;
    // Declared last because it is built from card, ui and panel, and destroyed first, while the
    // history it points to still exists.
    SwitchService service{card, ui, panel};
};

// Relay 3 belongs to both groups. Relays 1 and 9 share none, so they may be closed together, yet
// either one blocks 3.
const char* const kLabels = "CHAN1[Pump]\nCHAN2[Drain]\nCHAN3[Vent]\nEXCLUDE[1,2,3]\nEXCLUDE[3,9]\n";

// Clicks ("c2" closes relay 2, "o2" opens it) and restores ("r1,3": restore
// a setup with 1 and 3 closed) in a row, against what reaches the card and
// the messages.
struct InterlockCase {
    const char* name;
    // Steps use relay numbers, while sent and messages use channel numbers: relay 2 appears as
    // 102.
    std::vector<std::string> steps;
    std::vector<std::string> sent;
    std::vector<std::string> messages;
};

// A refused step adds a message but nothing to sent. In OverlappingGroups relay 3 conflicts with
// both 1 and 9, and the one message expected names relay 1. Closing a relay that is already closed
// is sent again, whereas a restore sends only the differences.
const InterlockCase kInterlockCases[] = {
    {"OneOfAGroupCloses", {"c1"}, {"close 101"}, {}},
    {"ASecondIsRefusedBeforeTheCard",
     {"c1", "c2"},
     {"close 101"},
     {"Relay 102 Drain is not closed: it is interlocked with relay 101 Pump, which is closed."}},
    {"AfterOpeningTheFirstTheSecondCloses", {"c1", "o1", "c2"}, {"close 101", "open 101", "close 102"}, {}},
    {"OpeningIsNeverRefused", {"c1", "o2", "o3"}, {"close 101", "open 102", "open 103"}, {}},
    {"ClosingTheClosedOneAgain", {"c1", "c1"}, {"close 101", "close 101"}, {}},
    {"OverlappingGroups",
     {"c9", "c1", "c3"},
     {"close 109", "close 101"},
     {"Relay 103 Vent is not closed: it is interlocked with relay 101 Pump, which is closed."}},
    {"RelaysOutsideAnyGroup", {"c1", "c4", "c5"}, {"close 101", "close 104", "close 105"}, {}},
    {"ARestoreClosingTwoOfAGroupSendsNothing",
     {"c4", "r1,2"},
     {"close 104"},
     {"The setup is not restored. Relays 101 Pump and 102 Drain are interlocked: at most one of them may be closed."}},
    // Opens go first: moving from 1 to 2 never has both closed.
    {"ARestoreOpensBeforeItCloses",
     {"c1", "r2"},
     {"close 101", "open 101", "close 102"},
     {"Setup restored: 2 switched, 0 not as saved."}},
    {"ARestoreOfTheSameStateSendsNothing",
     {"c1", "r1"},
     {"close 101"},
     {"Setup restored: 0 switched, 0 not as saved."}},
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of its raw bytes.
void PrintTo(const InterlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class Interlocks : public testing::TestWithParam<InterlockCase> {};

// The steps of a case share one bench, so each builds on the relay states left by those before it.
TEST_P(Interlocks, RefusedClosesNeverReachTheCard)
{
    const InterlockCase& c = GetParam();
    Bench bench(kLabels);
    for (const std::string& step : c.steps) {
        if (step[0] == 'r') {
            ChannelSet closed;
            // For "r1,3" the first pass starts at 1, where stoi reads 1 and stops at the comma;
            // the next starts at 3 and reads 3.
            for (std::size_t at = 1; at < step.size(); at = step.find(',', at) + 1) {
                closed.set(std::size_t(std::stoi(step.substr(at))));
                // Needed because find returns npos after the last number, and npos + 1 wraps to 0:
                // the loop would go on at the "r", where stoi throws.
                if (step.find(',', at) == std::string::npos)
                    break;
            }
            bench.service.RestoreSetup(closed);
        } else {
            bench.service.SwitchRelay(std::stoi(step.substr(1)), step[0] == 'c' ? 1 : 0);
        }
    }
    EXPECT_EQ(bench.card.sent, c.sent);
    EXPECT_EQ(bench.ui.messages, c.messages);
    // Refusals and restores must also end the wait cursor as often as they begin it.
    EXPECT_EQ(bench.ui.waitDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Interlocks, testing::ValuesIn(kInterlockCases),
                         [](const testing::TestParamInfo<InterlockCase>& info) {
                             // GoogleTest makes this part of the test name, so names must be
                             // unique and hold no blanks or punctuation.
                             return std::string(info.param.name);
                         });

// An unknown relay might be closed, so an interlock has to treat it as if it were.
TEST(InterlockUnknown, ARelayNobodyKnowsCountsAsClosed)
{
    Bench bench(kLabels);
    bench.card.failures["QueryClosedChannels"] = VI_ERROR_TMO;
    bench.service.ReadRelays();  // fails: every relay unknown
    // The failed read has put up its own message, which would upset the count below.
    bench.ui.messages.clear();
    // The card works again from here, so the refusal can only come from the unknown states, not
    // from a failing call.
    bench.card.failures.clear();
    EXPECT_EQ(bench.service.SwitchRelay(2, 1), (SwitchOutcome{false, ReadBack::NotRun, true}));
    EXPECT_TRUE(bench.card.sent.empty());
    ASSERT_EQ(bench.ui.messages.size(), 1u);
    EXPECT_EQ(bench.ui.messages[0],
              "Relay 102 Drain is not closed: it is interlocked with relay 101 Pump, whose state is not known.");
    // A read that succeeds finds the relays open, and the same close is now accepted.
    bench.service.ReadRelays();
    EXPECT_TRUE(bench.service.SwitchRelay(2, 1).taken);
}

// Switched counts the commands that went through, and notAsSaved the relays whose state read back
// differs from the setup. The stuck relay 5 counts in both: three commands are sent and one relay
// is wrong.
TEST(Restore, MeetsAStuckRelayAndSaysSo)
{
    Bench bench;
    bench.card.stuck[5] = true;
    const RestoreOutcome done = bench.service.RestoreSetup(ChannelsOf({3, 5, 12}));
    EXPECT_EQ(bench.card.sent, (std::vector<std::string>{"close 103", "close 105", "close 112"}));
    EXPECT_EQ(done.switched, 3);
    EXPECT_EQ(done.notAsSaved, 1);
    EXPECT_EQ(bench.ui.messages, (std::vector<std::string>{"Setup restored: 3 switched, 1 not as saved."}));
    EXPECT_EQ(bench.panel.m_check[5].Look(), RelayLook::Mismatch);
    EXPECT_EQ(bench.panel.m_nState[3], 1);
}

TEST(Restore, StopsAtTheFirstFailureWithOneMessage)
{
    Bench bench;
    // Set on the card directly, so the panel learns of it only through the read below. The restore
    // then has to open 7 before it closes 3 and 5.
    bench.card.closed[7] = true;
    bench.service.ReadRelays();
    bench.card.failures["CloseChannel"] = VI_ERROR_TMO;
    // Makes the read-back after the failed close fail as well, so the restore cannot check what it
    // did.
    bench.card.failures["QueryClosedChannels"] = VI_ERROR_TMO;
    const RestoreOutcome done = bench.service.RestoreSetup(ChannelsOf({3, 5}));
    // The failed close is still listed as sent; "close 105" is missing because the restore stopped
    // there.
    EXPECT_EQ(bench.card.sent, (std::vector<std::string>{"open 107", "close 103"}));
    EXPECT_TRUE(done.stopped);
    // Only the opening of 7 counts, since the close of 3 failed.
    EXPECT_EQ(done.switched, 1);
    EXPECT_EQ(done.verify, ReadBack::Failed);
    // Both the close and the read-back time out, but one time-out box is expected, followed by the
    // summary.
    EXPECT_EQ(bench.ui.messages,
              (std::vector<std::string>{"Time Out !",
                                        "Setup restored: 1 switched, the card could not be read back to check them; "
                                        "the rest was not sent after the failure."}));
    EXPECT_EQ(bench.panel.m_check[3].Look(), RelayLook::Unknown);
}

TEST(Follow, ChangesOutsideThePanelAreMarkedAndEnterTheHistory)
{
    Bench bench("CHAN4[Heater]\n");
    bench.service.SwitchRelay(3, 1);
    // This read matters: once the card has shown 3 closed, a later open state is a change from
    // outside rather than a command that did not take.
    EXPECT_EQ(bench.service.FollowCard(), ReadBack::Applied);  // confirms 3
    bench.card.closed[4] = true;                               // a script closes 4 and opens 3
    bench.card.closed[3] = false;
    EXPECT_EQ(bench.service.FollowCard(), ReadBack::Applied);
    EXPECT_EQ(bench.panel.m_changedOutside, ChannelsOf({3, 4}));
    EXPECT_EQ(bench.panel.m_check[4].Look(), RelayLook::Outside);
    EXPECT_EQ(bench.panel.m_check[3].Look(), RelayLook::Outside) << "no mismatch: the card had confirmed the command";
    EXPECT_EQ(bench.service.FollowCard(), ReadBack::Applied);  // nothing new
    // The set holds what the latest follow found, not a running total, so a follow without news
    // empties it.
    EXPECT_TRUE(bench.panel.m_changedOutside.none());
    bench.panel.ClearOutsideMarks();
    EXPECT_EQ(bench.panel.m_check[4].Look(), RelayLook::Normal);
    // The three follows leave no read-back rows of their own, only the changes they found, in
    // channel order.
    EXPECT_EQ(bench.Actions(),
              (std::vector<std::string>{"103 close: done", "103 changed outside the panel: opened / open",
                                        "104 changed outside the panel: closed / closed"}));
    EXPECT_TRUE(bench.ui.messages.empty());
}

TEST(Follow, AFailureIsToldOnceAndLeavesEveryRelayUnknown)
{
    Bench bench;
    // One good read first, so the relays have known states for the failure to take away.
    bench.service.FollowCard();
    bench.card.failures["QueryClosedChannels"] = VI_ERROR_TMO;
    EXPECT_EQ(bench.service.FollowCard(), ReadBack::Failed);
    EXPECT_EQ(bench.ui.messages, std::vector<std::string>{"Time Out !"});
    for (const RelayCheck& check : bench.panel.m_check)
        EXPECT_EQ(check.Look(), RelayLook::Unknown);
}

// Follows the card from inside the message box of a failing click, and expects that follow to be
// turned away without a card call.
TEST(Follow, NeverDuringAnotherCallToTheCard)
{
    Bench bench;
    // A message box of a failing click runs the message loop, where the
    // follow timer may fire.
    int followsDuringTheClick = 0;
    bench.card.failures["CloseChannel"] = VI_ERROR_TMO;
    struct Ui final : FakeUserInterface {
        std::function<void()> during;
        void MessageBox(const std::string& text) override
        {
            // Recorded before the hook runs, so the message is kept whatever the nested call does.
            FakeUserInterface::MessageBox(text);
            if (during)
                during();
        }
    } ui;
    // A second service on the same card and panel, because the bench's own one reports to
    // bench.ui, which has no hook.
    SwitchService service(bench.card, ui, bench.panel);
    // Set after the service is built, since the lambda calls it by reference.
    ui.during = [&] {
        if (service.FollowCard() == ReadBack::NotRun)
            ++followsDuringTheClick;
    };
    service.SwitchRelay(3, 1);
    // Exactly one box opened, and the follow inside it answered NotRun; a follow that ran would
    // leave the count at 0.
    EXPECT_EQ(followsDuringTheClick, 1);
    // The single query is the read-back of the failed close. A nested follow that got through
    // would add another.
    EXPECT_EQ(bench.card.calls, (std::vector<std::string>{"CloseChannel 103", "DeviceClear", "QueryClosedChannels"}));
}

// Actions against the rows they leave.
struct RowCase {
    const char* name;
    // Gets a fresh bench with kLabels, so relays 1, 2, 3 and 9 are interlocked in these cases too.
    std::function<void(Bench&)> act;
    std::vector<std::string> rows;
};

// The part after the slash is the state read back. A plain switch that succeeds has none, while a
// failed one is read back even without verification, as in "103 close: timed out / open".
const RowCase kRowCases[] = {
    {"CloseAndOpen",
     [](Bench& b) {
         b.service.SwitchRelay(3, 1);
         b.service.SwitchRelay(3, 0);
     },
     {"103 close: done", "103 open: done"}},
    {"VerifiedClose",
     [](Bench& b) {
         b.service.SetVerifyAfterSwitching(true);
         b.service.SwitchRelay(3, 1);
     },
     {"103 close: done / closed"}},
    {"StuckRelayVerified",
     [](Bench& b) {
         // The command itself succeeds, so the result stays "done" and only the state read back
         // shows that the relay did not move.
         b.card.stuck[3] = true;
         b.service.SetVerifyAfterSwitching(true);
         b.service.SwitchRelay(3, 1);
     },
     {"103 close: done / open (commanded closed)"}},
    {"TimedOutClose",
     [](Bench& b) {
         b.card.failures["CloseChannel"] = VI_ERROR_TMO;
         b.service.SwitchRelay(3, 1);
     },
     {"103 close: timed out / open"}},
    {"RefusedClose",
     [](Bench& b) {
         // Relay 1 has to be closed first to block 2. The refusal gets a row although nothing is
         // sent for it, with the message text as its result.
         b.service.SwitchRelay(1, 1);
         b.service.SwitchRelay(2, 1);
     },
     {"101 close: done",
      "102 close: refused: Relay 102 Drain is not closed: it is interlocked with relay 101 Pump, which is closed."}},
    {"ResetAndReadBack",
     [](Bench& b) {
         // Closed behind the panel's back before any read, so it appears in the read-back row and
         // not as an outside change. The list in that row uses relay numbers, 7 and not 107.
         b.card.closed[7] = true;
         b.service.ReadRelays();
         b.service.Reset();
     },
     {"all read back: done / closed: 7", "all reset: done"}},
    {"ApiFailureInWords",
     [](Bench& b) {
         // A failure other than a time-out is described in words in the row.
         b.card.failures["OpenChannel"] = VI_ERROR_CONN_LOST;
         b.service.SwitchRelay(3, 0);
     },
     {"103 open: failed: connection to the instrument was lost / open"}},
    {"FailedReadBack",
     [](Bench& b) {
         b.card.failures["QueryClosedChannels"] = VI_ERROR_TMO;
         b.service.ReadRelays();
     },
     {"all read back: timed out / failed"}},
    {"Restore",
     [](Bench& b) {
         // Neither relay is in an interlock group, so the restore is accepted: one row per relay,
         // then a summary with the state read back.
         b.service.RestoreSetup(ChannelsOf({4, 12}));
     },
     {"104 restore: done", "112 restore: done", "all restore: 2 switched, 0 not as saved. / closed: 4,12"}},
    {"ChangedOutside",
     [](Bench& b) {
         // This first read gives the panel a known state; without it, relay 20 would have nothing
         // to have changed from. The row for the change comes before the row of the read that
         // found it.
         b.service.ReadRelays();
         b.card.closed[20] = true;
         b.service.ReadRelays();
     },
     {"all read back: done / all open", "120 changed outside the panel: closed / closed",
      "all read back: done / closed: 20"}},
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

class HistoryRows : public testing::TestWithParam<RowCase> {};

// The rows are compared as a whole and oldest first, so an extra, missing or misplaced row fails
// the case.
TEST_P(HistoryRows, OneRowForEachActionAndChangeSeen)
{
    Bench bench(kLabels);
    GetParam().act(bench);
    EXPECT_EQ(bench.Actions(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Actions, HistoryRows, testing::ValuesIn(kRowCases),
                         [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

}  // namespace
