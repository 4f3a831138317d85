// The relay panel object: its starting model and SetStates.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "FakePanelHost.h"
#include "LabelExpect.h"

namespace {

using States = RelayStates;

const std::string kBenchFile = CVS_SOURCE_DIR "/tests/model/labels/bench.lbl";

TEST(RelayPanelObject, StartsOpenAtBankZeroWithTheFileOverTheDefaults)
{
    FakePanelHost host;
    CPan1Obj none(host, "no-such-file.lbl", "Addr Unknown");
    EXPECT_EQ(none.m_strName, "Main Panel");
    EXPECT_EQ(none.m_nState, States{});
    EXPECT_EQ(none.m_nBank, 0);
    ExpectLabels(none.m_labels, {});

    CPan1Obj card(host, kBenchFile, "GPIB-VXI0::72::INSTR");
    ExpectLabels(card.m_labels, {{0, "Pump", "Off", "On"}, {12, "Heater", "Idle", "Run"}});
    CPan1Obj other(host, kBenchFile, "GPIB0::9::2::INSTR");
    ExpectLabels(other.m_labels, {{0, "Pump", "Off", "On"}, {13, "Other", "x", "y"}});
}

States Filled(std::int32_t v)
{
    States s;
    s.fill(v);
    return s;
}

States Mixed()
{
    States s = Filled(-1);
    s[0] = 1;
    s[9] = 0;
    s[63] = 1;
    s[20] = -7;
    return s;
}

struct SetStatesCase {
    const char* name;
    bool windowOpen;
    States values;
};

const SetStatesCase kSetStates[] = {
    {"AllNegativeOpen", true, Filled(-1)}, {"AllNegativeClosed", false, Filled(-1)},       {"MixedOpen", true, Mixed()},
    {"MixedClosed", false, Mixed()},       {"AllClosedRelaysOpenWindow", true, Filled(1)},
};

class SetStates : public testing::TestWithParam<SetStatesCase> {};

TEST_P(SetStates, StoresNonNegativeEntriesAndRefreshesAnOpenWindow)
{
    const SetStatesCase& c = GetParam();
    FakePanelHost host;
    CPan1Obj panel(host, "", "Addr Unknown");
    // A known starting model: odd channels closed.
    States before{};
    for (std::size_t n = 1; n < 64; n += 2)
        before[n] = 1;
    panel.m_nState = before;
    if (c.windowOpen)
        panel.ShowPanel();

    panel.SetStates(c.values);

    States want = before;
    for (std::size_t n = 0; n < 64; ++n)
        if (c.values[n] >= 0)
            want[n] = c.values[n];
    EXPECT_EQ(panel.m_nState, want);
    if (c.windowOpen)
        EXPECT_EQ(host.relay.refreshes, (std::vector<States>{c.values}));  // the same values, negatives included
    else
        EXPECT_TRUE(host.relay.refreshes.empty());

    // Opening the window later shows the stored states.
    panel.ClosePanel();
    panel.ShowPanel();
    EXPECT_EQ(host.relay.statesAtOpen, want);
    panel.ClosePanel();
}

INSTANTIATE_TEST_SUITE_P(Cases, SetStates, testing::ValuesIn(kSetStates),
                         [](const testing::TestParamInfo<SetStatesCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
