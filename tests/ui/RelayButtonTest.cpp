// The relay button: what it draws for each request, how it looks on the
// screen, and what a release on it does to the card and the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "UiTestSupport.h"
#include "framework/Dialog.h"
#include "framework/RecordingCanvas.h"
#include "framework/WinApp.h"
#include "ui/CRelayButton.h"

namespace {

using fw::RecordingCanvas;

std::string Col(fw::COLORREF c)
{
    return RecordingCanvas::ColorText(c);
}

constexpr fw::ControlTemplate kButtonOnly[] = {
    {500, fw::ControlKind::OwnerDrawButton, 0, 0, 75, 24, "", fw::WS_TABSTOP},
};
constexpr fw::DialogTemplate kButtonDialog{900, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 80, 30, "", "", 8, kButtonOnly};

class HostDialog final : public fw::CDialog {
public:
    HostDialog() : fw::CDialog(kButtonDialog) {}
};

class RelayButtonDrawing : public testing::Test {
protected:
    void SetUp() override { fw::testing::EnsureApplication(); }
    RelayWorld world;
    CRelayButton button{0, world.context};
    RecordingCanvas canvas;
    const std::string shadow = "pen " + Col(fw::GetPanelColor(fw::kButtonShadow)) + "/4";
    const std::string highlight = "pen " + Col(fw::GetPanelColor(fw::kButtonHighlight)) + "/4";
};

TEST_F(RelayButtonDrawing, WholeDrawPaintsFrameContactsAndArmInOrder)
{
    button.DrawItem(fw::ODA_DRAWENTIRE, 0, {0, 0, 112, 39}, canvas);
    const std::vector<std::string> expected{
        "rectangle 0,0-112,39 pen #000000/1 brush #c0c0c0",
        "line 0,39-0,0 " + shadow,
        "line 0,0-112,0 " + shadow,
        "line 112,0-112,39 " + highlight,
        "line 112,39-0,39 " + highlight,
        "ellipse 96,21-107,32 pen #000000/1 brush #0000ff",  // NO, not connected
        "line 7,18-7,10 " + highlight,
        "line 7,10-95,10 " + highlight,
        "line 9,20-9,12 " + shadow,
        "line 9,12-97,12 " + shadow,
        "line 8,19-8,11 pen #000000/4",
        "line 8,11-96,11 pen #000000/4",
        "line 8,19-8,11 pen #ffff00/2",
        "line 8,11-96,11 pen #ffff00/2",
        "ellipse 96,6-107,17 pen #000000/1 brush #ffff00",  // NC, connected
        "ellipse 2,13-13,24 pen #000000/1 brush #ffff00",   // common
    };
    EXPECT_EQ(canvas.Ops(), expected);
    EXPECT_EQ(button.m_rcNo, (fw::Rect{96, 21, 107, 32}));
    EXPECT_DOUBLE_EQ(button.m_dRadius, 5.25);
}

TEST_F(RelayButtonDrawing, WholeDrawPlacesLabelsBesideTheirContacts)
{
    canvas.SetTextExtent("Com  12", {34, 13});
    canvas.SetTextExtent("NC", {14, 13});
    canvas.SetTextExtent("NO", {15, 13});
    button.SetLabels(Labels("Com  12", "NC", "NO"));
    button.SetRelayState(1);
    button.DrawItem(fw::ODA_DRAWENTIRE, 0, {0, 0, 112, 39}, canvas);
    std::vector<std::string> texts;
    for (const auto& op : canvas.Ops())
        if (op.rfind("text", 0) == 0 || op.rfind("ellipse", 0) == 0)
            texts.push_back(op);
    const std::vector<std::string> expected{
        "text 'Com  12' at 2,13 #000000 clip 0,0-112,39",
        "ellipse 81,6-92,17 pen #000000/1 brush #0000ff",  // NC, not connected
        "text 'NC' at 94,5 #000000 clip 0,0-112,39",       "text 'NO' at 94,21 #000000 clip 0,0-112,39",
        "ellipse 81,21-92,32 pen #000000/1 brush #ffff00", "ellipse 38,13-49,24 pen #000000/1 brush #ffff00",
    };
    EXPECT_EQ(texts, expected);
}

TEST_F(RelayButtonDrawing, PressDrawsNothing)
{
    button.DrawItem(fw::ODA_SELECT, fw::ODS_SELECTED | fw::ODS_FOCUS, {0, 0, 112, 39}, canvas);
    EXPECT_TRUE(canvas.Ops().empty());
}

// Gaining the focus draws the whole button and the dotted mark inside its
// frame; losing it draws the whole button again, without the mark.
TEST_F(RelayButtonDrawing, FocusChangeRedrawsWholeWithTheMarkWhileFocused)
{
    RecordingCanvas whole;
    button.DrawItem(fw::ODA_DRAWENTIRE, 0, {0, 0, 112, 39}, whole);
    button.DrawItem(fw::ODA_FOCUS, fw::ODS_FOCUS, {0, 0, 112, 39}, canvas);
    auto expected = whole.Ops();
    expected.push_back("focus 2,2-110,37");
    EXPECT_EQ(canvas.Ops(), expected);
    canvas.Clear();
    button.DrawItem(fw::ODA_FOCUS, 0, {0, 0, 112, 39}, canvas);
    EXPECT_EQ(canvas.Ops(), whole.Ops());
}

TEST_F(RelayButtonDrawing, ReleaseWhileFocusedRedrawsTheMarkLast)
{
    button.DrawItem(fw::ODA_SELECT, fw::ODS_FOCUS, {0, 0, 112, 39}, canvas);
    ASSERT_FALSE(canvas.Ops().empty());
    EXPECT_EQ(canvas.Ops().back(), "focus 2,2-110,37");
    EXPECT_EQ(canvas.Ops().front().rfind("fill ", 0), 0u) << canvas.Ops().front();
}

TEST_F(RelayButtonDrawing, ReleaseRedrawsOnlyTheMiddleZone)
{
    button.SetLabels(Labels("Com  3", "NC", "NO"));
    button.DrawItem(fw::ODA_SELECT, fw::ODS_FOCUS, {0, 0, 112, 39}, canvas);
    ASSERT_FALSE(canvas.Ops().empty());
    EXPECT_EQ(canvas.Ops().front().rfind("fill ", 0), 0u) << canvas.Ops().front();
    for (const auto& op : canvas.Ops()) {
        EXPECT_EQ(op.find("text"), std::string::npos) << op;
        EXPECT_EQ(op.find("rectangle"), std::string::npos) << op;
        EXPECT_EQ(op.find("line 0,39-0,0"), std::string::npos) << op;
    }
}

TEST_F(RelayButtonDrawing, SetRelayStateKeepsValidStates)
{
    button.SetRelayState(1);
    button.SetRelayState(-1);
    EXPECT_EQ(button.m_nRelayState, 1);
    button.m_nRelayState = 5;
    button.SetRelayState(7);
    EXPECT_EQ(button.m_nRelayState, 0);
}

// A button on the screen, in a dialog inside a frame.
class RelayButtonOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        fw::testing::EnsureApplication();
        frame = std::make_unique<TestFrame>();
        dialog.Create(*frame);
        button = std::make_unique<CRelayButton>(position, world.context);
        ASSERT_TRUE(button->SubclassDlgItem(500, dialog));
        fw::testing::ProcessEvents();
        button->RedrawNow();
        // The panel window repaints its buttons whole after a read-back.
        world.onRefresh = [this] { button->RedrawNow(); };
    }
    // The button, and the card behind it, in this state.
    void Show(int state)
    {
        button->SetRelayState(state);
        world.instr.closed[std::size_t(position)] = state != 0;
        button->RedrawNow();
    }

    int position = 0;
    RelayWorld world;
    std::unique_ptr<TestFrame> frame;
    HostDialog dialog;
    std::unique_ptr<CRelayButton> button;
};

TEST_F(RelayButtonOnScreen, RendersContactsAndArmInTheirColours)
{
    ASSERT_EQ(button->GetClientRect(), (fw::Rect{0, 0, 112, 39}));
    Show(0);
    const auto img = fw::testing::Grab(*button);
    ASSERT_EQ(img.width, 112);
    EXPECT_EQ(img.Pixel(101, 11), fw::RGB(255, 255, 0));  // NC connected
    EXPECT_EQ(img.Pixel(101, 26), fw::RGB(0, 0, 255));    // NO open
    EXPECT_EQ(img.Pixel(7, 18), fw::RGB(255, 255, 0));    // common
    EXPECT_EQ(img.Pixel(50, 11), fw::RGB(255, 255, 0));   // arm core
    EXPECT_EQ(img.Pixel(50, 12), fw::RGB(0, 0, 0));       // arm border below the core
    EXPECT_EQ(img.Pixel(50, 13), fw::GetPanelColor(fw::kButtonShadow));
    EXPECT_EQ(img.Pixel(50, 25), fw::RGB(192, 192, 192));  // face
}

// The columns of a label's ink: text pixels (dark; the edges of the
// glyphs are smoothed towards the face) within `box`.
struct Ink {
    int left = -1;
    int right = -1;
    int Width() const { return left < 0 ? 0 : right - left + 1; }
};

Ink InkIn(const fw::testing::Image& img, const fw::Rect& box)
{
    Ink ink;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, img.height); ++y)
        for (int x = std::max(box.left, 0); x < std::min(box.right, img.width); ++x) {
            const fw::COLORREF c = img.Pixel(x, y);
            if (fw::GetRValue(c) < 96 && fw::GetGValue(c) < 96 && fw::GetBValue(c) < 96) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    return ink;
}

// A label of seven characters, the most a field holds, is drawn whole in
// the real font: measured on the screen, its ink is wider than that of the
// same label cut to six, and lies between the frame and its contact.
TEST_F(RelayButtonOnScreen, SevenCharacterLabelsAreDrawnWhole)
{
    const auto comInk = [&](const char* com) {
        button->SetLabels(Labels(com, "NC", "NO"));
        Show(1);
        // Left of the common contact, inside the frame and clear of the
        // focus mark's rows and column (the button has the focus).
        return InkIn(fw::testing::ControlImage(*button), {3, 3, button->m_rcCom.left, 36});
    };
    const auto ncInk = [&](const char* nc) {
        button->SetLabels(Labels("C", nc, "NO"));
        Show(1);  // the arm on NO, clear of the NC label
        // Right of the NC contact, inside the frame and the focus mark,
        // above the NO label.
        const int middle = (button->m_rcNc.bottom + button->m_rcNo.top) / 2;
        return InkIn(fw::testing::ControlImage(*button), {button->m_rcNc.right, 3, 109, middle});
    };
    const struct {
        bool common;
        const char* seven;
        const char* six;
    } cases[] = {{true, "Com  63", "Com  6"},
                 {true, "WWWWWWW", "WWWWWW"},
                 {false, "1234567", "123456"},
                 {false, "WWWWWWW", "WWWWWW"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seven);
        const Ink whole = c.common ? comInk(c.seven) : ncInk(c.seven);
        const Ink cut = c.common ? comInk(c.six) : ncInk(c.six);
        ASSERT_GT(cut.Width(), 0) << "no label drawn";
        EXPECT_GE(whole.Width(), cut.Width() + 3) << "the seventh character adds no ink";
    }
}

struct ClickCase {
    const char* name;
    int state;
    enum Target { Nc, No, Com, Frame, At } target;
    FakeInstr::Call call;
    int stateAfter;
    fw::Point at{};  // for At, on the 112 x 39 button
};

class RelayButtonClicks : public RelayButtonOnScreen, public testing::WithParamInterface<ClickCase> {};

TEST_P(RelayButtonClicks, SwitchTheRelayAndRecordIt)
{
    const auto& c = GetParam();
    Show(c.state);
    world.panel.m_nState[0] = c.state;
    const fw::Point at = c.target == ClickCase::Nc    ? Centre(button->m_rcNc)
                         : c.target == ClickCase::No  ? Centre(button->m_rcNo)
                         : c.target == ClickCase::Com ? Centre(button->m_rcCom)
                         : c.target == ClickCase::At  ? c.at
                                                      : fw::Point{1, 1};
    fw::testing::Click(*button, at);
    EXPECT_EQ(world.instr.calls, std::vector<FakeInstr::Call>{c.call});
    EXPECT_EQ(button->m_nRelayState, c.stateAfter);
    EXPECT_EQ(world.panel.m_nState[0], c.stateAfter);
    EXPECT_EQ(world.ui.waitBegins, 1);
    EXPECT_EQ(world.ui.waitDepth, 0);
    EXPECT_TRUE(world.ui.messages.empty());
    // The release redrew the arm on the contact now connected.
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point nc = Centre(button->m_rcNc);
    EXPECT_EQ(img.Pixel(nc.x, nc.y), c.stateAfter == 0 ? fw::RGB(255, 255, 0) : fw::RGB(0, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(Targets, RelayButtonClicks,
                         testing::Values(ClickCase{"NcOfClosedOpens", 1, ClickCase::Nc, {"open", 100}, 0},
                                         ClickCase{"NoOfOpenCloses", 0, ClickCase::No, {"close", 100}, 1},
                                         ClickCase{"CommonClosesOpen", 0, ClickCase::Com, {"close", 100}, 1},
                                         ClickCase{"CommonOpensClosed", 1, ClickCase::Com, {"open", 100}, 0},
                                         ClickCase{"FrameResendsClosed", 1, ClickCase::Frame, {"close", 100}, 1},
                                         ClickCase{"FrameResendsOpen", 0, ClickCase::Frame, {"open", 100}, 0},
                                         // The circles' boxes: left and top edges inside, right
                                         // and bottom edges outside (NC 96,6-107,17; NO 96,21-107,32;
                                         // common 2,13-13,24).
                                         ClickCase{"NoTopLeftCorner", 0, ClickCase::At, {"close", 100}, 1, {96, 21}},
                                         ClickCase{"NoRightEdge", 0, ClickCase::At, {"open", 100}, 0, {107, 26}},
                                         ClickCase{"NcTopLeftCorner", 1, ClickCase::At, {"open", 100}, 0, {96, 6}},
                                         ClickCase{"NcBottomEdge", 1, ClickCase::At, {"close", 100}, 1, {101, 17}},
                                         ClickCase{"CommonLastPixel", 0, ClickCase::At, {"close", 100}, 1, {12, 23}},
                                         ClickCase{"CommonRightEdge", 0, ClickCase::At, {"open", 100}, 0, {13, 18}}),
                         [](const auto& info) { return std::string(info.param.name); });

class RelayButtonAtPosition5 : public RelayButtonOnScreen {
protected:
    RelayButtonAtPosition5() { position = 5; }
};

TEST_F(RelayButtonAtPosition5, ChannelNumberCountsCardBankAndPosition)
{
    world.panel.m_nBank = 2;
    fw::testing::Click(*button, Centre(button->m_rcNo));
    EXPECT_EQ(world.instr.calls, (std::vector<FakeInstr::Call>{{"close", 121}}));
    EXPECT_EQ(world.panel.m_nState[21], 1);
}

TEST_F(RelayButtonOnScreen, TimeOutRestoresTheArmAndLeavesTheModel)
{
    Show(0);
    world.instr.failWith = VI_ERROR_TMO;
    fw::testing::Click(*button, Centre(button->m_rcNo));
    EXPECT_EQ(world.instr.calls, (std::vector<FakeInstr::Call>{{"close", 100}}));
    EXPECT_EQ(button->m_nRelayState, 0);
    EXPECT_EQ(world.panel.m_nState[0], 0);
    EXPECT_EQ(world.ui.messages, std::vector<std::string>{"Time Out !"});
    EXPECT_EQ(world.ui.waitDepth, 0);
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point no = Centre(button->m_rcNo);
    EXPECT_EQ(img.Pixel(no.x, no.y), fw::RGB(0, 0, 255));  // the arm is back on NC
}

TEST_F(RelayButtonOnScreen, OtherFailureShowsWhatTheCardReports)
{
    Show(0);
    world.instr.failWith = VI_ERROR_SYSTEM_ERROR;
    fw::testing::Click(*button, Centre(button->m_rcNo));
    EXPECT_EQ(world.ui.messages, std::vector<std::string>{"API failure."});
    EXPECT_EQ(world.instr.readBacks, 1);  // after the message
    EXPECT_EQ(button->m_nRelayState, 0);
    EXPECT_EQ(world.panel.m_nState[0], 0);
    EXPECT_EQ(button->m_look, RelayLook::Normal);
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point nc = Centre(button->m_rcNc);
    EXPECT_EQ(img.Pixel(nc.x, nc.y), fw::RGB(255, 255, 0));  // the arm on NC, where the card has it
}

TEST_F(RelayButtonOnScreen, DoubleClickOnCommonTogglesTwiceWithOneWaitCursor)
{
    Show(0);
    fw::testing::DoubleClick(*button, Centre(button->m_rcCom));
    EXPECT_EQ(world.instr.calls, (std::vector<FakeInstr::Call>{{"close", 100}, {"open", 100}}));
    EXPECT_EQ(button->m_nRelayState, 0);
    EXPECT_EQ(world.panel.m_nState[0], 0);
    EXPECT_EQ(button->m_bDblClk, 0);
    EXPECT_EQ(world.ui.waitBegins, 1);  // the release after the double click runs without it
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point nc = Centre(button->m_rcNc);
    EXPECT_EQ(img.Pixel(nc.x, nc.y), fw::RGB(255, 255, 0));
}

TEST_F(RelayButtonOnScreen, TimeOutAfterDoubleClickRedrawsTheRestoredArm)
{
    Show(1);
    world.panel.m_nState[0] = 1;
    world.instr.failWith = VI_ERROR_TMO;
    fw::testing::DoubleClick(*button, Centre(button->m_rcCom));
    EXPECT_EQ(world.instr.calls.size(), 2u);
    EXPECT_EQ(button->m_nRelayState, 1);
    EXPECT_EQ(button->m_bDblClk, 0);
    EXPECT_EQ(world.ui.messages.size(), 2u);
    // The release after the double click drew the toggled arm at once;
    // after the time-out the restored one must be what shows.
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point no = Centre(button->m_rcNo);
    EXPECT_EQ(img.Pixel(no.x, no.y), fw::RGB(255, 255, 0));
}

// A click the card does not carry out as told: the button must end up
// showing what the card reports, or a look that says it cannot.
struct CheckedClickCase {
    const char* name;
    ViStatus failWith = VI_SUCCESS;
    bool taken = false;  // the failing call was carried out all the same
    ViStatus failReadBackWith = VI_SUCCESS;
    bool verify = false;
    bool stuck = false;
    // Expected, after closing an open relay by its NO contact:
    int drawn = 0;  // where the arm is (unknown: no contact connected)
    RelayLook look = RelayLook::Normal;
    std::vector<std::string> messages{};  // "<read back>" marks the read-back among them
    std::string toolTip{};
};

class RelayButtonChecks : public RelayButtonOnScreen, public testing::WithParamInterface<CheckedClickCase> {};

TEST_P(RelayButtonChecks, ShowWhatTheCardReports)
{
    const auto& c = GetParam();
    Show(0);
    world.instr.failWith = c.failWith;
    world.instr.failedSwitchTaken = c.taken;
    world.instr.failReadBackWith = c.failReadBackWith;
    world.instr.stuck[0] = c.stuck;
    world.switching.SetVerifyAfterSwitching(c.verify);
    world.instr.onReadBack = [this] { world.ui.messages.push_back("<read back>"); };
    fw::testing::Click(*button, Centre(button->m_rcNo));

    EXPECT_EQ(world.ui.messages, c.messages);
    EXPECT_EQ(world.ui.waitDepth, 0);
    EXPECT_EQ(button->m_look, c.look);
    EXPECT_EQ(world.panel.m_check[0].Look(), c.look);
    EXPECT_EQ(button->GetToolTipText(), c.toolTip);
    const bool card = world.instr.closed[0];
    if (c.look != RelayLook::Unknown) {
        EXPECT_EQ(button->m_nRelayState, c.drawn);
        EXPECT_EQ(world.panel.m_nState[0], c.drawn);
        EXPECT_EQ(card, c.drawn != 0) << "a button that is not marked shows the card's state";
    }
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point nc = Centre(button->m_rcNc);
    const fw::Point no = Centre(button->m_rcNo);
    const fw::Point com = Centre(button->m_rcCom);
    const fw::COLORREF yellow = fw::RGB(255, 255, 0), blue = fw::RGB(0, 0, 255);
    if (c.look == RelayLook::Unknown) {
        EXPECT_EQ(img.Pixel(nc.x, nc.y), blue);
        EXPECT_EQ(img.Pixel(no.x, no.y), blue);
        EXPECT_EQ(img.Pixel(com.x, com.y), fw::RGB(128, 128, 128));
        EXPECT_EQ(img.Pixel(50, com.y), fw::RGB(128, 128, 128));  // the loose arm's core
    } else {
        EXPECT_EQ(img.Pixel(nc.x, nc.y), c.drawn == 0 ? yellow : blue);
        EXPECT_EQ(img.Pixel(no.x, no.y), c.drawn == 0 ? blue : yellow);
    }
    // The edges: red for a mismatch, sunken otherwise, also where the
    // release's partial redraw erased into them.
    const bool red = c.look == RelayLook::Mismatch;
    if (red) {
        EXPECT_EQ(img.Pixel(1, 30), fw::RGB(255, 0, 0));
    }
    EXPECT_EQ(img.Pixel(0, 30), red ? fw::RGB(255, 0, 0) : fw::GetPanelColor(fw::kButtonShadow));
    EXPECT_EQ(img.Pixel(110, 30), red ? fw::RGB(255, 0, 0) : fw::GetPanelColor(fw::kButtonHighlight));
}

const std::string kUnknownTip = "State unknown: the card could not be read";

INSTANTIATE_TEST_SUITE_P(
    Faults, RelayButtonChecks,
    testing::Values(
        CheckedClickCase{.name = "TimeOutOfTheReplyAfterACarriedOutClose",
                         .failWith = VI_ERROR_TMO,
                         .taken = true,
                         .drawn = 1,
                         .messages = {"Time Out !", "<read back>"}},
        CheckedClickCase{
            .name = "TimeOutOfTheCommand", .failWith = VI_ERROR_TMO, .messages = {"Time Out !", "<read back>"}},
        CheckedClickCase{.name = "OtherFailure", .failWith = VI_ERROR_IO, .messages = {"API failure.", "<read back>"}},
        CheckedClickCase{.name = "FailedReadBackIsUnknown",
                         .failWith = VI_ERROR_TMO,
                         .failReadBackWith = VI_ERROR_TMO,
                         .look = RelayLook::Unknown,
                         .messages = {"Time Out !", "<read back>"},
                         .toolTip = kUnknownTip},
        CheckedClickCase{.name = "NoReadBackWithoutVerifying", .drawn = 1},
        CheckedClickCase{.name = "VerifiedClose", .verify = true, .drawn = 1, .messages = {"<read back>"}},
        CheckedClickCase{.name = "VerifiedStuckRelay",
                         .verify = true,
                         .stuck = true,
                         .look = RelayLook::Mismatch,
                         .messages = {"<read back>"},
                         .toolTip = "Commanded closed, card reports open"},
        CheckedClickCase{.name = "FailedVerifyKeepsTheCommandedState",
                         .failReadBackWith = VI_ERROR_IO,
                         .verify = true,
                         .drawn = 1,
                         .messages = {"<read back>", "API failure."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelayButtonOnScreen, ClickBackToWhatTheCardReportsClearsTheMismatch)
{
    Show(1);
    world.panel.m_nState[0] = 1;
    world.instr.stuck[0] = true;  // stuck closed
    world.switching.SetVerifyAfterSwitching(true);
    fw::testing::Click(*button, Centre(button->m_rcNc));
    ASSERT_EQ(button->m_look, RelayLook::Mismatch);
    EXPECT_EQ(button->GetToolTipText(), "Commanded open, card reports closed");
    EXPECT_EQ(button->m_nRelayState, 1);

    world.switching.SetVerifyAfterSwitching(false);
    fw::testing::Click(*button, Centre(button->m_rcNo));  // agrees with the card's report
    EXPECT_EQ(button->m_look, RelayLook::Normal);
    EXPECT_EQ(button->GetToolTipText(), "");
    EXPECT_EQ(world.panel.m_nState[0], 1);
    const auto img = fw::testing::ControlImage(*button);
    EXPECT_EQ(img.Pixel(0, 30), fw::GetPanelColor(fw::kButtonShadow));  // the red frame is gone
    EXPECT_EQ(img.Pixel(56, 1), fw::GetPanelColor(fw::kButtonShadow));
}

TEST_F(RelayButtonOnScreen, UnknownRelayStaysUnknownUntilTheCardIsReadBack)
{
    Show(0);
    world.instr.failWith = VI_ERROR_TMO;
    world.instr.failReadBackWith = VI_ERROR_TMO;
    fw::testing::Click(*button, Centre(button->m_rcNo));
    ASSERT_EQ(button->m_look, RelayLook::Unknown);
    world.instr.failWith = VI_SUCCESS;
    fw::testing::Click(*button, Centre(button->m_rcNo));  // taken, but not read back
    EXPECT_EQ(button->m_look, RelayLook::Unknown);
    world.instr.failReadBackWith = VI_SUCCESS;
    world.switching.SetVerifyAfterSwitching(true);
    fw::testing::Click(*button, Centre(button->m_rcNc));
    EXPECT_EQ(button->m_look, RelayLook::Normal);
    EXPECT_EQ(button->m_nRelayState, 0);
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point nc = Centre(button->m_rcNc);
    EXPECT_EQ(img.Pixel(nc.x, nc.y), fw::RGB(255, 255, 0));
}

// The second click of a double click is no press, so no standard release
// redraws the button: when that release lands on another contact than the
// double click, the button must still show the state it sent.
struct DoubleClickCase {
    const char* name;
    int state;
    ClickCase::Target first, second, release;
    std::vector<FakeInstr::Call> calls;
    int stateAfter;
};

class RelayButtonDoubleClicks : public RelayButtonOnScreen, public testing::WithParamInterface<DoubleClickCase> {
protected:
    fw::Point At(ClickCase::Target t) const
    {
        return t == ClickCase::Nc   ? Centre(button->m_rcNc)
               : t == ClickCase::No ? Centre(button->m_rcNo)
                                    : Centre(button->m_rcCom);
    }
};

TEST_P(RelayButtonDoubleClicks, ShowTheStateSentOnTheLastRelease)
{
    const auto& c = GetParam();
    Show(c.state);
    world.panel.m_nState[0] = c.state;
    fw::testing::Click(*button, At(c.first));
    fw::testing::MouseDoubleClick(*button, At(c.second));
    fw::testing::MouseRelease(*button, At(c.release));
    EXPECT_EQ(world.instr.calls, c.calls);
    EXPECT_EQ(button->m_nRelayState, c.stateAfter);
    EXPECT_EQ(world.panel.m_nState[0], c.stateAfter);
    EXPECT_EQ(button->m_bDblClk, 0);
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point nc = Centre(button->m_rcNc);
    const fw::Point no = Centre(button->m_rcNo);
    EXPECT_EQ(img.Pixel(nc.x, nc.y), c.stateAfter == 0 ? fw::RGB(255, 255, 0) : fw::RGB(0, 0, 255));
    EXPECT_EQ(img.Pixel(no.x, no.y), c.stateAfter == 0 ? fw::RGB(0, 0, 255) : fw::RGB(255, 255, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Releases, RelayButtonDoubleClicks,
    testing::Values(
        DoubleClickCase{
            "OnNcReleasedOnNo", 1, ClickCase::Nc, ClickCase::Nc, ClickCase::No, {{"open", 100}, {"close", 100}}, 1},
        DoubleClickCase{
            "OnNoReleasedOnNc", 0, ClickCase::No, ClickCase::No, ClickCase::Nc, {{"close", 100}, {"open", 100}}, 0},
        DoubleClickCase{"OnCommonReleasedOnNc",
                        0,
                        ClickCase::Com,
                        ClickCase::Com,
                        ClickCase::Nc,
                        {{"close", 100}, {"open", 100}},
                        0},
        DoubleClickCase{"OnCommonReleasedOnCommon",
                        0,
                        ClickCase::Com,
                        ClickCase::Com,
                        ClickCase::Com,
                        {{"close", 100}, {"open", 100}},
                        0},
        DoubleClickCase{
            "OnNcReleasedOnNc", 1, ClickCase::Nc, ClickCase::Nc, ClickCase::Nc, {{"open", 100}, {"open", 100}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A relay another program switched, seen by a read-back: framed in blue
// and told so, until the mark is cleared.
TEST_F(RelayButtonOnScreen, SwitchedOutsideThePanelIsFramedBlue)
{
    Show(0);
    world.switching.ReadRelays();  // the card confirms relay 0 open
    world.instr.closed[0] = true;  // someone else closes it
    world.switching.ReadRelays();
    button->SetRelayState(world.panel.m_nState[0]);
    button->ShowCheck(world.panel.m_check[0]);
    button->RedrawNow();
    EXPECT_EQ(button->m_look, RelayLook::Outside);
    EXPECT_EQ(button->GetToolTipText(), "Switched outside the panel");
    const auto img = fw::testing::ControlImage(*button);
    EXPECT_EQ(img.Pixel(0, 30), fw::RGB(0, 96, 255));
    EXPECT_EQ(img.Pixel(110, 30), fw::RGB(0, 96, 255));
    EXPECT_EQ(img.Pixel(Centre(button->m_rcNo).x, Centre(button->m_rcNo).y), fw::RGB(255, 255, 0));
    world.panel.ClearOutsideMarks();
    button->ShowCheck(world.panel.m_check[0]);
    button->RedrawNow();
    EXPECT_EQ(fw::testing::ControlImage(*button).Pixel(0, 30), fw::GetPanelColor(fw::kButtonShadow));
}

// A click the interlocks refuse sends nothing, says why, and leaves the arm
// where the card has it; the tooltip names the partner.
TEST_F(RelayButtonOnScreen, RefusedClickSendsNothingAndKeepsTheArm)
{
    world.panel.m_interlocks.groups = {{ChannelsOf({0, 1}), 1}};
    world.switching.SwitchRelay(1, 1);
    world.instr.calls.clear();
    Show(0);
    button->SetInterlockTip(InterlockTip(world.panel.m_interlocks.groups, 0, 1, world.panel.m_labels));
    button->ShowCheck(world.panel.m_check[0]);
    EXPECT_EQ(button->GetToolTipText(), "Interlocked with 101 Com  1");
    fw::testing::Click(*button, Centre(button->m_rcNo));
    EXPECT_TRUE(world.instr.calls.empty());
    EXPECT_EQ(world.ui.messages, std::vector<std::string>{"Relay 100 Com  0 is not closed: it is interlocked with "
                                                          "relay 101 Com  1, which is closed."});
    EXPECT_EQ(button->m_nRelayState, 0);
    const auto img = fw::testing::ControlImage(*button);
    EXPECT_EQ(img.Pixel(Centre(button->m_rcNc).x, Centre(button->m_rcNc).y), fw::RGB(255, 255, 0));
    EXPECT_EQ(img.Pixel(Centre(button->m_rcNo).x, Centre(button->m_rcNo).y), fw::RGB(0, 0, 255));
}

}  // namespace
