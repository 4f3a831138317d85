// Contact, arm and label positions of the relay button from its client
// size and label extents.
#include <gtest/gtest.h>

#include "ui/RelayButtonGeometry.h"

namespace {

using fw::Point;
using fw::Rect;

// Calls ComputeRelayGeometry directly, with no application, window or canvas, and compares the
// pixels it returns with literal ones. The table-driven test feeds it a size, label extents and a
// state per row; the two scalar tests cover the values the table leaves out, such as the shifted
// copies of the arm and the loose arm. Rows are filled by position, so a field added or moved in
// this struct must be matched in the rows. Rectangles read left, top, right, bottom: {2, 13, 13,
// 24} is 11 pixels wide and high.
struct GeometryCase {
    const char* name;
    int width, height;
    RelayLabelExtents labels;
    int state;
    Rect com, nc, no;
    Point comLabel, ncLabel, noLabel;  // checked only for labels that are not empty
    Point arm0, arm1, arm2;
    // What a release repaints. In the labelled case it runs from column 37 to 92, between the
    // common label, which ends at 2 + 34 = 36, and the right labels, which start at 94, so no text
    // has to be redrawn.
    Rect erase;
};

class RelayGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(RelayGeometry, MatchesTheDesignedPixels)
{
    const auto& c = GetParam();
    const RelayButtonGeometry g = ComputeRelayGeometry(c.width, c.height, c.labels, c.state);
    EXPECT_EQ(g.rcCom, c.com);
    EXPECT_EQ(g.rcNc, c.nc);
    EXPECT_EQ(g.rcNo, c.no);
    // An extent of zero width means there is no label. Its expected point in the row is only a
    // filler, so the position is not compared.
    if (c.labels.com.cx > 0) {
        EXPECT_EQ(g.comLabel, c.comLabel);
    }
    if (c.labels.nc.cx > 0) {
        EXPECT_EQ(g.ncLabel, c.ncLabel);
    }
    if (c.labels.no.cx > 0) {
        EXPECT_EQ(g.noLabel, c.noLabel);
    }
    // The arm is a path of three points: the common contact's centre, the same column at the level
    // of the connected contact, and that contact's left edge. State 0 goes up to NC (8,19 to 8,11
    // to 96,11); state 1 goes down to NO (44,19 to 44,27 to 81,27).
    EXPECT_EQ(g.arm[0], c.arm0);
    EXPECT_EQ(g.arm[1], c.arm1);
    EXPECT_EQ(g.arm[2], c.arm2);
    EXPECT_EQ(g.partialErase, c.erase);
}

// Labels push the contacts inwards. With a common label 34 wide, the common box moves from column
// 2 to 38, leaving 2 pixels after the text. On the right the wider label decides for both
// contacts: 15 pixels move the right edges from 107 to 92, and both labels start at 94 although NC
// is only 14 wide. Doubling the width at the same height changes columns only; the contacts stay
// 11 pixels across. At 20 x 24 they shrink to 6.
INSTANTIATE_TEST_SUITE_P(Sizes, RelayGeometry,
                         testing::Values(GeometryCase{"EmptyLabelsOpen",
                                                      112,
                                                      39,
                                                      {},
                                                      0,
                                                      {2, 13, 13, 24},
                                                      {96, 6, 107, 17},
                                                      {96, 21, 107, 32},
                                                      {},
                                                      {},
                                                      {},
                                                      {8, 19},
                                                      {8, 11},
                                                      {96, 11},
                                                      {1, 3, 107, 36}},
                                         GeometryCase{"LabelledClosed",
                                                      112,
                                                      39,
                                                      {{34, 13}, {14, 13}, {15, 13}},
                                                      1,
                                                      {38, 13, 49, 24},
                                                      {81, 6, 92, 17},
                                                      {81, 21, 92, 32},
                                                      {2, 13},
                                                      {94, 5},
                                                      {94, 21},
                                                      {44, 19},
                                                      {44, 27},
                                                      {81, 27},
                                                      {37, 3, 92, 36}},
                                         GeometryCase{"Wide",
                                                      224,
                                                      39,
                                                      {},
                                                      0,
                                                      {5, 13, 16, 24},
                                                      {205, 6, 216, 17},
                                                      {205, 21, 216, 32},
                                                      {},
                                                      {},
                                                      {},
                                                      {10, 19},
                                                      {10, 11},
                                                      {205, 11},
                                                      {4, 3, 216, 36}},
                                         // The erase rectangle starts at trunc(-0.5) = 0.
                                         GeometryCase{"Tiny",
                                                      20,
                                                      24,
                                                      {},
                                                      0,
                                                      {0, 9, 6, 15},
                                                      {11, 4, 17, 10},
                                                      {11, 13, 17, 19},
                                                      {},
                                                      {},
                                                      {},
                                                      {3, 12},
                                                      {3, 7},
                                                      {11, 7},
                                                      {0, 3, 18, 21}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RelayGeometryScalars, RadiusGapAndShiftedArms)
{
    const auto g = ComputeRelayGeometry(112, 39, {}, 0);
    EXPECT_DOUBLE_EQ(g.r, 5.25);
    // The expected value is rounded to two decimals, hence the tolerance of half a unit in the
    // last one.
    EXPECT_NEAR(g.g, 4.67, 0.005);
    // The highlight is the arm moved by one pixel up and left, the shadow by one down and right:
    // 8,19 gives 7,18 and 9,20.
    EXPECT_EQ(g.armHighlight[0], (Point{7, 18}));
    EXPECT_EQ(g.armHighlight[2], (Point{95, 10}));
    EXPECT_EQ(g.armShadow[0], (Point{9, 20}));
    EXPECT_EQ(g.armShadow[2], (Point{97, 12}));
}

// The unknown look's arm leaves the common centre level and ends two radii
// short of the right contacts, touching neither; narrow buttons keep it a
// point rather than turning it back.
TEST(RelayGeometryScalars, LooseArmEndsShortOfBothRightContacts)
{
    const auto g = ComputeRelayGeometry(112, 39, {}, 1);
    // State 1 is passed, yet the path stays at level 19 instead of going down to NO at 27: the
    // loose arm does not follow the state. Its middle point is halfway, (8 + 86) / 2 = 47.
    EXPECT_EQ(g.looseArm, (std::array<Point, 3>{{{8, 19}, {47, 19}, {86, 19}}}));
    EXPECT_EQ(g.looseArmHighlight[2], (Point{85, 18}));
    EXPECT_EQ(g.looseArmShadow[0], (Point{9, 20}));
    // 86 + 2 = 88 stays left of the contacts at 96, and level 19 lies between NC's bottom edge at
    // 17 and NO's top edge at 21.
    EXPECT_LT(g.looseArm[2].x + 2, g.rcNc.left);
    EXPECT_GT(g.looseArm[2].y, g.rcNc.bottom);
    EXPECT_LT(g.looseArm[2].y, g.rcNo.top);
    // A common label 10 pixels wide on a button of 20 leaves the arm no room to run to the right,
    // so its last point must fall on its first.
    const auto narrow = ComputeRelayGeometry(20, 24, {{10, 8}, {}, {}}, 0);
    EXPECT_EQ(narrow.looseArm[0], narrow.looseArm[2]);
}

}  // namespace
