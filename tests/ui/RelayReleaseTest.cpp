// Where a release lands on a relay button, with the state it holds and
// whether it ends a double click: the state sent, the redraw before the
// card is told, and the busy cursor.
#include <gtest/gtest.h>

#include <string>

#include "ui/RelayRelease.h"

namespace {

// The contacts of a 112 x 39 button with the default labels.
const RelayContacts kContacts{{96, 6, 107, 17}, {96, 21, 107, 32}, {2, 13, 13, 24}};

struct ReleaseCase {
    const char* name;
    fw::Point point;
    std::int32_t state;
    bool doubleClick;
    RelayRelease want;
};

class RelayReleasePlan : public testing::TestWithParam<ReleaseCase> {};

TEST_P(RelayReleasePlan, FollowsTheContactHit)
{
    const ReleaseCase& c = GetParam();
    EXPECT_EQ(PlanRelayRelease(kContacts, c.point, c.state, c.doubleClick), c.want);
}

constexpr auto None = ReleaseRedraw::None;
constexpr auto Now = ReleaseRedraw::WholeNow;

INSTANTIATE_TEST_SUITE_P(
    Table, RelayReleasePlan,
    testing::Values(ReleaseCase{"NcOpens", {101, 11}, 1, false, {0, None, true}},
                    ReleaseCase{"NcOfOpenStaysOpen", {101, 11}, 0, false, {0, None, true}},
                    ReleaseCase{"NoCloses", {101, 26}, 0, false, {1, None, true}},
                    ReleaseCase{"CommonClosesOpen", {7, 18}, 0, false, {1, None, true}},
                    ReleaseCase{"CommonOpensClosed", {7, 18}, 1, false, {0, None, true}},
                    ReleaseCase{"CommonTurnsAnInvalidStateOpen", {7, 18}, 5, false, {0, None, true}},
                    ReleaseCase{"FrameKeepsTheState", {1, 1}, 1, false, {1, None, true}},
                    ReleaseCase{"LabelKeepsAnInvalidState", {50, 30}, 5, false, {5, None, true}},
                    // Box edges: left and top inside, right and bottom outside.
                    ReleaseCase{"NoTopLeftCorner", {96, 21}, 0, false, {1, None, true}},
                    ReleaseCase{"NoRightEdge", {107, 26}, 0, false, {0, None, true}},
                    ReleaseCase{"NcBottomEdge", {101, 17}, 1, false, {1, None, true}},
                    ReleaseCase{"CommonLastPixel", {12, 23}, 0, false, {1, None, true}},
                    ReleaseCase{"CommonRightEdge", {13, 18}, 0, false, {0, None, true}},
                    // The release that ends a double click: no busy cursor;
                    // only the common contact redraws the whole control at once.
                    ReleaseCase{"DoubleClickOnCommon", {7, 18}, 1, true, {0, Now, false}},
                    ReleaseCase{"DoubleClickReleasedOnNc", {101, 11}, 1, true, {0, None, false}},
                    ReleaseCase{"DoubleClickReleasedOnNo", {101, 26}, 0, true, {1, None, false}},
                    ReleaseCase{"DoubleClickReleasedOnTheFrame", {1, 1}, 0, true, {0, None, false}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
