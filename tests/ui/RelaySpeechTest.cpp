// What a screen reader is told of a relay and of the panel, as pure texts:
// the state with both contacts' own labels, the look's reason, a panel
// that is not live, the bank bar and the main window.
#include <gtest/gtest.h>

#include <string>

#include "ui/RelaySpeech.h"

namespace {

struct DescriptionCase {
    const char* name;
    std::int32_t state;
    const char* nc;
    const char* no;
    const char* look;
    bool unknown;
    bool live;
    const char* expected;
};

class RelayDescriptions : public testing::TestWithParam<DescriptionCase> {};

TEST_P(RelayDescriptions, TellStateLookAndLiveness)
{
    const auto& c = GetParam();
    EXPECT_EQ(RelayAccessibleDescription(c.state, c.nc, c.no, c.look, c.unknown, c.live), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RelayDescriptions,
    testing::Values(
        DescriptionCase{"DefaultLabels", 0, "NC", "NO", "", false, true, "normally closed contact connected"},
        DescriptionCase{"BothLabelled", 1, "Off", "On", "", false, true,
                        "normally open contact connected (On), normally closed contact (Off) not connected"},
        DescriptionCase{"OtherLabelledOnly", 0, "NC", "Pump", "", false, true,
                        "normally closed contact connected, normally open contact (Pump) not connected"},
        DescriptionCase{"Mismatch", 0, "NC", "NO", "Commanded closed, card reports open", false, true,
                        "normally closed contact connected; Commanded closed, card reports open"},
        // Nobody knows which contact is connected: only why.
        DescriptionCase{"Unknown", 1, "Off", "On", "State unknown: the card could not be read", true, true,
                        "State unknown: the card could not be read"},
        DescriptionCase{"NotLive", 1, "NC", "NO", "", false, false, "normally open contact connected; panel not live"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelSpeech, BankBarAndMainWindowUseTheRelaysNumbering)
{
    EXPECT_EQ(BankAccessibleDescription(108, 115), "relays 108 to 115");
    EXPECT_EQ(PanelAccessibleDescription(1, "GPIB-VXI0::72::INSTR", true), "Card 1 in GPIB-VXI0::72, live");
    EXPECT_EQ(PanelAccessibleDescription(2, "TCPIP0::bench::inst0", true), "Card 2 in TCPIP0::bench::inst0, live");
    EXPECT_EQ(PanelAccessibleDescription(1, "Addr Unknown", false), "No card, not live");
}

}  // namespace
