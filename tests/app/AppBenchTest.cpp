// The commands of the real program against the simulated card, one faulty
// card per case, each opened directly.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "res/CommandIds.h"

namespace {

// One row of the table: the resource to open, and the messages expected from start-up and from the
// command, kept apart so that a fault is pinned to the phase that met it.
struct BenchCase {
    const char* name;
    const char* resource;
    unsigned command;  // 0: start-up only
    std::vector<std::string> startMessages;
    std::vector<std::string> commandMessages;
};

class AppOnBench : public AppFixture, public ::testing::WithParamInterface<BenchCase> {};

TEST_P(AppOnBench, ReportsWhatTheCardDid)
{
    const BenchCase& c = GetParam();
    // The first call to the card already happens in here, which is why ReadBackAtStartUpTimesOut
    // has its message in startMessages and needs no command.
    StartLive({"/a", c.resource});
    // Without an attached module the message lists would say nothing about the card, so the case
    // stops here.
    ASSERT_TRUE(app->m_pInstr && app->m_pInstr->IsAttached());
    EXPECT_EQ(ui.messages, c.startMessages);
    // Emptied so that the second comparison sees only what the command itself reported.
    ui.messages.clear();
    if (c.command)
        Main().OnCommand(c.command);
    EXPECT_EQ(ui.messages, c.commandMessages);
    EXPECT_EQ(ui.waitDepth, 0);
    EXPECT_FALSE(ui.unbalanced);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AppOnBench,
    ::testing::Values(BenchCase{"HealthyReset", "GPIB-VXI0::72::INSTR", res::ID_RESET, {}, {}},
                      BenchCase{
                          "HealthySelfTest", "gpib-vxi0::72::instr", res::ID_SELF_TEST, {}, {"0, Self test passed"}},
                      BenchCase{"ResetTimesOut", "GPIB-VXI0::80::INSTR", res::ID_RESET, {}, {"Time Out !"}},
                      BenchCase{"ResetLeavesAnErrorQueued",
                                "GPIB-VXI0::88::INSTR",
                                res::ID_RESET,
                                {},
                                {"Instrument reports error: -224  Illegal parameter value"}},
                      BenchCase{"ReadBackAtStartUpTimesOut", "GPIB-VXI0::96::INSTR", 0, {"Time Out !"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
