// What a restore would change, in the order it switches, and the words the
// user confirms.
#include <gtest/gtest.h>

#include "LabelExpect.h"
#include "model/LabelFileReader.h"
#include "model/SetupDiff.h"

namespace {

// Relays not listed stay 0, which is open, because the array is value-initialized.
RelayStates States(std::initializer_list<std::pair<int, int>> set)
{
    RelayStates s{};
    for (auto [n, v] : set)
        s[std::size_t(n)] = v;
    return s;
}

TEST(SetupDiff, OpensFirstThenClosesAndSwitchesUnknownRelays)
{
    ChannelSet saved;
    saved.set(3).set(12);
    const RelayStates now = States({{3, 1}, {5, 1}, {12, 0}, {20, -1}, {40, 1}});
    // Relay 3 is closed and saved closed, so it is absent. Relays 5, 20 and 40 are not in the
    // saved set and open first, in channel order; 20 is included because -1 never counts as
    // already open. Relay 12 closes last.
    const std::vector<RelayChange> expected = {{5, 1, 0}, {20, -1, 0}, {40, 1, 0}, {12, 0, 1}};
    EXPECT_EQ(SetupChanges(now, saved), expected);
    EXPECT_TRUE(SetupChanges(States({{3, 1}, {12, 1}}), saved).empty());
}

TEST(SetupDiff, DescribesEachChangeWithItsLabel)
{
    ChannelLabelTable labels = Defaults();
    LabelFileReader(labels, "").Feed("CHAN12[Heater]\n");
    // The card number gives the hundreds: card 1, channel 5 reads 105.
    EXPECT_EQ(DescribeChanges({{5, 1, 0}, {20, -1, 0}, {12, 0, 1}}, 1, labels),
              "105 Com  5: closed \u2192 open\n120 Com  20: not known \u2192 open\n112 Heater: open \u2192 closed\n");
}

TEST(SetupDiff, CountsRelaysNotAsSaved)
{
    ChannelSet saved;
    saved.set(3);
    EXPECT_EQ(CountNotAsSaved(States({{3, 1}}), saved), 0);
    // Three differ: 3 is open but saved closed, 4 is closed but not saved, 5 is unknown.
    EXPECT_EQ(CountNotAsSaved(States({{3, 0}, {4, 1}, {5, -1}}), saved), 3);
}

}  // namespace
