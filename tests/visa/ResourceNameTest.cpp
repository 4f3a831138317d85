#include "names/ResourceName.h"
#include "visa/visa.h"

#include <gtest/gtest.h>

namespace visasim {
namespace {

struct NameCase {
    const char* text;
    const char* canonical;  // nullptr: not a resource name
    std::uint16_t intfType;
    std::uint16_t board;
};

class ResourceNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ResourceNameTest, ParsesToCanonicalForm)
{
    const NameCase& c = GetParam();
    const auto name = ParseResourceName(c.text);
    if (!c.canonical) {
        EXPECT_FALSE(name) << c.text;
        return;
    }
    ASSERT_TRUE(name) << c.text;
    EXPECT_EQ(name->Canonical(), c.canonical);
    EXPECT_EQ(name->intfType, c.intfType);
    EXPECT_EQ(name->board, c.board);
    EXPECT_EQ(ParseResourceName(name->Canonical()), name) << "canonical form parses back";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResourceNameTest,
    testing::Values(NameCase{"GPIB0::9::INSTR", "GPIB0::9::INSTR", VI_INTF_GPIB, 0},
                    NameCase{"gpib0::9::instr", "GPIB0::9::INSTR", VI_INTF_GPIB, 0},
                    NameCase{"GPIB::9", "GPIB0::9::INSTR", VI_INTF_GPIB, 0},
                    NameCase{"GPIB2::30::31::INSTR", "GPIB2::30::31::INSTR", VI_INTF_GPIB, 2},
                    NameCase{"GPIB0::9::0::INSTR", "GPIB0::9::0::INSTR", VI_INTF_GPIB, 0},
                    NameCase{"GPIB0::009", "GPIB0::9::INSTR", VI_INTF_GPIB, 0},
                    NameCase{"GPIB-VXI0::72::INSTR", "GPIB-VXI0::72::INSTR", VI_INTF_GPIB_VXI, 0},
                    NameCase{"gpib-vxi1::255", "GPIB-VXI1::255::INSTR", VI_INTF_GPIB_VXI, 1},
                    NameCase{"GPIB-VXI0::72::0::INSTR", "GPIB-VXI0::72::0::INSTR", VI_INTF_GPIB_VXI, 0},
                    NameCase{"VXI0::16::INSTR", "VXI0::16::INSTR", VI_INTF_VXI, 0},
                    NameCase{"vxi::0", "VXI0::0::INSTR", VI_INTF_VXI, 0},
                    NameCase{"VXI65535::1", "VXI65535::1::INSTR", VI_INTF_VXI, 65535}, NameCase{"", nullptr, 0, 0},
                    NameCase{"GPIB0", nullptr, 0, 0}, NameCase{"GPIB0::", nullptr, 0, 0},
                    NameCase{"GPIB0::31::INSTR", nullptr, 0, 0}, NameCase{"GPIB0::9::32::INSTR", nullptr, 0, 0},
                    NameCase{"GPIB0::9::1::2::INSTR", nullptr, 0, 0}, NameCase{"GPIB0::-1::INSTR", nullptr, 0, 0},
                    NameCase{"GPIB0:: 9::INSTR", nullptr, 0, 0}, NameCase{"GPIB-VX0::9::INSTR", nullptr, 0, 0},
                    NameCase{"VXI0::256::INSTR", nullptr, 0, 0}, NameCase{"VXI0::16::0::INSTR", nullptr, 0, 0},
                    NameCase{"VXI65536::1", nullptr, 0, 0}, NameCase{"VXI0::16::MEMACC", nullptr, 0, 0},
                    NameCase{"TCPIP0::1.2.3.4::INSTR", nullptr, 0, 0}, NameCase{"::INSTR", nullptr, 0, 0},
                    NameCase{"GPIB0::9::INSTR::INSTR", nullptr, 0, 0}));

TEST(ResourceNameReach, SecondaryZeroReachesADeviceWithoutOne)
{
    const auto bench = *ParseResourceName("GPIB0::9::INSTR");
    EXPECT_TRUE(ParseResourceName("GPIB0::9::0::INSTR")->Reaches(bench));
    EXPECT_TRUE(ParseResourceName("gpib0::9")->Reaches(bench));
    EXPECT_FALSE(ParseResourceName("GPIB0::9::1::INSTR")->Reaches(bench));
    EXPECT_FALSE(ParseResourceName("GPIB1::9::INSTR")->Reaches(bench));
    EXPECT_FALSE(ParseResourceName("GPIB0::9::INSTR")->Reaches(*ParseResourceName("GPIB0::9::3")));
}

}  // namespace
}  // namespace visasim
