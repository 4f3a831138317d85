#include "names/LanResourceName.h"

#include <gtest/gtest.h>

namespace visasim {
namespace {

class LanNameTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// Each text and its canonical form; an empty form: not a LAN name.
TEST_P(LanNameTest, ParsesToCanonicalForm)
{
    const auto name = ParseLanResourceName(GetParam().first);
    if (!*GetParam().second) {
        EXPECT_FALSE(name) << GetParam().first;
        return;
    }
    ASSERT_TRUE(name) << GetParam().first;
    EXPECT_EQ(name->Canonical(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Table, LanNameTest,
                         ::testing::Values(std::pair{"TCPIP::127.0.0.1::INSTR", "TCPIP0::127.0.0.1::inst0::INSTR"},
                                           std::pair{"tcpip::host.example", "TCPIP0::host.example::inst0::INSTR"},
                                           std::pair{"TCPIP3::gw::gpib0,9::instr", "TCPIP3::gw::gpib0,9::INSTR"},
                                           std::pair{"TCPIP0::gw::GPIB0,9,3", "TCPIP0::gw::GPIB0,9,3::INSTR"},
                                           std::pair{"TCPIP::[fe80::1]::INSTR", ""},  // IPv4 and host names only
                                           std::pair{"TCPIP::10.0.0.5::5025::SOCKET", "TCPIP0::10.0.0.5::5025::SOCKET"},
                                           std::pair{"tcpip1::h::1::socket", "TCPIP1::h::1::SOCKET"},
                                           std::pair{"TCPIP::h::SOCKET", ""}, std::pair{"TCPIP::h::0::SOCKET", ""},
                                           std::pair{"TCPIP::h::65536::SOCKET", ""},
                                           std::pair{"TCPIP::h::5025x::SOCKET", ""}, std::pair{"TCPIP::::INSTR", ""},
                                           std::pair{"TCPIP::h w::INSTR", ""},
                                           std::pair{"TCPIP::h::dev name::INSTR", ""},
                                           std::pair{"TCPIP::h::a::b::INSTR", ""}, std::pair{"TCPIPX::h::INSTR", ""},
                                           std::pair{"GPIB0::9::INSTR", ""}, std::pair{"TCPIP", ""}));

class DeviceNameTest : public ::testing::TestWithParam<std::pair<const char*, std::optional<Vxi11DeviceName>>> {};

TEST_P(DeviceNameTest, ParsesGatewayAndInstrumentNames)
{
    EXPECT_EQ(ParseVxi11DeviceName(GetParam().first), GetParam().second) << GetParam().first;
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceNameTest,
                         ::testing::Values(std::pair{"inst0", std::optional(Vxi11DeviceName{false, 0, 0, -1})},
                                           std::pair{"INST12", std::optional(Vxi11DeviceName{false, 12, 0, -1})},
                                           std::pair{"gpib0,9", std::optional(Vxi11DeviceName{true, 0, 9, -1})},
                                           std::pair{"GPIB1,30,31", std::optional(Vxi11DeviceName{true, 1, 30, 31})},
                                           std::pair{"gpib0,31", std::optional<Vxi11DeviceName>()},
                                           std::pair{"gpib0,9,32", std::optional<Vxi11DeviceName>()},
                                           std::pair{"gpib0", std::optional<Vxi11DeviceName>()},
                                           std::pair{"gpib0,", std::optional<Vxi11DeviceName>()},
                                           std::pair{"inst", std::optional<Vxi11DeviceName>()},
                                           std::pair{"inst-1", std::optional<Vxi11DeviceName>()},
                                           std::pair{"hislip0", std::optional<Vxi11DeviceName>()}));

}  // namespace
}  // namespace visasim
