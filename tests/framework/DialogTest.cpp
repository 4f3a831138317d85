// Dialogs from templates: pixel geometry from dialog units, controls by id,
// the messages owner-drawn buttons and scroll bars send, and the keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QWidget>

#include "framework/Bitmap.h"
#include "framework/Button.h"
#include "framework/Canvas.h"
#include "framework/ComboBox.h"
#include "framework/Dialog.h"
#include "framework/DialogUnits.h"
#include "framework/FrameWnd.h"
#include "framework/ScrollBar.h"
#include "framework/Static.h"
#include "framework/TestDriver.h"
#include "framework/UserInterface.h"
#include "framework/WindowStyles.h"

namespace {

using fw::Point;
using fw::Rect;
namespace t = fw::testing;

// Drives dialogs with simulated mouse and key input and compares what the framework sent them with
// exact expected lists. RecordingDialog and its RecordingButton append to one shared log, so the
// order of drawings and commands between the two is checked as well, while scroll codes go to a
// list of their own. The Dialogs fixture holds a frame and a child dialog; tests of the child call
// OpenChild first, which creates the window and empties the log, and then act on it. Modal tests
// build their own dialogs, which end themselves during initialisation so that DoModal returns.
struct DluCase {
    int x, y, cx, cy;
    Rect pixels;
};

class DluConversion : public testing::TestWithParam<DluCase> {};

TEST_P(DluConversion, UsesBaseUnitsSixByThirteen)
{
    const auto& c = GetParam();
    EXPECT_EQ(fw::DluToPixels(c.x, c.y, c.cx, c.cy), c.pixels);
}

// Horizontal units scale by 6/4 and vertical ones by 13/8, rounded down. Origin and size are
// converted separately and then added: for x 11 and width 75 the left is 16 (from 16.5) and the
// width 112 (from 112.5), so the right edge is 128. Converting 11 + 75 = 86 in one go would give
// 129.
INSTANTIATE_TEST_SUITE_P(Rects, DluConversion,
                         testing::Values(DluCase{0, 0, 75, 24, {0, 0, 112, 39}},
                                         DluCase{11, 52, 75, 24, {16, 84, 128, 123}},  // same size wherever it sits
                                         DluCase{91, 130, 75, 24, {136, 211, 248, 250}},
                                         DluCase{0, 0, 177, 173, {0, 0, 265, 281}},
                                         DluCase{143, 35, 16, 12, {214, 56, 238, 75}}));

constexpr int kButton = 10;
constexpr int kPlainButton = 11;
constexpr int kBar = 12;
constexpr int kCombo = 13;
constexpr int kPicture = 14;

// The order matters: the picture is no tab stop, so the button is the first control that can take
// the focus, and the drawing states expected in the tests include that focus. Putting another tab
// stop ahead of it would change them.
constexpr fw::ControlTemplate kControls[] = {
    {kPicture, fw::ControlKind::Static, 0, 0, 20, 16, "", 0},
    {kButton, fw::ControlKind::OwnerDrawButton, 0, 20, 75, 24, "", fw::WS_TABSTOP},
    {kPlainButton, fw::ControlKind::OwnerDrawButton, 80, 20, 20, 10, "", 0},
    {kBar, fw::ControlKind::HScrollBar, 0, 50, 155, 8, "", 0},
    {kCombo, fw::ControlKind::DropDownList, 0, 62, 100, 60, "", fw::WS_TABSTOP},
    {fw::IDOK, fw::ControlKind::PushButton, 110, 62, 40, 14, "OK", fw::WS_TABSTOP | fw::BS_DEFPUSHBUTTON},
    {fw::IDC_STATIC, fw::ControlKind::Text, 110, 0, 40, 8, "A && B", 0},
};
constexpr fw::DialogTemplate kChild{800, fw::WS_CHILD | fw::WS_VISIBLE, 4, 8, 160, 90, "", "", 8, kControls};
// Position 0, 0 counts as none given, so this popup opens centred on its owner.
constexpr fw::DialogTemplate kPopup{801, fw::WS_CAPTION | fw::WS_VISIBLE, 0, 0, 160, 90, "Pick one", "", 8, kControls};

class Frame final : public fw::CFrameWnd {
public:
    Frame()
    {
        Create("frame", fw::WS_VISIBLE | fw::WS_CAPTION, {0, 0, 400, 300}, nullptr);
        t::WaitExposed(*this);
    }
    bool OnCommand(unsigned) override { return false; }
};

// Writes down every message the framework hands the dialog and its button.
class RecordingButton final : public fw::CButton {
public:
    // Writes through log without a null check, so the pointer must be set before the first
    // drawing. Filling the whole rectangle with one colour lets a test tell this drawing from a
    // later partial one by its pixels.
    void DrawItem(int action, unsigned state, const Rect& rect, fw::Canvas& canvas) override
    {
        log->push_back("draw " + std::to_string(action) + " " + std::to_string(state));
        canvas.FillRect(rect, whole_colour);
    }
    std::vector<std::string>* log = nullptr;
    fw::COLORREF whole_colour = fw::RGB(0, 0, 255);
};

class RecordingDialog final : public fw::CDialog {
public:
    explicit RecordingDialog(const fw::DialogTemplate& t) : fw::CDialog(t) {}
    // The log is connected before the button takes over its control, because from then on drawings
    // can reach DrawItem. With endAtInit set the dialog ends before any input arrives, so a modal
    // run needs no user.
    bool OnInitDialog() override
    {
        log.push_back("init");
        button.log = &log;
        button.SubclassDlgItem(kButton, *this);
        if (endAtInit)
            EndDialog(77);
        return true;
    }
    bool OnCommand(int id, int code) override
    {
        log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
        // The base class still gets the command, so recording does not replace its default
        // handling of OK and Cancel.
        return fw::CDialog::OnCommand(id, code);
    }
    void OnHScroll(unsigned code, unsigned pos, fw::CScrollBar* bar) override
    {
        // Packs a thumb code and its position into one number: SB_THUMBTRACK (5) at position 4
        // becomes 504, SB_THUMBPOSITION (4) becomes 404. Other codes are stored bare and stay far
        // below these, so the two forms cannot be confused.
        scrolls.push_back(code == fw::SB_THUMBTRACK || code == fw::SB_THUMBPOSITION ? code * 100 + pos : code);
        // The owner has to move the bar, as the bar does not move itself. Tracking leaves the
        // position alone until SB_THUMBPOSITION delivers the final one, and SB_ENDSCROLL lies
        // above SB_RIGHT, so it moves nothing.
        if (code <= fw::SB_RIGHT && code != fw::SB_THUMBTRACK && bar)
            bar->SetScrollPos(code == fw::SB_LINELEFT || code == fw::SB_PAGELEFT ? bar->GetScrollPos() - 1
                              : code == fw::SB_THUMBPOSITION                     ? int(pos)
                                                                                 : bar->GetScrollPos() + 1);
    }
    std::vector<std::string> log;
    std::vector<unsigned> scrolls;
    RecordingButton button;
    bool endAtInit = false;
};

class Dialogs : public testing::Test {
protected:
    // The frame is held by pointer because fixture members are constructed before SetUp runs, and
    // a window needs the application to exist first.
    void SetUp() override
    {
        t::EnsureApplication();
        frame = std::make_unique<Frame>();
    }
    // Pending events are processed before the log is cleared, so that the initial drawings and the
    // "init" entry do not show up in a test's expected list. The check is an EXPECT because a
    // fatal gtest assertion cannot be used in a function that returns a value.
    RecordingDialog& OpenChild()
    {
        EXPECT_TRUE(dialog.Create(*frame));
        t::ProcessEvents();
        dialog.log.clear();
        return dialog;
    }
    std::unique_ptr<Frame> frame;
    // Declared after the frame, so it is destroyed before the frame that is its parent.
    RecordingDialog dialog{kChild};
};

TEST_F(Dialogs, ChildSitsInTheFrameWithItsControlsInPixels)
{
    OpenChild();
    // The template's 4, 8, 160, 90 become left 6, top 13, width 240 and height 146 (from 146.25),
    // hence right 246 and bottom 159. Like the button's rectangle below, it is relative to the
    // parent.
    EXPECT_EQ(dialog.GetWindowRect(), (Rect{6, 13, 246, 159}));
    ASSERT_NE(dialog.GetDlgItem(kButton), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(kButton), &dialog.button);
    EXPECT_EQ(dialog.button.GetWindowRect(), (Rect{0, 32, 112, 71}));
    EXPECT_EQ(dialog.button.GetDlgCtrlID(), kButton);
    EXPECT_EQ(dialog.GetDlgItem(999), nullptr);
    EXPECT_NE(dynamic_cast<fw::CScrollBar*>(dialog.GetDlgItem(kBar)), nullptr);
    EXPECT_NE(dynamic_cast<fw::CComboBox*>(dialog.GetDlgItem(kCombo)), nullptr);
    EXPECT_EQ(dialog.GetDlgItemText(fw::IDOK), "OK");
    // A control already taken cannot be taken again.
    fw::CButton second;
    EXPECT_FALSE(second.SubclassDlgItem(kButton, dialog));
}

TEST_F(Dialogs, PressDrawsSelectedAndFocusedReleaseDrawsAndClicks)
{
    OpenChild();  // the first tab stop, the button, has the focus already
    t::MousePress(dialog.button, {10, 10});
    t::MouseRelease(dialog.button, {10, 10});
    // State 17 is selected (1) plus focus (16); on release only the focus bit remains. The click
    // is sent after the button has been drawn released.
    const std::vector<std::string> expected{"draw 2 17", "draw 2 16", "command 10 0"};
    EXPECT_EQ(dialog.log, expected);
}

TEST_F(Dialogs, ReleaseOutsideTheButtonDoesNotClick)
{
    OpenChild();
    t::MousePress(dialog.button, {10, 10});
    // The button is 112 x 39 pixels, so x = 300 is well outside it. It is still drawn unselected
    // again, but no command follows.
    t::MouseMove(dialog.button, {300, 10});
    t::MouseRelease(dialog.button, {300, 10});
    const std::vector<std::string> expected{"draw 2 17", "draw 2 16"};
    EXPECT_EQ(dialog.log, expected);
}

TEST_F(Dialogs, DoubleClickIsNotASecondPress)
{
    OpenChild();
    t::DoubleClick(dialog.button, {10, 10});
    // The second press adds no selected drawing and no second click, just a notification with code
    // 5, the double-click code.
    const std::vector<std::string> expected{"draw 2 17", "draw 2 16", "command 10 0", "command 10 5"};
    EXPECT_EQ(dialog.log, expected);
}

TEST_F(Dialogs, PartialDrawingComposesOverTheLastWholeDrawing)
{
    OpenChild();
    t::Grab(dialog.button);  // a whole drawing in blue
    dialog.button.DrawNow([](fw::Canvas& c) { c.FillRect({0, 0, 10, 10}, fw::RGB(255, 0, 0)); });
    const auto img = t::ControlImage(dialog.button);
    EXPECT_EQ(img.Pixel(9, 9), fw::RGB(255, 0, 0));
    EXPECT_EQ(img.Pixel(10, 10), fw::RGB(0, 0, 255));  // right and bottom edges stay outside
    EXPECT_EQ(img.Pixel(100, 30), fw::RGB(0, 0, 255));
}

TEST_F(Dialogs, EscapeAndEnterBecomeCancelAndOkAndHideAModelessDialog)
{
    OpenChild();
    t::PressKey(dialog, t::Key::Escape);
    EXPECT_EQ(dialog.log, std::vector<std::string>{"command 2 0"});
    EXPECT_FALSE(dialog.Widget()->isVisible());
}

TEST_F(Dialogs, EnterPressesTheDefaultPushButton)
{
    OpenChild();
    t::PressKey(dialog.button, t::Key::Enter);  // unhandled by the owner-drawn button
    // The focused button passes Enter on, and the dialog turns it into the command of its default
    // button, IDOK (1).
    EXPECT_EQ(dialog.log, std::vector<std::string>{"command 1 0"});
}

TEST_F(Dialogs, ModalDialogHasItsCaptionAndReturnsTheResult)
{
    RecordingDialog modal(kPopup);
    // Without this nothing would end the dialog, and DoModal would not return.
    modal.endAtInit = true;
    EXPECT_EQ(modal.DoModal(frame.get()), 77);
    EXPECT_FALSE(modal.IsWindow());
    EXPECT_EQ(modal.log.front(), "init");
}

// Where a modal popup opens: at its template position relative to the
// owner's client area, or centred on the owner when the template gives none.
class PlacedDialog final : public fw::CDialog {
public:
    explicit PlacedDialog(const fw::DialogTemplate& t) : fw::CDialog(t) {}
    // Records the geometry at initialisation, which works because the dialog has been placed by
    // then, and ends at once.
    bool OnInitDialog() override
    {
        opened = Widget()->geometry();
        EndDialog(fw::IDOK);
        return true;
    }
    QRect opened;
};

constexpr fw::DialogTemplate kPlacedPopup{802, fw::WS_CAPTION, 34, 22, 160, 90, "Placed", "", 8, kControls};

TEST_F(Dialogs, ModalPopupOpensAtItsTemplatePosition)
{
    PlacedDialog placed(kPlacedPopup);
    placed.DoModal(frame.get());
    const Rect px = fw::DluToPixels(34, 22, 160, 90);
    // 34, 22 units are 51, 35 pixels (from 35.75), counted from the client area's corner and not
    // from the frame's outer edge.
    EXPECT_EQ(placed.opened.topLeft(), frame->ClientParent()->mapToGlobal(QPoint(px.left, px.top)));
}

TEST_F(Dialogs, ModalPopupWithoutPositionIsCentredOnItsOwner)
{
    PlacedDialog centred(kPopup);
    centred.DoModal(frame.get());
    const QPoint centre = frame->Widget()->geometry().center();
    // One pixel of slack absorbs the rounding when an even width or height is halved.
    EXPECT_LE(std::abs(centred.opened.center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(centred.opened.center().y() - centre.y()), 1);
}

TEST_F(Dialogs, ComboBoxListsAndSelects)
{
    OpenChild();
    auto* combo = dynamic_cast<fw::CComboBox*>(dialog.GetDlgItem(kCombo));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->AddString("GPIB0::9::INSTR"), 0);
    EXPECT_EQ(combo->AddString("VXI0::24::INSTR"), 1);
    EXPECT_EQ(combo->GetCurSel(), fw::CB_ERR);
    EXPECT_EQ(combo->SetCurSel(1), 1);
    EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "VXI0::24::INSTR");
    // An index past the end fails and also clears the selection made before, as the next line
    // shows.
    EXPECT_EQ(combo->SetCurSel(5), fw::CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), fw::CB_ERR);
}

struct ScrollCase {
    const char* name;
    enum Input { LeftArrow, RightTrough, ThumbDrag, KeyRight, KeyHome } input;
    std::vector<unsigned> codes;  // thumb codes as code * 100 + position
};

// Dialogs already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScrollBarCodes : public Dialogs, public testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBarCodes, EveryActionEndsWithEndScroll)
{
    OpenChild();
    auto* bar = dynamic_cast<fw::CScrollBar*>(dialog.GetDlgItem(kBar));
    ASSERT_NE(bar, nullptr);
    // The range comes first because SetScrollPos clamps to it.
    bar->SetScrollRange(0, 7);
    bar->SetScrollPos(3);
    const Rect r = bar->GetClientRect();
    switch (GetParam().input) {
    case ScrollCase::LeftArrow:
        t::Click(*bar, {2, r.Height() / 2});
        break;
    case ScrollCase::RightTrough:
        // The arrows are taken as squares as wide as the bar is high. With a 232 x 13 bar this is
        // x = 215, four pixels short of the right arrow at 219 and right of the thumb.
        t::Click(*bar, {r.Width() - r.Height() - 4, r.Height() / 2});
        break;
    case ScrollCase::ThumbDrag: {
        // The thumb of position 3 of 0-7 sits a little left of the middle.
        const int usable = r.Width() - 2 * r.Height();
        // Eight positions share the 206 pixels between the arrows. The thumb of position 3 starts
        // at 13 + 77 = 90 and is gripped at 94; moving 27 pixels, a little over one position, to
        // 121 lands on position 4.
        int x = r.Height() + usable * 3 / 8 + 4;
        t::MousePress(*bar, {x, r.Height() / 2});
        x += usable / 8 + 2;
        t::MouseMove(*bar, {x, r.Height() / 2});
        t::MouseRelease(*bar, {x, r.Height() / 2});
        break;
    }
    case ScrollCase::KeyRight:
        t::PressKey(*bar, t::Key::Right);
        break;
    case ScrollCase::KeyHome:
        t::PressKey(*bar, t::Key::Home);
        break;
    }
    EXPECT_EQ(dialog.scrolls, GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ScrollBarCodes,
    testing::Values(ScrollCase{"LeftArrow", ScrollCase::LeftArrow, {fw::SB_LINELEFT, fw::SB_ENDSCROLL}},
                    ScrollCase{"RightTrough", ScrollCase::RightTrough, {fw::SB_PAGERIGHT, fw::SB_ENDSCROLL}},
                    ScrollCase{"ThumbDrag", ScrollCase::ThumbDrag, {504, 404, fw::SB_ENDSCROLL}},
                    ScrollCase{"KeyRight", ScrollCase::KeyRight, {fw::SB_LINERIGHT, fw::SB_ENDSCROLL}},
                    ScrollCase{"KeyHome", ScrollCase::KeyHome, {fw::SB_LEFT, fw::SB_ENDSCROLL}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, ScrollBarDoesNotMoveItselfAndKeepsItsRange)
{
    OpenChild();
    auto* bar = dynamic_cast<fw::CScrollBar*>(dialog.GetDlgItem(kBar));
    bar->SetScrollRange(0, 7);
    // SetScrollPos returns the previous position, 0, while the 9 asked for is clamped to the
    // maximum, 7.
    EXPECT_EQ(bar->SetScrollPos(9), 0);
    EXPECT_EQ(bar->GetScrollPos(), 7);
    EXPECT_TRUE(dialog.scrolls.empty());  // setting the position is no scroll action
}

TEST(Bitmaps, LoadFromTheCompiledInResources)
{
    t::EnsureApplication();
    EXPECT_EQ(fw::Bitmap::Load(104).GetSize(), (fw::Size{103, 24}));
    EXPECT_EQ(fw::Bitmap::Load(105).GetSize(), (fw::Size{77, 41}));
    // An id with no bitmap behind it gives a null bitmap.
    EXPECT_TRUE(fw::Bitmap::Load(3).IsNull());
}

// A window's PostNcDestroy runs after those of its child windows: the main
// window's teardown frees what its panels still show only once they are gone.
class TeardownFrame final : public fw::CFrameWnd {
public:
    explicit TeardownFrame(std::vector<std::string>& log) : m_log(log)
    {
        Create("frame", fw::WS_VISIBLE | fw::WS_CAPTION, {0, 0, 400, 300}, nullptr);
    }
    bool OnCommand(unsigned) override { return false; }
    void PostNcDestroy() override { m_log.push_back("frame"); }

private:
    std::vector<std::string>& m_log;
};

// Runs with the button control either attached to a CButton member or left to the framework, since
// the order of destruction must be the same both ways.
class TeardownDialog final : public fw::CDialog {
public:
    TeardownDialog(std::vector<std::string>& log, bool buttonOwned)
        : fw::CDialog(kChild), m_log(log), m_owned(buttonOwned)
    {
    }
    bool OnInitDialog() override
    {
        if (m_owned)
            m_button.SubclassDlgItem(kButton, *this);
        return true;
    }
    void PostNcDestroy() override { m_log.push_back("dialog"); }

private:
    std::vector<std::string>& m_log;
    bool m_owned;
    fw::CButton m_button;
};

class Teardown : public testing::TestWithParam<bool> {};

TEST_P(Teardown, ChildWindowsGoFirst)
{
    t::EnsureApplication();
    // Declared before both windows, which keep references to it and write to it while being
    // destroyed.
    std::vector<std::string> log;
    TeardownFrame frame(log);
    TeardownDialog dialog(log, GetParam());
    ASSERT_TRUE(dialog.Create(frame));
    t::ProcessEvents();
    frame.DestroyWindow();
    // Only the frame was destroyed explicitly; the exact list shows that the dialog went with it,
    // earlier, and that each was reported once.
    EXPECT_EQ(log, (std::vector<std::string>{"dialog", "frame"}));
    EXPECT_FALSE(frame.IsWindow());
    EXPECT_FALSE(dialog.IsWindow());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutControlObjects, Teardown, testing::Bool());

}  // namespace
