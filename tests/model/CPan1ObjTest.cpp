// The relay panel object: its starting model and SetStates.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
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

// States written out by bank, eight channels a group: '0' open, '1'
// closed, other digits as themselves, '-' for -1 and 'x' for -7 (both "not
// known", which the model must skip).
States Written(const std::string& banks)
{
    States s{};
    std::istringstream groups(banks);
    std::string bank;
    std::size_t n = 0;
    while (groups >> bank) {
        EXPECT_EQ(bank.size(), std::size_t(kBankSize)) << "bank " << n / kBankSize << " of \"" << banks << '"';
        for (char c : bank)
            if (n < s.size())
                s[n++] = c == '-' ? -1 : c == 'x' ? -7 : std::int32_t(c - '0');
    }
    EXPECT_EQ(n, s.size()) << "states in \"" << banks << '"';
    return s;
}

// The model before every case: odd channels closed.
const char* const kBefore = "01010101 01010101 01010101 01010101 01010101 01010101 01010101 01010101";

struct SetStatesCase {
    const char* name;
    bool windowOpen;
    const char* values;
    const char* after;  // the model afterwards
};

const SetStatesCase kSetStates[] = {
    {"AllUnknownOpen", true, "-------- -------- -------- -------- -------- -------- -------- --------", kBefore},
    {"AllUnknownClosed", false, "-------- -------- -------- -------- -------- -------- -------- --------", kBefore},
    {"MixedOpen", true, "1------- -0------ ----x--- -------- -------- -------- -------- -------1",
     "11010101 00010101 01010101 01010101 01010101 01010101 01010101 01010101"},
    {"MixedClosed", false, "1------- -0------ ----x--- -------- -------- -------- -------- -------1",
     "11010101 00010101 01010101 01010101 01010101 01010101 01010101 01010101"},
    {"AllClosedWindowOpen", true, "11111111 11111111 11111111 11111111 11111111 11111111 11111111 11111111",
     "11111111 11111111 11111111 11111111 11111111 11111111 11111111 11111111"},
    {"AllOpenWindowClosed", false, "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000",
     "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000"},
    // First and last channel of every bank, so a bank or position mix-up shows.
    {"BankEdges", true, "0------0 1------1 0------0 1------1 0------0 1------1 0------0 1------1",
     "01010100 11010101 01010100 11010101 01010100 11010101 01010100 11010101"},
    // Any value not below zero is stored as it came.
    {"OtherNonNegativeValuesAreStored", false,
     "2------- -------- -------- -------- -------- -------- -------- -------9",
     "21010101 01010101 01010101 01010101 01010101 01010101 01010101 01010109"},
};

class SetStates : public testing::TestWithParam<SetStatesCase> {};

TEST_P(SetStates, StoresNonNegativeEntriesAndRefreshesAnOpenWindow)
{
    const SetStatesCase& c = GetParam();
    FakePanelHost host;
    CPan1Obj panel(host, "", "Addr Unknown");
    panel.m_nState = Written(kBefore);
    if (c.windowOpen)
        panel.ShowPanel();

    const States values = Written(c.values);
    panel.SetStates(values);

    const States want = Written(c.after);
    EXPECT_EQ(panel.m_nState, want);
    if (c.windowOpen)
        EXPECT_EQ(host.relay.refreshes, (std::vector<States>{values}));  // the same values, unknowns included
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
