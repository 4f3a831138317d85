/*
 * Checks which resource strings are accepted as a switchbox behind a LAN gateway, and which
 * logical address an accepted one yields.
 */
#include "discovery/LanGateway.h"

#include <gtest/gtest.h>

namespace {

struct GatewayCase {
    const char* resource;
    int logicalAddress;  // -1: not a switchbox place on the LAN
};

// In these rows the address works out as 10000 + 100 * primary + secondary: "GPIB0,9,3" gives
// 10903. The board number adds nothing ("gpib1,30" gives 13000), and without a gpib part the
// result is 10000.
class LanGatewayTest : public ::testing::TestWithParam<GatewayCase> {};

TEST_P(LanGatewayTest, NamesTheSwitchboxAndItsGpibAddress)
{
    const auto gateway = SwitchboxBehindLan(GetParam().resource);
    if (GetParam().logicalAddress < 0) {
        EXPECT_FALSE(gateway) << GetParam().resource;
        // A refused resource holds no gateway, so returning here keeps the dereference below from
        // being reached.
        return;
    }
    ASSERT_TRUE(gateway) << GetParam().resource;
    EXPECT_EQ(GatewayLogicalAddress(*gateway), GetParam().logicalAddress);
}

INSTANTIATE_TEST_SUITE_P(Table, LanGatewayTest,
                         ::testing::Values(GatewayCase{"TCPIP0::host::gpib0,9::INSTR", 10900},
                                           GatewayCase{"TCPIP0::HOST::GPIB0,9,3::INSTR", 10903},
                                           GatewayCase{"TCPIP::10.0.0.5::gpib1,30", 13000},
                                           GatewayCase{"TCPIP0::host::inst0::INSTR", 10000},
                                           GatewayCase{"TCPIP0::host::INSTR", 10000}, GatewayCase{"TCPIP::host", 10000},
                                           GatewayCase{"TCPIP0::host::5025::SOCKET", -1},
                                           GatewayCase{"TCPIP0::host::hislip0::INSTR", -1},
                                           GatewayCase{"TCPIP0::host::gpib0,31::INSTR", -1},
                                           GatewayCase{"GPIB0::9::INSTR", -1}, GatewayCase{"TCPIPX::host::INSTR", -1}));

}  // namespace
