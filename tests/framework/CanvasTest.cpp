// The Qt canvas keeps the device context's pixel rules: rectangles and
// ellipses inside their boxes, right and bottom edges outside, clipped text.
#include <gtest/gtest.h>

#include "framework/Button.h"
#include "framework/Canvas.h"
#include "framework/Dialog.h"
#include "framework/FrameWnd.h"
#include "framework/TestDriver.h"
#include "framework/WindowStyles.h"

namespace {

namespace t = fw::testing;

constexpr fw::COLORREF kWhite = fw::RGB(255, 255, 255);
constexpr fw::COLORREF kRed = fw::RGB(255, 0, 0);
constexpr fw::COLORREF kBlack = fw::RGB(0, 0, 0);

// Sizes are in dialog units: with base units of 6 x 13, 40 x 40 becomes 40 * 6 / 4 = 60 by 40 * 13
// / 8 = 65 pixels, the area that Draw clears.
constexpr fw::ControlTemplate kOne[] = {{20, fw::ControlKind::OwnerDrawButton, 0, 0, 40, 40, "", 0}};
constexpr fw::DialogTemplate kDialog{802, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 50, 50, "", "", 8, kOne};

class Frame final : public fw::CFrameWnd {
public:
    Frame() { Create("frame", fw::WS_VISIBLE | fw::WS_CAPTION, {0, 0, 200, 200}, nullptr); }
    bool OnCommand(unsigned) override { return false; }
};

// Gives each test a real owner-drawn button inside a dialog and a frame, draws on it and reads its
// pixels back.
class Surface : public testing::Test {
protected:
    // The order matters: the application comes before any window, the dialog needs its frame, and
    // the button attaches to control 20 of the created dialog. Drawing waits until the dialog is
    // exposed.
    void SetUp() override
    {
        t::EnsureApplication();
        frame = std::make_unique<Frame>();
        dialog.Create(*frame);
        button.SubclassDlgItem(20, dialog);
        t::WaitExposed(dialog);
    }
    // Clears the button to white, runs the drawing and returns the resulting image. Since each
    // call starts from white, images of separate calls can be compared.
    t::Image Draw(const std::function<void(fw::Canvas&)>& draw)
    {
        button.DrawNow([&](fw::Canvas& c) {
            c.FillRect({0, 0, 60, 65}, kWhite);
            draw(c);
        });
        return t::ControlImage(button);
    }
    // A pointer, because the frame's constructor already creates its window and must wait for the
    // application. Members are destroyed in reverse order, so the button and the dialog go before
    // the frame.
    std::unique_ptr<Frame> frame;
    fw::CDialog dialog{kDialog};
    fw::CButton button;
};

// The box runs from 10 up to but not including 21, so the outline lies on pixels 10 and 20, and 21
// stays white.
TEST_F(Surface, EllipseStaysInsideItsBox)
{
    const auto img = Draw([](fw::Canvas& c) {
        c.SelectPen({kBlack, 1});
        c.SelectBrush({kRed});
        c.Ellipse({10, 10, 21, 21});
    });
    EXPECT_EQ(img.Pixel(15, 15), kRed);
    EXPECT_EQ(img.Pixel(10, 15), kBlack);
    EXPECT_EQ(img.Pixel(20, 15), kBlack);
    EXPECT_EQ(img.Pixel(21, 15), kWhite);
    EXPECT_EQ(img.Pixel(15, 21), kWhite);
}

// No pen is selected here, so the black outline also checks the pen a canvas starts with.
TEST_F(Surface, RectangleOutlineIsItsOuterPixels)
{
    const auto img = Draw([](fw::Canvas& c) {
        c.SelectBrush({kRed});
        c.Rectangle({5, 5, 15, 15});
    });
    EXPECT_EQ(img.Pixel(5, 5), kBlack);
    EXPECT_EQ(img.Pixel(14, 14), kBlack);
    EXPECT_EQ(img.Pixel(10, 10), kRed);
    EXPECT_EQ(img.Pixel(15, 15), kWhite);
}

// A pen of width 2 on y = 30 covers rows 29 and 30.
TEST_F(Surface, WidePenIsCentredOnItsLine)
{
    const auto img = Draw([](fw::Canvas& c) {
        c.SelectPen({kRed, 2});
        c.MoveTo({0, 30});
        c.LineTo({40, 30});
    });
    EXPECT_EQ(img.Pixel(20, 29), kRed);
    EXPECT_EQ(img.Pixel(20, 30), kRed);
    EXPECT_EQ(img.Pixel(20, 27), kWhite);
    EXPECT_EQ(img.Pixel(20, 32), kWhite);
}

// An arc lies on the outline of the ellipse in the same box: every pixel
// it draws is one the ellipse's outline drew, whatever the box.
TEST_F(Surface, ArcLiesOnTheOutlineOfItsEllipse)
{
    // Odd, even and unequal sizes: 19 x 19, 12 x 12, 40 x 39 and 11 x 11. Rounding of the centre
    // differs between them.
    const fw::Rect boxes[] = {{2, 2, 21, 21}, {5, 3, 17, 15}, {1, 1, 41, 40}, {10, 10, 21, 21}};
    for (const auto& box : boxes) {
        const auto outline = Draw([&](fw::Canvas& c) {
            c.SelectPen({kBlack, 1});
            // The filling is white like the background, so black pixels can come only from the
            // outline.
            c.SelectBrush({kWhite});
            c.Ellipse(box);
        });
        const auto arc = Draw([&](fw::Canvas& c) {
            c.SelectPen({kRed, 1});
            // Lower-left to upper-right through the bottom and the right.
            c.Arc(box, {box.left, box.bottom}, {box.right, box.top});
        });
        int onArc = 0;
        for (int y = 0; y < arc.height; ++y)
            for (int x = 0; x < arc.width; ++x)
                if (arc.Pixel(x, y) == kRed) {
                    ++onArc;
                    EXPECT_EQ(outline.Pixel(x, y), kBlack)
                        << "box " << box.left << "," << box.top << " at " << x << "," << y;
                }
        // Without a lower limit, an arc that drew nothing would pass the pixel check above.
        EXPECT_GT(onArc, box.Width());  // about half the outline
        const int midX = (box.left + box.right) / 2;
        // The bottom edge is outside the box, so the lowest row is bottom - 1: for the last box,
        // row 20 at column 15.
        EXPECT_EQ(arc.Pixel(midX, box.bottom - 1), kRed);  // the bottom
        EXPECT_EQ(arc.Pixel(midX, box.top), kWhite);       // not the top
    }
}

// Lines along an axis are filled, not stroked: the pixels are those Qt's
// pen strokes, for every width the controls use, both directions, the ends
// of a polyline and lines partly outside the surface.
TEST_F(Surface, FilledLinesCoverWhatTheStrokedPenCovers)
{
    const std::vector<std::vector<t::StrokedLine>> cases = {
        {{{5, 5}, {30, 5}, 1}, {{40, 50}, {40, 10}, 1}, {{8, 20}, {8, 21}, 1}},
        {{{5, 5}, {30, 5}, 2}, {{40, 50}, {40, 10}, 2}, {{0, 60}, {0, 0}, 2}, {{0, 0}, {60, 0}, 2}},
        {{{10, 10}, {40, 10}, 4}, {{20, 50}, {20, 12}, 4}, {{50, 30}, {50, 31}, 4}},
        {{{0, 65}, {0, 0}, 4}, {{0, 0}, {60, 0}, 4}, {{60, 0}, {60, 65}, 4}, {{60, 65}, {0, 65}, 4}},
        {{{8, 40}, {8, 12}, 4}, {{8, 12}, {50, 12}, 4}, {{8, 40}, {8, 12}, 2}, {{8, 12}, {50, 12}, 2}},
        {{{12, 20}, {45, 20}, 6}, {{30, 5}, {30, 60}, 8}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto drawn = Draw([&](fw::Canvas& c) {
            // Each segment is drawn by itself with its own MoveTo, so corners such as the one at
            // (8, 12) depend on how the line ends are filled.
            for (const auto& line : cases[i]) {
                c.SelectPen({kRed, line.width});
                c.MoveTo(line.from);
                c.LineTo(line.to);
            }
        });
        // The reference is stroked by Qt at the size of the drawn image, so both can be read with
        // the same coordinates.
        const auto stroked = t::StrokeWithQtPen({drawn.width, drawn.height}, kRed, cases[i]);
        ASSERT_EQ(drawn.width, stroked.width);
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x)
                ASSERT_EQ(drawn.Pixel(x, y), stroked.Pixel(x, y)) << "case " << i << " at " << x << "," << y;
    }
}

TEST_F(Surface, TextIsClippedAndMeasured)
{
    // Kept outside the drawing function, since the canvas that measures is available only within
    // it.
    fw::Size extent;
    const auto img = Draw([&](fw::Canvas& c) {
        extent = c.GetTextExtent("WWWW");
        // Eight letters are clipped to 10 pixels. Four already measure more than 20, so column 15
        // lies within the text but outside the clip.
        c.DrawText({0, 0}, "WWWWWWWW", kBlack, {0, 0, 10, 30});
    });
    EXPECT_GT(extent.cx, 20);
    EXPECT_GT(extent.cy, 8);
    // Column 5 must show some ink; otherwise text that was not drawn at all would also leave
    // column 15 white.
    bool inked = false;
    for (int y = 0; y < 20; ++y) {
        EXPECT_EQ(img.Pixel(15, y), kWhite) << "y " << y;
        inked = inked || img.Pixel(5, y) != kWhite;
    }
    EXPECT_TRUE(inked);
}

}  // namespace
