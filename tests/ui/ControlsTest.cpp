// The framed text field, the lamp and the text button.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "framework/Dialog.h"
#include "framework/RecordingCanvas.h"
#include "framework/WinApp.h"
#include "ui/CLedButton.h"
#include "ui/CTextButton.h"
#include "ui/CTextDisplay.h"
#include "ui/LedGeometry.h"
#include "ui/FacePainting.h"

namespace {

using fw::RecordingCanvas;
using fw::Rect;

// The controls are attached to items of a small dialog inside a test frame and checked in two
// ways. RecordingCanvas turns drawing calls into text, which pins coordinates, colours and order,
// and grabbed images show the pixels that result. The centring and lamp geometry are plain
// functions and are tested in tables without a window.
constexpr fw::COLORREF kWhite = fw::RGB(255, 255, 255);
constexpr fw::COLORREF kBlack = fw::RGB(0, 0, 0);
// Colours are passed to the text controls as face, text, top-left edge, bottom-right edge. Four
// different ones make a mixed-up pair visible.
constexpr fw::COLORREF kRed = fw::RGB(255, 0, 0);
constexpr fw::COLORREF kBlue = fw::RGB(0, 0, 255);

// 100 x 21 pixels and 100 x 39 pixels.
constexpr fw::ControlTemplate kControls[] = {
    {600, fw::ControlKind::Static, 0, 0, 67, 13, "", 0},
    {601, fw::ControlKind::OwnerDrawButton, 0, 16, 67, 24, "", fw::WS_TABSTOP},
};
// Template sizes are dialog units, a quarter of the base width and an eighth of the base height.
// The pixel sizes above fit a base of 6 by 13: 67 * 6 / 4 = 100, 13 * 13 / 8 = 21 and 24 * 13 / 8
// = 39.
constexpr fw::DialogTemplate kDialog{901, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 80, 50, "", "", 8, kControls};

// Stands in as the parent that the button reports to. Commands are counted and still passed to the
// base class, while double clicks end here.
class CountingDialog final : public fw::CDialog {
public:
    CountingDialog() : fw::CDialog(kDialog) {}
    bool OnCommand(int id, int code) override
    {
        if (id == 601 && code == fw::BN_CLICKED)
            ++clicks;
        return fw::CDialog::OnCommand(id, code);
    }
    void OnLButtonDblClk(unsigned flags, fw::Point p) override
    {
        ++doubleClicks;
        lastFlags = flags;
        lastPoint = p;
    }
    int clicks = 0;
    int doubleClicks = 0;
    // Start values that no expected result uses, so the check for flags 0 and point (0, 0) passes
    // only if the handler really ran.
    unsigned lastFlags = 99;
    fw::Point lastPoint{-1, -1};
};

class Controls : public testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before any window is created, and the frame before the
        // dialog, which is its child. Pending events are then processed so that the tests start
        // with a settled window.
        fw::testing::EnsureApplication();
        frame = std::make_unique<TestFrame>();
        dialog.Create(*frame);
        fw::testing::ProcessEvents();
    }
    // A pointer, because the fixture is constructed before SetUp() has ensured the application.
    // The dialog is declared after it and so is destroyed first, child before parent.
    std::unique_ptr<TestFrame> frame;
    CountingDialog dialog;
};

struct CentringCase {
    Rect face;
    fw::Size text;
    fw::Point origin;
};

class TextCentring : public testing::TestWithParam<CentringCase> {};

TEST_P(TextCentring, CentresOrStartsAtZero)
{
    EXPECT_EQ(CentredTextOrigin(GetParam().face, GetParam().text), GetParam().origin);
}

// The origin is in the coordinates of the face's parent area, not relative to the face. For a face
// 98 wide starting at 1 and a text 40 wide, x = 1 + (98 - 40) / 2 = 30. A text that fills or
// exceeds a direction gets 0 there, not the face's own edge, and each direction is decided
// separately.
INSTANTIATE_TEST_SUITE_P(Faces, TextCentring,
                         testing::Values(CentringCase{{1, 1, 99, 19}, {40, 13}, {30, 3}},
                                         CentringCase{{1, 1, 99, 19}, {120, 13}, {0, 3}},   // too wide
                                         CentringCase{{2, 2, 98, 12}, {40, 13}, {30, 0}},   // too tall
                                         CentringCase{{1, 1, 99, 19}, {98, 18}, {0, 0}}));  // exactly the face

TEST_F(Controls, TextDisplayPaintsEdgesFaceAndCentredText)
{
    CTextDisplay display(kWhite, kBlack, kRed, kBlue);
    ASSERT_TRUE(display.SubclassDlgItem(600, dialog));
    ASSERT_EQ(display.GetClientRect(), (Rect{0, 0, 100, 21}));
    display.m_strText = "Slot";
    RecordingCanvas canvas;
    // The canvas is told the text size, so the expected origin does not depend on an installed
    // font: x = 1 + (98 - 40) / 2 = 30 and y = 1 + (19 - 13) / 2 = 4.
    canvas.SetTextExtent("Slot", {40, 13});
    display.OnPaint(canvas);
    const std::vector<std::string> expected{
        "line 0,21-0,0 pen #ff0000/2",    "line 0,0-100,0 pen #ff0000/2", "line 100,0-100,21 pen #0000ff/2",
        "line 100,21-0,21 pen #0000ff/2", "fill 1,1-99,20 #ffffff",       "text 'Slot' at 30,4 #000000 clip 1,1-99,20",
    };
    EXPECT_EQ(canvas.Ops(), expected);
}

TEST_F(Controls, EmptyTextDisplayPaintsOnlyEdgesAndFace)
{
    CTextDisplay display(kWhite, kBlack, kRed, kBlue);
    ASSERT_TRUE(display.SubclassDlgItem(600, dialog));
    RecordingCanvas canvas;
    display.OnPaint(canvas);
    // Four edge lines and the fill. An empty text must add no text operation at all.
    EXPECT_EQ(canvas.Ops().size(), 5u);
    EXPECT_EQ(canvas.Ops().back(), "fill 1,1-99,20 #ffffff");
}

TEST_F(Controls, SetDisplayTextKeepsDifferentEdgesAndCoversEqualOnes)
{
    CTextDisplay framed(kWhite, kBlack, kRed, kBlue);
    ASSERT_TRUE(framed.SubclassDlgItem(600, dialog));
    fw::testing::Grab(framed);
    framed.SetDisplayText("x");
    auto img = fw::testing::ControlImage(framed);
    EXPECT_EQ(img.Pixel(0, 10), kRed);
    EXPECT_EQ(img.Pixel(99, 10), kBlue);
    EXPECT_EQ(img.Pixel(2, 2), kWhite);

    // Both edges are now blue, yet white is expected at both sides: with equal colours the face
    // covers the whole control, and the red left by the earlier painting has to go too.
    framed.m_crTopLeft = framed.m_crBottomRight;
    framed.SetDisplayText("");
    img = fw::testing::ControlImage(framed);
    EXPECT_EQ(img.Pixel(0, 10), kWhite);
    EXPECT_EQ(img.Pixel(99, 10), kWhite);
}

TEST_F(Controls, SwappedEdgesTurnSunkenIntoRaised)
{
    const fw::COLORREF shadow = fw::GetPanelColor(fw::kButtonShadow);
    const fw::COLORREF light = fw::GetPanelColor(fw::kButtonHighlight);
    CTextDisplay display(kWhite, kBlack, shadow, light);
    ASSERT_TRUE(display.SubclassDlgItem(600, dialog));
    EXPECT_EQ(fw::testing::Grab(display).Pixel(0, 10), shadow);
    // The colours are public fields read at paint time, so swapping them is enough for the next
    // painting to show the other relief.
    std::swap(display.m_crTopLeft, display.m_crBottomRight);
    EXPECT_EQ(fw::testing::Grab(display).Pixel(0, 10), light);
}

struct LedCase {
    Rect item;
    Rect square;
    Rect lamp;
};

class LedGeometryTable : public testing::TestWithParam<LedCase> {};

TEST_P(LedGeometryTable, LargestCentredSquareAndInsetLamp)
{
    const LedGeometry g = ComputeLedGeometry(GetParam().item);
    EXPECT_EQ(g.square, GetParam().square);
    EXPECT_EQ(g.lamp, GetParam().lamp);
}

// For the 24 by 19 item the square has side 19 and starts at (24 - 19) / 2 = 2, hence 2 to 21. The
// lamp inset depends on the side: 2 pixels for sides 10 and 12, 3 for 16 and 19.
INSTANTIATE_TEST_SUITE_P(Items, LedGeometryTable,
                         testing::Values(LedCase{{0, 0, 12, 12}, {0, 0, 12, 12}, {2, 2, 10, 10}},
                                         LedCase{{0, 0, 16, 16}, {0, 0, 16, 16}, {3, 3, 13, 13}},
                                         LedCase{{0, 0, 24, 19}, {2, 0, 21, 19}, {5, 3, 18, 16}},   // wide
                                         LedCase{{0, 0, 10, 20}, {0, 5, 10, 15}, {2, 7, 8, 13}}));  // tall

TEST(LedArc, RunsFromLowerLeftToUpperRight)
{
    const LedGeometry g = ComputeLedGeometry({0, 0, 16, 16});
    // These are the points where the diagonal meets a circle of radius 8 around (8, 8): 8 - 5.66
    // and 8 + 5.66, cut to 2 and 13. Since y grows downwards, (2, 13) is the lower left.
    EXPECT_EQ(g.arcStart, (fw::Point{2, 13}));
    EXPECT_EQ(g.arcEnd, (fw::Point{13, 2}));
}

TEST_F(Controls, LampDrawsTheSameInEveryStateAndShowsItsColour)
{
    CLedButton lamp(fw::RGB(0, 255, 0), fw::RGB(192, 192, 192));
    ASSERT_TRUE(lamp.SubclassDlgItem(601, dialog));
    RecordingCanvas idle, pressed;
    lamp.DrawItem(fw::ODA_DRAWENTIRE, 0, {0, 0, 24, 19}, idle);
    lamp.DrawItem(fw::ODA_SELECT, fw::ODS_SELECTED | fw::ODS_FOCUS, {0, 0, 24, 19}, pressed);
    EXPECT_EQ(idle.Ops(), pressed.Ops());
    ASSERT_EQ(idle.Ops().size(), 4u);
    EXPECT_EQ(idle.Ops()[0], "fill 0,0-24,19 #c0c0c0");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // The rectangle is the lamp that the geometry table gives for the same item.
    EXPECT_EQ(idle.Ops()[3].rfind("ellipse 5,3-18,16", 0), 0u) << idle.Ops()[3];
    EXPECT_NE(idle.Ops()[3].find("brush #00ff00"), std::string::npos);

    const auto img = fw::testing::Grab(lamp);
    EXPECT_EQ(img.Pixel(img.width / 2, img.height / 2), fw::RGB(0, 255, 0));
    EXPECT_EQ(img.Pixel(0, 0), fw::RGB(192, 192, 192));
}

// The bezel is lit from the upper left: the shadow arc covers the bottom
// and the right of the outline, the highlight stays on the top and the left.
TEST_F(Controls, LampBezelIsShadedOnItsLowerRightHalf)
{
    CLedButton lamp(fw::RGB(0, 255, 0), fw::RGB(192, 192, 192));
    ASSERT_TRUE(lamp.SubclassDlgItem(601, dialog));
    const auto img = fw::testing::Grab(lamp);  // 100 x 39: square 30,0-69,39
    const fw::COLORREF ground = fw::RGB(192, 192, 192);
    const fw::COLORREF shadow = fw::GetPanelColor(fw::kButtonShadow);
    const fw::COLORREF light = fw::GetPanelColor(fw::kButtonHighlight);
    // If the system colours were equal, the four checks below could not tell a lit side from a
    // shaded one.
    ASSERT_NE(shadow, light);
    // The first pixel that is not ground, walking from a point outside
    // the circle towards its centre (49, 19).
    const auto outline = [&](int x, int y, int dx, int dy) {
        // Stopping at the centre keeps the walk inside the image when no outline is found. It then
        // returns the lamp's own colour.
        while (img.Pixel(x, y) == ground && !(x == 49 && y == 19))
            x += dx, y += dy;
        return img.Pixel(x, y);
    };
    EXPECT_EQ(outline(49, 0, 0, 1), light);     // top
    EXPECT_EQ(outline(25, 19, 1, 0), light);    // left
    EXPECT_EQ(outline(49, 38, 0, -1), shadow);  // bottom
    EXPECT_EQ(outline(74, 19, -1, 0), shadow);  // right
}

TEST_F(Controls, TextButtonFramesItsFaceAndCentresItsText)
{
    CTextButton button(kWhite, kBlack, kRed, kBlue);
    ASSERT_TRUE(button.SubclassDlgItem(601, dialog));
    button.m_strText = "12";
    RecordingCanvas canvas;
    canvas.SetTextExtent("12", {14, 13});
    button.DrawItem(fw::ODA_DRAWENTIRE, 0, {0, 0, 100, 39}, canvas);
    // The edges run one pixel inside the item and the face starts at 2, unlike the text field,
    // whose edges lie on its border. The text origin is x = 2 + (96 - 14) / 2 = 43 and y = 2 + (35
    // - 13) / 2 = 13.
    const std::vector<std::string> expected{
        "line 1,38-1,1 pen #ff0000/2",   "line 1,1-99,1 pen #ff0000/2", "line 99,1-99,38 pen #0000ff/2",
        "line 99,38-1,38 pen #0000ff/2", "fill 2,2-98,37 #ffffff",      "text '12' at 43,13 #000000 clip 2,2-98,37",
    };
    EXPECT_EQ(canvas.Ops(), expected);

    RecordingCanvas wide;
    button.m_strText = "a very long status text";
    // 200 by 50 exceeds the 96 by 35 face both ways, so the origin falls to 0,0. The clip stays at
    // the face, which keeps the text off the edges.
    wide.SetTextExtent(button.m_strText, {200, 50});
    button.DrawItem(fw::ODA_DRAWENTIRE, 0, {0, 0, 100, 39}, wide);
    EXPECT_EQ(wide.Ops().back(), "text 'a very long status text' at 0,0 #000000 clip 2,2-98,37");
}

TEST_F(Controls, TextButtonSetTextRefillsTheWholeFace)
{
    CTextButton button(kWhite, kBlack, kRed, kBlue);
    ASSERT_TRUE(button.SubclassDlgItem(601, dialog));
    fw::testing::Grab(button);
    // The wide text comes first, so any part of it that the narrow one fails to cover shows up as
    // dark pixels to the left of the centre.
    button.SetText("WWWWWWWWWW");
    button.SetText("1");
    const auto img = fw::testing::ControlImage(button);
    // The button has the focus: its dotted mark (3,3)-(97,36) is all that
    // may show besides the text.
    const Rect mark{3, 3, 97, 36};
    const auto onMark = [&](int x, int y) {
        // Right and bottom are exclusive, so the mark's last column is 96 and its last row 35.
        return x == mark.left || x == mark.right - 1 || y == mark.top || y == mark.bottom - 1;
    };
    // Without the focus no mark would be drawn, and the count of its dots below would fail for the
    // wrong reason.
    ASSERT_NE(button.GetItemState() & fw::ODS_FOCUS, 0u);
    int dark = 0;
    int markDots = 0;
    for (int y = 2; y < 37; ++y)
        for (int x = 2; x < 40; ++x) {  // left of where a centred "1" lands
            // On the mark only black dots are counted, because the gaps between them may have
            // another colour. Everywhere else a pixel that is not white is a leftover.
            if (onMark(x, y))
                markDots += img.Pixel(x, y) == kBlack;
            else
                dark += img.Pixel(x, y) != kWhite;
        }
    EXPECT_EQ(dark, 0);
    EXPECT_GT(markDots, 0);             // SetText keeps the focus mark
    EXPECT_EQ(img.Pixel(1, 10), kRed);  // the edges stay
}

TEST_F(Controls, TextButtonClickNotifiesAndDoubleClickIsForwardedOnce)
{
    CTextButton button(kWhite, kBlack, kRed, kBlue);
    ASSERT_TRUE(button.SubclassDlgItem(601, dialog));
    // One double click must reach the parent as one BN_CLICKED and one forwarded double click. The
    // forwarded one carries flags 0 and point (0, 0), not the position (50, 20) that was clicked.
    fw::testing::DoubleClick(button, {50, 20});
    EXPECT_EQ(dialog.clicks, 1);
    EXPECT_EQ(dialog.doubleClicks, 1);
    EXPECT_EQ(dialog.lastFlags, 0u);
    EXPECT_EQ(dialog.lastPoint, (fw::Point{0, 0}));
}

}  // namespace
