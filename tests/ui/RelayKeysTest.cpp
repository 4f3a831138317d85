// The relay button from the keyboard: Space, C and O on a focused relay
// take the click's own path (module call, model, wait cursor, failure
// report, drawing), the focus mark, and what assistive technology reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "UiTestSupport.h"
#include "framework/Dialog.h"
#include "framework/RecordingCanvas.h"
#include "framework/WinApp.h"
#include "model/Interlocks.h"
#include "ui/CRelayButton.h"

namespace {

using fw::RecordingCanvas;
using Key = fw::testing::Key;

constexpr fw::COLORREF kYellow = fw::RGB(255, 255, 0);
constexpr fw::COLORREF kBlue = fw::RGB(0, 0, 255);
constexpr fw::COLORREF kBlack = fw::RGB(0, 0, 0);
constexpr fw::COLORREF kFace = fw::RGB(192, 192, 192);

// The relay (112 x 39 pixels) and a second tab stop to take the focus away.
constexpr fw::ControlTemplate kControls[] = {
    {500, fw::ControlKind::OwnerDrawButton, 0, 0, 75, 24, "", fw::WS_TABSTOP},
    {501, fw::ControlKind::OwnerDrawButton, 0, 26, 75, 24, "", fw::WS_TABSTOP},
};
constexpr fw::DialogTemplate kDialog{902, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 80, 52, "", "", 8, kControls};

class HostDialog final : public fw::CDialog {
public:
    HostDialog() : fw::CDialog(kDialog) {}
};

class FocusedRelay : public testing::Test {
protected:
    void SetUp() override
    {
        fw::testing::EnsureApplication();
        frame = std::make_unique<TestFrame>();
        dialog.Create(*frame);
        button = std::make_unique<CRelayButton>(0, world.context);
        ASSERT_TRUE(button->SubclassDlgItem(500, dialog));
        ASSERT_TRUE(other.SubclassDlgItem(501, dialog));
        button->SetChannel(100);
        ASSERT_TRUE(fw::testing::Activate(*frame));
        button->SetFocus();
        fw::testing::ProcessEvents();
        ASSERT_TRUE(button->HasFocus());
    }
    void Show(int state)
    {
        button->SetRelayState(state);
        world.panel.m_nState[0] = state;
        button->RedrawNow();
    }
    // The drawing the button makes now, in its own state, as operations.
    std::vector<std::string> DrawnNow()
    {
        RecordingCanvas canvas;
        button->DrawItem(fw::ODA_DRAWENTIRE, button->GetItemState(), button->GetClientRect(), canvas);
        return canvas.Ops();
    }
    // The contact the yellow arm ends on, from the recorded drawing.
    std::string ConnectedContact()
    {
        const std::string yellowEllipse = " pen #000000/1 brush #ffff00";
        for (const auto& op : DrawnNow()) {
            if (op.rfind("ellipse ", 0) != 0 || op.find(yellowEllipse) == std::string::npos)
                continue;
            if (op.find("96,6-107,17") != std::string::npos)
                return "NC";
            if (op.find("96,21-107,32") != std::string::npos)
                return "NO";
        }
        return "none";
    }

    RelayWorld world;
    std::unique_ptr<TestFrame> frame;
    HostDialog dialog;
    std::unique_ptr<CRelayButton> button;
    fw::CButton other;
};

struct KeyCase {
    const char* name;
    int state;
    Key key;
    std::vector<FakeInstr::Call> calls;
    int stateAfter;
};

class RelayKeys : public FocusedRelay, public testing::WithParamInterface<KeyCase> {};

TEST_P(RelayKeys, SwitchAsAClickOnTheirContact)
{
    const auto& c = GetParam();
    Show(c.state);
    fw::testing::PressKey(*button, c.key);
    EXPECT_EQ(world.instr.calls, c.calls);
    EXPECT_EQ(button->m_nRelayState, c.stateAfter);
    EXPECT_EQ(world.panel.m_nState[0], c.stateAfter);
    EXPECT_EQ(world.ui.waitBegins, c.calls.empty() ? 0 : 1);
    EXPECT_EQ(world.ui.waitDepth, 0);
    EXPECT_TRUE(world.ui.messages.empty());
    // Drawn: the arm on the contact of the new state, the focus mark kept.
    EXPECT_EQ(ConnectedContact(), c.stateAfter ? "NO" : "NC");
    const auto ops = DrawnNow();
    EXPECT_NE(std::find(ops.begin(), ops.end(), "focus 2,2-110,37"), ops.end());
    // And on the control's image, which the key's release redrew.
    const auto img = fw::testing::ControlImage(*button);
    const fw::Point nc = Centre(button->m_rcNc);
    const fw::Point no = Centre(button->m_rcNo);
    EXPECT_EQ(img.Pixel(nc.x, nc.y), c.stateAfter ? kBlue : kYellow);
    EXPECT_EQ(img.Pixel(no.x, no.y), c.stateAfter ? kYellow : kBlue);
}

INSTANTIATE_TEST_SUITE_P(Presses, RelayKeys,
                         testing::Values(KeyCase{"SpaceClosesOpen", 0, Key::Space, {{"close", 100}}, 1},
                                         KeyCase{"SpaceOpensClosed", 1, Key::Space, {{"open", 100}}, 0},
                                         KeyCase{"CClosesOpen", 0, Key::C, {{"close", 100}}, 1},
                                         KeyCase{"CResendsClosed", 1, Key::C, {{"close", 100}}, 1},
                                         KeyCase{"OOpensClosed", 1, Key::O, {{"open", 100}}, 0},
                                         KeyCase{"OResendsOpen", 0, Key::O, {{"open", 100}}, 0},
                                         KeyCase{"EnterDoesNothing", 0, Key::Enter, {}, 0},
                                         KeyCase{"EscapeDoesNothing", 1, Key::Escape, {}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusedRelay, HeldSpacePushesAndItsReleaseSwitches)
{
    Show(0);
    fw::testing::KeyDown(*button, Key::Space);
    EXPECT_TRUE(world.instr.calls.empty());
    EXPECT_NE(button->GetItemState() & fw::ODS_SELECTED, 0u);
    fw::testing::KeyUp(*button, Key::Space);
    EXPECT_EQ(world.instr.calls, (std::vector<FakeInstr::Call>{{"close", 100}}));
    EXPECT_EQ(button->GetItemState() & fw::ODS_SELECTED, 0u);
}

TEST_F(FocusedRelay, KeyReleasedAfterTheFocusMovedOnSwitchesNothing)
{
    Show(0);
    fw::testing::KeyDown(*button, Key::C);
    other.SetFocus();
    fw::testing::ProcessEvents();
    fw::testing::KeyUp(*button, Key::C);
    EXPECT_TRUE(world.instr.calls.empty());
    EXPECT_EQ(button->m_nRelayState, 0);
}

// The failure handling is the click's: a time-out restores the arm and
// leaves the model, and the user is told.
TEST_F(FocusedRelay, TimeOutOnAKeyIsReportedAndRestoresTheArm)
{
    Show(0);
    world.instr.failWith = VI_ERROR_TMO;
    fw::testing::PressKey(*button, Key::C);
    EXPECT_EQ(world.instr.calls, (std::vector<FakeInstr::Call>{{"close", 100}}));
    EXPECT_EQ(button->m_nRelayState, 0);
    EXPECT_EQ(world.panel.m_nState[0], 0);
    EXPECT_EQ(world.ui.messages, std::vector<std::string>{"Time Out !"});
    EXPECT_EQ(world.ui.waitDepth, 0);
    EXPECT_EQ(ConnectedContact(), "NC");
}

// The dotted mark: every other pixel just inside the frame, black on the
// face, gone once the focus has moved on.
TEST_F(FocusedRelay, FocusMarkIsDottedInsideTheFrameAndLeavesWithTheFocus)
{
    Show(0);
    auto img = fw::testing::ControlImage(*button);
    ASSERT_EQ(img.width, 112);
    EXPECT_EQ(img.Pixel(2, 2), kBlack);
    EXPECT_EQ(img.Pixel(3, 2), kFace);
    EXPECT_EQ(img.Pixel(50, 2), kBlack);
    EXPECT_EQ(img.Pixel(51, 2), kFace);
    EXPECT_EQ(img.Pixel(109, 35), kBlack);  // right edge, (x + y) even
    EXPECT_EQ(img.Pixel(109, 36), kFace);   // bottom-right corner, odd
    EXPECT_EQ(img.Pixel(40, 36), kBlack);
    EXPECT_EQ(img.Pixel(2, 30), kBlack);
    EXPECT_EQ(img.Pixel(2, 31), kFace);
    EXPECT_EQ(img.Pixel(1, 2), fw::GetPanelColor(fw::kButtonShadow));  // the frame is untouched
    other.SetFocus();
    fw::testing::ProcessEvents();
    img = fw::testing::ControlImage(*button);
    EXPECT_EQ(img.Pixel(2, 2), kFace);
    EXPECT_EQ(img.Pixel(50, 2), kFace);
    EXPECT_EQ(img.Pixel(40, 36), kFace);
    EXPECT_EQ(img.Pixel(101, 11), kYellow);  // the drawing itself stays
}

// The labels begin right at the frame: the mark leaves their boxes clear.
TEST_F(FocusedRelay, FocusMarkGivesWayToTheLabels)
{
    RecordingCanvas canvas;
    canvas.SetTextExtent("Com  12", {34, 13});
    canvas.SetTextExtent("NC", {14, 13});
    canvas.SetTextExtent("NO", {15, 13});
    button->SetLabels(Labels("Com  12", "NC", "NO"));
    button->DrawItem(fw::ODA_FOCUS, fw::ODS_FOCUS, {0, 0, 112, 39}, canvas);
    ASSERT_FALSE(canvas.Ops().empty());
    EXPECT_EQ(canvas.Ops().back(), "focus 2,2-110,37 clear 2,13-36,26 clear 94,5-108,18 clear 94,21-109,34");
    button->DrawItem(fw::ODA_FOCUS, 0, {0, 0, 112, 39}, canvas);
    EXPECT_EQ(canvas.Ops().back().rfind("focus", 0), std::string::npos);
}

TEST_F(FocusedRelay, AccessibleNameAndStateFollowAClick)
{
    button->SetChannel(103);
    button->SetLabels(Labels("Pump", "Off", "NO"));
    Show(0);
    auto a = fw::testing::Accessible(*button);
    EXPECT_EQ(a.name, "Relay 103, Pump");
    EXPECT_EQ(a.description, "normally closed contact connected (Off)");
    EXPECT_TRUE(a.focusable);
    EXPECT_TRUE(a.checkable);
    EXPECT_FALSE(a.checked);
    fw::testing::Click(*button, Centre(button->m_rcNo));
    a = fw::testing::Accessible(*button);
    EXPECT_EQ(a.name, "Relay 103, Pump");
    EXPECT_EQ(a.description, "normally open contact connected, normally closed contact (Off) not connected");
    EXPECT_TRUE(a.checked);
}

// An assistive tool's Press or Toggle is Space on the relay: the same
// module calls, model, messages and read-back, without moving the focus.
struct ActionCase {
    const char* action;
    ViStatus failWith;
    std::vector<FakeInstr::Call> calls;
    std::int32_t stateAfter;
    std::vector<std::string> messages;
    int readBacks;
};

class RelayActions : public FocusedRelay, public testing::WithParamInterface<ActionCase> {};

TEST_P(RelayActions, GoThroughTheKeysPath)
{
    const auto& c = GetParam();
    button->SetAccessibleKind(fw::AccessibleKind::Toggle);
    Show(0);
    other.SetFocus();
    fw::testing::ProcessEvents();
    world.instr.failWith = c.failWith;
    ASSERT_TRUE(fw::testing::DoAccessibleAction(*button, c.action));
    EXPECT_EQ(world.instr.calls, c.calls);
    EXPECT_EQ(world.panel.m_nState[0], c.stateAfter);
    EXPECT_EQ(world.ui.messages, c.messages);
    EXPECT_EQ(world.instr.readBacks, c.readBacks);
    EXPECT_EQ(button->GetItemState() & fw::ODS_SELECTED, 0u);  // released again
    EXPECT_TRUE(other.HasFocus());
    EXPECT_EQ(fw::testing::Accessible(*button).checked, c.stateAfter == 1);
}

INSTANTIATE_TEST_SUITE_P(PressAndToggle, RelayActions,
                         testing::Values(ActionCase{"Press", VI_SUCCESS, {{"close", 100}}, 1, {}, 0},
                                         ActionCase{"Toggle", VI_SUCCESS, {{"close", 100}}, 1, {}, 0},
                                         // A time-out: reported, read back, the arm where the card says.
                                         ActionCase{"Toggle", VI_ERROR_TMO, {{"close", 100}}, 0, {"Time Out !"}, 1}),
                         [](const auto& info) { return std::string(info.param.action) + std::to_string(info.index); });

// The interlocks refuse a tool's Toggle as they refuse a click: nothing
// reaches the card, one message says why.
TEST_F(FocusedRelay, InterlockRefusesAToolsToggleAsAClick)
{
    button->SetAccessibleKind(fw::AccessibleKind::Toggle);
    Show(0);
    world.panel.m_interlocks.groups = {InterlockGroup{ChannelsOf({0, 1}), 1}};
    world.panel.m_nState[1] = 1;
    ASSERT_TRUE(fw::testing::DoAccessibleAction(*button, "Toggle"));
    EXPECT_TRUE(world.instr.calls.empty());
    ASSERT_EQ(world.ui.messages.size(), 1u);
    EXPECT_NE(world.ui.messages[0].find("interlocked with relay 101"), std::string::npos) << world.ui.messages[0];
    EXPECT_EQ(world.panel.m_nState[0], 0);
    EXPECT_FALSE(fw::testing::Accessible(*button).checked);
}

TEST_F(FocusedRelay, IsACheckableSwitchWithItsActions)
{
    button->SetAccessibleKind(fw::AccessibleKind::Toggle);
    Show(1);
    const auto a = fw::testing::Accessible(*button);
    EXPECT_EQ(a.role, "CheckBox");
    EXPECT_EQ(a.actions, (std::vector<std::string>{"Toggle", "Press", "SetFocus"}));
    EXPECT_TRUE(a.checkable);
    EXPECT_TRUE(a.checked);
    EXPECT_FALSE(a.hasText);
}

// After a failed switch the card is read back: what is read is what is
// told; a card that cannot be read leaves the relay unknown, and so says
// its accessible state.
TEST_F(FocusedRelay, FailedSwitchTellsWhatTheCardIsReadToHold)
{
    Show(1);
    world.instr.closed[0] = true;
    world.instr.failWith = VI_ERROR_SYSTEM_ERROR;
    fw::testing::Click(*button, Centre(button->m_rcNc));
    const auto a = fw::testing::Accessible(*button);
    EXPECT_EQ(a.name, "Relay 100");  // the default label says nothing new
    EXPECT_EQ(a.description.rfind("normally open contact connected", 0), 0u) << a.description;
    EXPECT_TRUE(a.checked);
}

TEST_F(FocusedRelay, RelayNobodyCouldReadIsToldUnknown)
{
    Show(1);
    world.instr.failWith = VI_ERROR_TMO;
    world.instr.failReadBackWith = VI_ERROR_TMO;
    fw::testing::Click(*button, Centre(button->m_rcNc));
    const auto a = fw::testing::Accessible(*button);
    EXPECT_EQ(a.description, "State unknown: the card could not be read");
    EXPECT_TRUE(a.mixed);  // neither checked nor unchecked
    EXPECT_FALSE(a.checked);
}

}  // namespace
