// Drawn controls on a screen of device pixel ratio 2 (this program runs
// with QT_SCALE_FACTOR=2): their images have the screen's pixels, a
// one-pixel line is two device pixels wide where it lies at ratio 1, text
// is drawn at the finer resolution, and the geometry stays logical.
#include <gtest/gtest.h>

#include <cstring>

#include "UiTestSupport.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/WinApp.h"
#include "ui/CRelayButton.h"
#include "ui/CTextDisplay.h"

namespace {

namespace t = fw::testing;

constexpr fw::COLORREF kWhite = fw::RGB(255, 255, 255);
constexpr fw::COLORREF kBlack = fw::RGB(0, 0, 0);
constexpr fw::COLORREF kRed = fw::RGB(255, 0, 0);
constexpr fw::COLORREF kBlue = fw::RGB(0, 0, 255);
constexpr fw::COLORREF kYellow = fw::RGB(255, 255, 0);

// 60 x 65, 112 x 39 and 100 x 21 logical pixels.
constexpr fw::ControlTemplate kControls[] = {
    {700, fw::ControlKind::OwnerDrawButton, 0, 0, 40, 40, "", 0},
    {701, fw::ControlKind::OwnerDrawButton, 0, 42, 75, 24, "", fw::WS_TABSTOP},
    {702, fw::ControlKind::Static, 0, 70, 67, 13, "", 0},
};
constexpr fw::DialogTemplate kDialog{920, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 80, 90, "", "", 8, kControls};

class RatioTwo : public testing::Test {
protected:
    void SetUp() override
    {
        t::EnsureApplication();
        frame = std::make_unique<TestFrame>();
        dialog.Create(*frame);
        t::ProcessEvents();
    }
    // Device pixel (x, y) of an image made at ratio 2.
    static fw::COLORREF At(const t::Image& img, int x, int y) { return img.Pixel(x, y); }

    RelayWorld world;
    std::unique_ptr<TestFrame> frame;
    fw::CDialog dialog{kDialog};
};

TEST_F(RatioTwo, ImageHasTheScreensPixelsAndLinesKeepTheirLogicalPixels)
{
    fw::CButton surface;
    ASSERT_TRUE(surface.SubclassDlgItem(700, dialog));
    surface.DrawNow([](fw::Canvas& c) {
        c.FillRect({0, 0, 60, 65}, kWhite);
        c.SelectPen({kBlack, 1});
        c.MoveTo({5, 2});
        c.LineTo({5, 20});  // covers logical column 5, rows 2-20
        c.MoveTo({10, 30});
        c.LineTo({30, 30});  // logical row 30, columns 10-30
        c.SelectPen({kRed, 2});
        c.MoveTo({40, 2});
        c.LineTo({40, 20});  // logical columns 39 and 40
        c.SelectPen({kBlack, 1});
        c.SelectBrush({kBlue});
        c.Ellipse({10, 40, 31, 61});  // outline on logical column 10 at its middle row
        c.FillRect({50, 50, 52, 52}, kRed);
    });
    const auto img = t::ControlImage(surface);
    ASSERT_EQ(img.width, 120);
    ASSERT_EQ(img.height, 130);

    // The one-pixel vertical line: device columns 10 and 11, nothing beside.
    for (int y = 4; y <= 41; ++y) {
        EXPECT_EQ(At(img, 9, y), kWhite) << y;
        EXPECT_EQ(At(img, 10, y), kBlack) << y;
        EXPECT_EQ(At(img, 11, y), kBlack) << y;
        EXPECT_EQ(At(img, 12, y), kWhite) << y;
    }
    EXPECT_EQ(At(img, 10, 3), kWhite);
    // The one-pixel horizontal line: device rows 60 and 61.
    for (int x = 20; x <= 61; ++x) {
        EXPECT_EQ(At(img, x, 59), kWhite) << x;
        EXPECT_EQ(At(img, x, 60), kBlack) << x;
        EXPECT_EQ(At(img, x, 61), kBlack) << x;
        EXPECT_EQ(At(img, x, 62), kWhite) << x;
    }
    // The two-pixel pen: logical 39-40, device 78-81.
    EXPECT_EQ(At(img, 77, 20), kWhite);
    for (int x = 78; x <= 81; ++x)
        EXPECT_EQ(At(img, x, 20), kRed) << x;
    EXPECT_EQ(At(img, 82, 20), kWhite);
    // The ellipse's outline two device pixels wide, then its fill.
    EXPECT_EQ(At(img, 19, 100), kWhite);
    EXPECT_EQ(At(img, 20, 100), kBlack);
    EXPECT_EQ(At(img, 21, 100), kBlack);
    EXPECT_EQ(At(img, 22, 100), kBlue);
    // A fill covers its logical pixels exactly.
    EXPECT_EQ(At(img, 99, 100), kWhite);
    EXPECT_EQ(At(img, 100, 100), kRed);
    EXPECT_EQ(At(img, 103, 103), kRed);
    EXPECT_EQ(At(img, 104, 104), kWhite);
}

// Two-colour edges one logical pixel wide are two device pixels wide.
TEST_F(RatioTwo, TextDisplayEdgesAreTwoDevicePixelsWide)
{
    CTextDisplay display(kWhite, kBlack, kRed, kBlue);
    ASSERT_TRUE(display.SubclassDlgItem(702, dialog));
    ASSERT_EQ(display.GetClientRect(), (fw::Rect{0, 0, 100, 21}));
    t::Grab(display);
    const auto img = t::ControlImage(display);
    ASSERT_EQ(img.width, 200);
    ASSERT_EQ(img.height, 42);
    EXPECT_EQ(At(img, 0, 20), kRed);
    EXPECT_EQ(At(img, 1, 20), kRed);
    EXPECT_EQ(At(img, 2, 20), kWhite);
    EXPECT_EQ(At(img, 197, 20), kWhite);
    EXPECT_EQ(At(img, 198, 20), kBlue);
    EXPECT_EQ(At(img, 199, 20), kBlue);
    EXPECT_EQ(At(img, 100, 1), kRed);
    EXPECT_EQ(At(img, 100, 2), kWhite);
    EXPECT_EQ(At(img, 100, 40), kBlue);
}

// The relay button's geometry is the logical one; its contacts are drawn
// at their logical pixels, its labels at the finer resolution.
TEST_F(RatioTwo, RelayButtonKeepsItsGeometryAndDrawsCrisply)
{
    CRelayButton button(0, world.context);
    ASSERT_TRUE(button.SubclassDlgItem(701, dialog));
    ASSERT_EQ(button.GetClientRect(), (fw::Rect{0, 0, 112, 39}));
    button.RedrawNow();
    const auto img = t::ControlImage(button);
    ASSERT_EQ(img.width, 224);
    ASSERT_EQ(img.height, 78);
    EXPECT_EQ(button.m_rcNc, (fw::Rect{96, 6, 107, 17}));
    EXPECT_EQ(button.m_rcNo, (fw::Rect{96, 21, 107, 32}));
    EXPECT_EQ(button.m_rcCom, (fw::Rect{2, 13, 13, 24}));
    // NC connected: its outline on logical column 96 at its middle row 11,
    // yellow inside; NO open and blue.
    EXPECT_EQ(At(img, 192, 22), kBlack);
    EXPECT_EQ(At(img, 193, 23), kBlack);
    EXPECT_EQ(At(img, 203, 23), kYellow);
    EXPECT_EQ(At(img, 203, 53), kBlue);
    // The sunken frame: the shadow edge covers logical columns 0 and 1.
    const fw::COLORREF shadow = fw::GetPanelColor(fw::kButtonShadow);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(img, x, 40), shadow) << x;

    // Labels are measured in logical pixels: the contacts lie where they
    // lie at ratio 1.
    button.SetLabels(Labels("Heater1", "Standby", "Running"));
    button.RedrawNow();
    EXPECT_EQ(button.m_rcCom, (fw::Rect{40, 13, 51, 24}));
    EXPECT_EQ(button.m_rcNc, (fw::Rect{59, 6, 70, 17}));
    const auto labelled = t::ControlImage(button);
    // Rendered at the device's resolution, not pixel-doubled: within the
    // labels some 2 x 2 device block is not of one colour.
    int mixed = 0;
    for (int y = 0; y + 1 < labelled.height; y += 2)
        for (int x = 0; x + 1 < 60; x += 2) {
            const fw::COLORREF c = labelled.Pixel(x + 4, y);
            if (labelled.Pixel(x + 5, y) != c || labelled.Pixel(x + 4, y + 1) != c || labelled.Pixel(x + 5, y + 1) != c)
                ++mixed;
        }
    EXPECT_GT(mixed, 0);
}

// The lamp's shadow arc lies on its bezel at this ratio too: every device
// pixel of an arc is one the outline of the ellipse in its box drew.
TEST_F(RatioTwo, ArcLiesOnTheOutlineOfItsEllipse)
{
    fw::CButton surface;
    ASSERT_TRUE(surface.SubclassDlgItem(700, dialog));
    const fw::Rect box{2, 2, 21, 21};
    const auto draw = [&](fw::COLORREF pen, bool arc) {
        surface.DrawNow([&](fw::Canvas& c) {
            c.FillRect({0, 0, 60, 65}, kWhite);
            c.SelectPen({pen, 1});
            c.SelectBrush({kWhite});
            if (arc)
                c.Arc(box, {box.left, box.bottom}, {box.right, box.top});
            else
                c.Ellipse(box);
        });
        return t::ControlImage(surface);
    };
    const auto outline = draw(kBlack, false);
    const auto arc = draw(kRed, true);
    int onArc = 0;
    for (int y = 0; y < arc.height; ++y)
        for (int x = 0; x < arc.width; ++x)
            if (arc.Pixel(x, y) == kRed) {
                ++onArc;
                EXPECT_EQ(outline.Pixel(x, y), kBlack) << x << "," << y;
            }
    EXPECT_GT(onArc, 2 * box.Width());
}

}  // namespace
