// What the framework asks an owner-drawn button to draw as the mouse and
// the focus act on it. The relay button relies on the codes: a press comes
// as a selection change with exactly selected and focused, a focus change
// as a focus request, a release as a selection change without the selected
// bit. Whole-item requests are paints, which the window system may send at
// any moment (a repaint of one control can repaint its neighbours), so they
// are left out.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/OwnerDraw.h"

namespace {

using Request = std::pair<int, unsigned>;  // action, item state
using Requests = std::vector<Request>;

constexpr unsigned kFocus = fw::ODS_FOCUS;
constexpr unsigned kPressed = fw::ODS_SELECTED | fw::ODS_FOCUS;

constexpr fw::ControlTemplate kTwoButtons[] = {
    {510, fw::ControlKind::OwnerDrawButton, 0, 0, 75, 24, "", fw::WS_TABSTOP},
    {511, fw::ControlKind::OwnerDrawButton, 0, 26, 75, 24, "", fw::WS_TABSTOP},
};
constexpr fw::DialogTemplate kDialog{902, fw::WS_CHILD | fw::WS_VISIBLE, 0, 0, 80, 52, "", "", 8, kTwoButtons};

class HostDialog final : public fw::CDialog {
public:
    HostDialog() : fw::CDialog(kDialog) {}
};

class RecordingButton final : public fw::CButton {
public:
    void DrawItem(int action, unsigned state, const fw::Rect&, fw::Canvas&) override
    {
        if (action != fw::ODA_DRAWENTIRE)
            requests.emplace_back(action, state);
    }
    Requests requests;
};

struct GestureCase {
    const char* name;
    // Acts on the second button while the first has the focus.
    std::function<void(RecordingButton& second)> gesture;
    Requests second;
    Requests first;
};

class OwnerDrawRequests : public testing::TestWithParam<GestureCase> {
protected:
    void SetUp() override
    {
        fw::testing::EnsureApplication();
        frame = std::make_unique<TestFrame>();
        dialog.Create(*frame);  // the first tab stop takes the focus
        ASSERT_TRUE(first.SubclassDlgItem(510, dialog));
        ASSERT_TRUE(second.SubclassDlgItem(511, dialog));
        fw::testing::ProcessEvents();
        first.requests.clear();
        second.requests.clear();
    }
    std::unique_ptr<TestFrame> frame;
    HostDialog dialog;
    RecordingButton first, second;
};

TEST_P(OwnerDrawRequests, AskForTheDesignedActions)
{
    GetParam().gesture(second);
    EXPECT_EQ(second.requests, GetParam().second);
    EXPECT_EQ(first.requests, GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, OwnerDrawRequests,
    testing::Values(GestureCase{"PressTakesFocusAndSelects",
                                [](RecordingButton& b) {
                                    fw::testing::MousePress(b, {5, 5});
                                },
                                {{fw::ODA_FOCUS, kFocus}, {fw::ODA_SELECT, kPressed}},
                                {{fw::ODA_FOCUS, 0}}},
                    GestureCase{"ReleaseDeselects",
                                [](RecordingButton& b) {
                                    fw::testing::MousePress(b, {5, 5});
                                    b.requests.clear();
                                    fw::testing::MouseRelease(b, {5, 5});
                                },
                                {{fw::ODA_SELECT, kFocus}},
                                {{fw::ODA_FOCUS, 0}}},
                    GestureCase{"DragOutAndBack",
                                [](RecordingButton& b) {
                                    fw::testing::MousePress(b, {5, 5});
                                    b.requests.clear();
                                    fw::testing::MouseMove(b, {500, 5});
                                    fw::testing::MouseMove(b, {6, 6});
                                },
                                {{fw::ODA_SELECT, kFocus}, {fw::ODA_SELECT, kPressed}},
                                {{fw::ODA_FOCUS, 0}}},
                    // A double click is no press: nothing is pushed, nothing released.
                    GestureCase{"DoubleClickPressesOnce",
                                [](RecordingButton& b) {
                                    fw::testing::DoubleClick(b, {5, 5});
                                },
                                {{fw::ODA_FOCUS, kFocus}, {fw::ODA_SELECT, kPressed}, {fw::ODA_SELECT, kFocus}},
                                {{fw::ODA_FOCUS, 0}}},
                    GestureCase{"SpaceBarPressesAndReleases",
                                [](RecordingButton& b) {
                                    fw::testing::Click(b, {5, 5});
                                    b.requests.clear();
                                    fw::testing::PressKey(b, fw::testing::Key::Space);
                                },
                                {{fw::ODA_SELECT, kPressed}, {fw::ODA_SELECT, kFocus}},
                                {{fw::ODA_FOCUS, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
