// Commanded against read-back: the look of one relay after a run of
// commands, read-backs and failed read-backs, and the relay panel object
// keeping them for the whole card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePanelHost.h"
#include "model/RelayCheck.h"

namespace {

// "C1": commanded closed without error; "R0": the card reported open;
// "F": a switch failed and so did the read-back after it; "N": some
// read-back of the card failed (start-up, Read Relays, verify).
struct CheckCase {
    const char* name;
    std::vector<std::string> events;
    RelayLook look;
    std::int32_t shown;  // the state the last event asked to show (-1: none asked)
};

class RelayChecks : public testing::TestWithParam<CheckCase> {};

TEST_P(RelayChecks, FollowCommandsAndReports)
{
    const CheckCase& c = GetParam();
    RelayCheck check;
    std::int32_t shown = -1;
    for (const std::string& e : c.events) {
        const std::int32_t state = e.size() > 1 ? e[1] - '0' : -1;
        if (e[0] == 'C')
            shown = check.Commanded(state);
        else if (e[0] == 'R')
            shown = check.Reported(state);
        else if (e[0] == 'F')
            check.ReadBackFailed();
        else if (e[0] == 'S')
            check.SwitchFailed();
        else
            check.CardNotRead();
    }
    EXPECT_EQ(check.Look(), c.look);
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RelayChecks,
    testing::Values(
        CheckCase{"NothingKnown", {}, RelayLook::Normal, -1},
        CheckCase{"StartUpReadBackCommandsNothing", {"R1"}, RelayLook::Normal, 1},
        CheckCase{"ReportAgrees", {"C1", "R1"}, RelayLook::Normal, 1},
        CheckCase{"StuckOpenShowsTheCardsState", {"C1", "R0"}, RelayLook::Mismatch, 0},
        CheckCase{"StuckClosed", {"C0", "R1"}, RelayLook::Mismatch, 1},
        CheckCase{"CommandBackToTheReportClears", {"C1", "R0", "C0"}, RelayLook::Normal, 0},
        CheckCase{"RepeatedCommandKeepsTheMarkAndTheCardsState", {"C1", "R0", "C1"}, RelayLook::Mismatch, 0},
        CheckCase{"LaterAgreeingReportClears", {"C1", "R0", "R1"}, RelayLook::Normal, 1},
        CheckCase{"CommandAfterAnAgreeingReport", {"R0", "C1"}, RelayLook::Normal, 1},
        CheckCase{"FailedReadBackIsUnknown", {"C1", "F"}, RelayLook::Unknown, 1},
        CheckCase{"UnknownOutranksMismatch", {"C1", "R0", "F"}, RelayLook::Unknown, 0},
        CheckCase{"ACommandLeavesItUnknown", {"F", "C1"}, RelayLook::Unknown, 1},
        CheckCase{"AReadBackEndsUnknown", {"F", "R0"}, RelayLook::Normal, 0},
        CheckCase{"AReadBackAfterUnknownCanMismatch", {"C1", "F", "R0"}, RelayLook::Mismatch, 0},
        CheckCase{"FailedStartUpReadBackIsUnknown", {"N"}, RelayLook::Unknown, -1},
        CheckCase{"ACommandGivesANeverReadRelayItsState", {"N", "C1"}, RelayLook::Normal, 1},
        CheckCase{"ACommandedRelayKeepsItsStateWhenAReadFails", {"N", "C1", "N"}, RelayLook::Normal, 1},
        CheckCase{"AReadRelayKeepsItsStateWhenAReadFails", {"R1", "N"}, RelayLook::Normal, 1},
        CheckCase{"AReadBackEndsNeverRead", {"N", "N", "R1"}, RelayLook::Normal, 1},
        CheckCase{"AFailedSwitchStaysUnknownThroughACommand", {"N", "F", "C1", "N"}, RelayLook::Unknown, 1},
        // "S": the panel's switch of it failed (the read-back after it may
        // show the panel's own doing).
        CheckCase{"ConfirmedThenReportedOtherwiseChangedOutside", {"R0", "R1"}, RelayLook::Outside, 1},
        CheckCase{"ACommandConfirmedThenChangedOutside", {"C1", "R1", "R0"}, RelayLook::Outside, 0},
        CheckCase{"AnUnconfirmedCommandIsAMismatchNotOutside", {"R0", "C1", "R0"}, RelayLook::Mismatch, 0},
        CheckCase{"AFailedSwitchIsNotOutside", {"R0", "S", "R1"}, RelayLook::Normal, 1},
        CheckCase{"ACommandEndsTheOutsideMark", {"R0", "R1", "C1"}, RelayLook::Normal, 1},
        CheckCase{"OutsideThenAMismatchOfTheNextCommand", {"R0", "R1", "C0", "R1"}, RelayLook::Mismatch, 1}),
    [](const auto& info) { return std::string(info.param.name); });

RelayStates Filled(std::int32_t v)
{
    RelayStates s;
    s.fill(v);
    return s;
}

TEST(RelayPanelChecks, ResetKeepsAStuckRelayShownWhereTheCardHasIt)
{
    FakePanelHost host;
    CPan1Obj panel(host, "", "Addr Unknown");
    panel.ShowPanel();
    EXPECT_EQ(panel.RecordCommanded(12, 1), 1);
    EXPECT_EQ(panel.RecordCommanded(40, 0), 0);
    RelayStates card{};
    card[40] = 1;  // stuck closed; 12 refused to close
    panel.SetReportedStates(card);
    EXPECT_EQ(panel.m_nState, card);
    EXPECT_EQ(panel.m_check[12].Look(), RelayLook::Mismatch);
    EXPECT_EQ(panel.m_check[40].Look(), RelayLook::Mismatch);
    EXPECT_EQ(panel.m_check[13].Look(), RelayLook::Normal);

    panel.SetCommandedStates(Filled(0));  // Reset: everything commanded open
    RelayStates want{};
    want[40] = 1;  // the card last said closed
    EXPECT_EQ(panel.m_nState, want);
    EXPECT_EQ(panel.m_check[12].Look(), RelayLook::Normal);  // open agrees with the report
    EXPECT_EQ(panel.m_check[40].Look(), RelayLook::Mismatch);
    EXPECT_EQ(panel.m_check[40].commanded, 0);
    ASSERT_EQ(host.relay.refreshes.size(), 4u);    // each command and the report reach the window
    EXPECT_EQ(host.relay.refreshes.back(), want);  // the window shows the same
    panel.ClosePanel();
}

TEST(RelayPanelChecks, UnreadRelayStaysUnknownUntilTheCardIsReadBack)
{
    FakePanelHost host;
    CPan1Obj panel(host, "", "Addr Unknown");
    panel.MarkUnread(5);
    EXPECT_EQ(panel.m_check[5].Look(), RelayLook::Unknown);
    EXPECT_EQ(panel.m_check[4].Look(), RelayLook::Normal);
    panel.SetCommandedStates(Filled(-1));  // negative entries command nothing
    EXPECT_EQ(panel.m_check[5].commanded, -1);
    panel.SetReportedStates(Filled(0));
    EXPECT_EQ(panel.m_check[5].Look(), RelayLook::Normal);
    EXPECT_EQ(panel.m_check[5].reported, 0);
}

TEST(RelayPanelChecks, FailedReadBackLeavesOnlyRelaysNobodyKnowsUnknown)
{
    FakePanelHost host;
    CPan1Obj panel(host, "", "Addr Unknown");
    panel.ShowPanel();
    EXPECT_EQ(panel.RecordCommanded(3, 1), 1);
    ASSERT_EQ(host.relay.refreshes.size(), 1u);
    RelayStates commanded = Filled(-1);
    commanded[3] = 1;
    EXPECT_EQ(host.relay.refreshes.back(), commanded);  // the window learns only that relay
    EXPECT_TRUE(panel.CardNotRead());
    EXPECT_EQ(panel.m_check[3].Look(), RelayLook::Normal);
    EXPECT_EQ(panel.m_nState[3], 1);
    EXPECT_EQ(panel.m_check[4].Look(), RelayLook::Unknown);
    ASSERT_EQ(host.relay.refreshes.size(), 2u);
    EXPECT_EQ(host.relay.refreshes.back(), Filled(-1));  // new looks, no state changed

    EXPECT_FALSE(panel.CardNotRead());  // nothing new: the window is left alone
    EXPECT_EQ(host.relay.refreshes.size(), 2u);
    RelayStates card{};
    card[3] = 1;
    card[4] = 1;
    panel.SetReportedStates(card);
    EXPECT_EQ(panel.m_check[4].Look(), RelayLook::Normal);
    EXPECT_EQ(panel.m_nState, card);
    EXPECT_FALSE(panel.CardNotRead());
    EXPECT_EQ(panel.m_check[4].Look(), RelayLook::Normal);
    panel.ClosePanel();
}

}  // namespace
