// The About box offscreen: its texts and layout in pixels, its icon, and
// how it ends; and the screenshots of the About box and the status panel.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "StatusTestSupport.h"
#include "framework/Bitmap.h"
#include "framework/UserInterface.h"
#include "framework/WinApp.h"
#include "framework/WindowIcon.h"
#include "res/ProgramIcon.h"
#include "res/StatusPanelTemplate.h"
#include "ui/CAboutDlg.h"

namespace {

class AboutBox : public testing::Test {
protected:
    void SetUp() override { fw::testing::EnsureApplication(); }
    TestFrame frame;
};

// The columns of one pixel row band that are not the dialog ground.
struct Ink {
    int left = -1;
    int right = -1;
};

Ink InkIn(const fw::testing::Image& shot, const fw::Rect& r, fw::COLORREF ground)
{
    Ink ink;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (shot.Pixel(x, y) != ground) {
                if (ink.left < 0 || x < ink.left)
                    ink.left = x;
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

TEST_F(AboutBox, TextsAndLayoutInPixels)
{
    CAboutDlg about(frame);
    ASSERT_TRUE(about.Create(frame));  // the modal box's template and set-up, left open to look at
    about.ShowWindow(true);
    fw::testing::ProcessEvents();

    EXPECT_EQ(std::string(about.Template().caption), "About cvr7316 Sfp");
    EXPECT_EQ(about.GetClientRect(), (fw::Rect{0, 0, 348, 149}));  // 232 x 92 dialog units

    struct Line {
        const char* text;
        fw::Rect rect;
    };
    const Line lines[] = {
        {"cvr7316 soft front panel", {48, 6, 288, 19}},
        {"Copyright (c) 2026 cvs7316 developers", {48, 26, 288, 39}},
        {"VERSION: A.02.02", {6, 58, 342, 71}},
        {"VXI Plug & Play Driver revision required: A.02.02 or greater", {6, 84, 342, 97}},
        {"CV R7316 firmware revision required: A.08.00 or greater", {6, 104, 342, 117}},
        {"VISA version required: 1.0 or greater", {6, 123, 342, 136}},
    };
    const fw::testing::Image shot = fw::testing::Grab(about);
    const fw::COLORREF ground = shot.Pixel(1, 1);
    ASSERT_EQ(about.m_pTexts.size(), std::size(lines));
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].text);
        ASSERT_TRUE(about.m_pTexts[i] && about.m_pTexts[i]->IsWindow());
        EXPECT_EQ(about.m_pTexts[i]->GetWindowText(), lines[i].text);
        EXPECT_EQ(about.m_pTexts[i]->GetWindowRect(), lines[i].rect);
        // Centred: as much ground left of the text as right of it.
        const Ink ink = InkIn(shot, lines[i].rect, ground);
        ASSERT_GE(ink.left, 0) << "no text drawn";
        EXPECT_NEAR(ink.left - lines[i].rect.left, lines[i].rect.right - 1 - ink.right, 2);
    }

    fw::CWnd* ok = about.GetDlgItem(fw::IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetWindowRect(), (fw::Rect{294, 6, 342, 28}));
    EXPECT_EQ(about.GetDlgItemText(fw::IDOK), "OK");

    // The icon at its own 32 x 32, not cut to the template's 27 x 32 pixels.
    ASSERT_TRUE(about.m_pIcon && about.m_pIcon->IsWindow());
    EXPECT_EQ(about.m_pIcon->GetWindowRect(), (fw::Rect{6, 6, 38, 38}));
    EXPECT_EQ(shot.Pixel(6 + 27, 6 + 16), fw::RGB(0, 128, 128)) << "card face";
    EXPECT_EQ(shot.Pixel(6 + 30, 6 + 16), fw::RGB(0, 64, 64)) << "card edge, right of 27 pixels";

    fw::testing::Grab(about).SavePng(std::string(CVS_STATUS_SHOT_DIR) + "/about-box.png");
}

struct EndCase {
    const char* name;
    std::function<void(CAboutDlg&)> end;
    int result;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class AboutBoxEnds : public testing::TestWithParam<EndCase> {
protected:
    void SetUp() override { fw::testing::EnsureApplication(); }
    TestFrame frame;
};

TEST_P(AboutBoxEnds, ModalUntilEnded)
{
    CAboutDlg about(frame);
    ModalDriver driver(frame);
    driver.RunInModalLoop([&] {
        EXPECT_TRUE(about.IsModal());
        GetParam().end(about);
    });
    EXPECT_EQ(about.DoModal(), GetParam().result);
    EXPECT_TRUE(driver.Ran());
    EXPECT_FALSE(about.IsWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AboutBoxEnds,
    testing::Values(
        EndCase{"OkButton",
                [](CAboutDlg& box) {
                    fw::CWnd* ok = box.GetDlgItem(fw::IDOK);
                    fw::testing::Click(*ok, Centre(*ok));
                },
                fw::IDOK},
        EndCase{"Enter", [](CAboutDlg& box) { fw::testing::PressKey(box, fw::testing::Key::Enter); }, fw::IDOK},
        EndCase{"Escape", [](CAboutDlg& box) { fw::testing::PressKey(box, fw::testing::Key::Escape); }, fw::IDCANCEL},
        EndCase{"CloseBox", [](CAboutDlg& box) { box.Widget()->close(); }, fw::IDCANCEL}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(ProgramIcon, IsCompiledInAndGoesOnAWindow)
{
    fw::testing::EnsureApplication();
    EXPECT_EQ(fw::Bitmap::Load(res::IDI_PROGRAM).GetSize(), (fw::Size{32, 32}));
    TestFrame frame;
    EXPECT_TRUE(fw::SetWindowIcon(frame, res::IDI_PROGRAM));
    EXPECT_FALSE(fw::SetWindowIcon(frame, 9999));
}

TEST(StatusPanelShot, AfterReadingTheCard)
{
    fw::testing::EnsureApplication();
    StatusWorld world;
    world.instr.errors = {{-113, "Undefined header"}};
    world.instr.statusByte = 64;
    world.panel.ShowPanel();
    CStatDlg& dialog = *world.Window();
    fw::testing::ProcessEvents();
    fw::CWnd* read = dialog.GetDlgItem(res::IDC_READ_ERROR_QUEUE);
    fw::testing::Click(*read, Centre(*read));
    fw::testing::Click(*dialog.m_pStatusByte, Centre(*dialog.m_pStatusByte));
    fw::testing::ProcessEvents();
    ASSERT_EQ(dialog.m_pStatusByte->m_strText, "64");
    EXPECT_TRUE(fw::testing::Grab(world.frame).SavePng(std::string(CVS_STATUS_SHOT_DIR) + "/status-panel.png"));
}

}  // namespace

namespace {

// What a screen reader finds in the two dialogs: every control named.
TEST_F(AboutBox, EveryControlHasAnAccessibleName)
{
    CAboutDlg about(frame);
    ASSERT_TRUE(about.Create(frame));
    EXPECT_EQ(fw::testing::Accessible(*about.m_pIcon).name, "Program icon");
    EXPECT_EQ(fw::testing::Accessible(*about.m_pTexts[0]).name, "cvr7316 soft front panel");
    for (const auto& text : about.m_pTexts)
        EXPECT_FALSE(fw::testing::Accessible(*text).name.empty());
    EXPECT_EQ(fw::testing::Accessible(*about.GetDlgItem(fw::IDOK)).name, "OK");
    about.DestroyWindow();
}

}  // namespace
