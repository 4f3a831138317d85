/*
 * Checks how DeviceDirectory::Find turns a device name into a simulated device, over a small bench
 * parsed from text. Each case pairs a name with the canonical resource it must reach, or with an
 * empty string when the lookup must find nothing. Every case builds its own directory, so no state
 * passes from one to the next.
 */
#include "sim/BenchParser.h"
#include "DeviceDirectory.h"

#include <gtest/gtest.h>

namespace benchserver {
namespace {

DeviceDirectory Directory()
{
    // The order matters: instN counts from zero through this list, so inst3 is the fourth entry,
    // GPIB-VXI0::72::INSTR.
    visasim::Bench bench = visasim::ParseBench(R"(
resources:
  - {resource: GPIB0::5::INSTR, type: echo}
  - {resource: GPIB0::9::INSTR, type: switchbox}
  - {resource: GPIB1::9::3::INSTR, type: instrument}
  - {resource: GPIB-VXI0::72::INSTR, type: r7316}
)");
    std::vector<std::shared_ptr<visasim::SimDevice>> devices;
    for (auto& r : bench.resources)
        devices.push_back(std::make_shared<visasim::SimDevice>(std::move(r)));
    return DeviceDirectory(std::move(devices));
}

class DeviceDirectoryTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// A gateway name reaches a GPIB address, instN the N-th resource of any kind.
TEST_P(DeviceDirectoryTest, FindsTheResourceTheNameReaches)
{
    const DeviceDirectory directory = Directory();
    const auto device = directory.Find(GetParam().first);
    if (!*GetParam().second) {
        EXPECT_FALSE(device) << GetParam().first;
        return;
    }
    ASSERT_TRUE(device) << GetParam().first;
    EXPECT_EQ(device->Config().name.Canonical(), GetParam().second);
}

// Letter case does not count, and a secondary address of 0 equals none: GPIB0,9,0 reaches
// GPIB0::9::INSTR.
INSTANTIATE_TEST_SUITE_P(Names, DeviceDirectoryTest,
                         ::testing::Values(std::pair{"inst0", "GPIB0::5::INSTR"},
                                           std::pair{"INST3", "GPIB-VXI0::72::INSTR"}, std::pair{"inst4", ""},
                                           std::pair{"gpib0,9", "GPIB0::9::INSTR"},
                                           std::pair{"GPIB0,9,0", "GPIB0::9::INSTR"},
                                           std::pair{"gpib1,9,3", "GPIB1::9::3::INSTR"}, std::pair{"gpib1,9", ""},
                                           std::pair{"gpib0,7", ""}, std::pair{"gpib0,72", ""}, std::pair{"gpib0", ""},
                                           std::pair{"com1", ""}, std::pair{"", ""}));

}  // namespace
}  // namespace benchserver
