// Where windows go: clamped into the screen's usable area, and beside
// another window where it covers the least of it.
#include <gtest/gtest.h>

#include <string>

#include "framework/Placement.h"

namespace {

const fw::Rect kScreen{0, 0, 1024, 768};

struct ClampCase {
    const char* name;
    fw::Rect window, area, want;
};

class Clamp : public testing::TestWithParam<ClampCase> {};

TEST_P(Clamp, MovesIntoTheAreaWithoutResizing)
{
    EXPECT_EQ(fw::ClampToArea(GetParam().window, GetParam().area), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Clamp,
    testing::Values(ClampCase{"Inside", {311, 182, 713, 586}, kScreen, {311, 182, 713, 586}},
                    // Centred on a 512 x 384 screen (1024 x 768 at scale 2): the top was above the screen.
                    ClampCase{"AboveTheTop", {55, -10, 457, 394}, {0, 0, 512, 384}, {55, 0, 457, 404}},
                    ClampCase{"PastTheRightAndBottom", {900, 700, 1302, 1104}, kScreen, {622, 364, 1024, 768}},
                    ClampCase{"BelowAPanelBar", {100, 0, 502, 404}, {0, 32, 1024, 768}, {100, 32, 502, 436}},
                    ClampCase{"LargerThanTheArea", {-50, -50, 1100, 900}, kScreen, {0, 0, 1150, 950}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BesideCase {
    const char* name;
    fw::Rect owner;
    fw::Size size;
    fw::Rect want;
    fw::Rect area = kScreen;
};

class Beside : public testing::TestWithParam<BesideCase> {};

TEST_P(Beside, TakesTheFirstSideWithRoomElseCoversTheLeast)
{
    const BesideCase& c = GetParam();
    EXPECT_EQ(fw::PlaceBeside(c.owner, c.size, {280, 240}, c.area), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Beside,
    testing::Values(
        BesideCase{"RightWhenThereIsRoom", {10, 100, 412, 405}, {560, 480}, {420, 100, 980, 580}},
        BesideCase{"LeftWhenTheRightIsFull", {600, 100, 1002, 405}, {560, 480}, {32, 100, 592, 580}},
        // The panel centred on a 1024 x 768 screen: narrowed to the room on its right.
        BesideCase{"CentredPanelNarrowed", {311, 182, 713, 487}, {560, 480}, {721, 182, 1024, 662}},
        BesideCase{"BelowWhenTheSidesAreFull", {150, 10, 874, 200}, {400, 300}, {150, 208, 550, 508}},
        BesideCase{"KeptOnTheScreen", {600, 500, 1002, 805}, {560, 480}, {32, 288, 592, 768}},
        // 1024 x 768 at scale factor 2: no room anywhere, so small where it hides the least.
        BesideCase{
            "NoRoomSmallWhereItHidesLeast", {55, 0, 457, 305}, {560, 480}, {55, 144, 335, 384}, {0, 0, 512, 384}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
