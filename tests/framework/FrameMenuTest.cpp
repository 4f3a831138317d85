// The frame's menu bar built from the program's menu resource: each item
// sends its command id, check marks come from the frame when a popup
// opens, and a shortcut key sends its item's command.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "framework/FrameWnd.h"
#include "framework/TestDriver.h"
#include "framework/WindowStyles.h"
#include "res/CommandIds.h"
#include "res/Menus.h"

namespace {

namespace t = fw::testing;

// Builds a frame with the program's real menu and checks what the menu shows and sends.
// RecordingFrame stands in for the main window: it collects the command ids it receives and
// answers check-mark queries from two fields that a test sets beforehand. The tests read the menu
// through MenuBar, whose result is a snapshot, so it has to be fetched again after those fields
// change. Each test makes its own frame, after SetUp has ensured that the application exists.
class RecordingFrame final : public fw::CFrameWnd {
public:
    RecordingFrame()
    {
        Create("menus", fw::WS_VISIBLE | fw::WS_CAPTION | fw::WS_SYSMENU, {0, 0, 402, 404}, &res::MainMenu());
        t::WaitExposed(*this);
    }
    bool OnCommand(unsigned id) override
    {
        commands.push_back(id);
        return true;
    }
    // Three answers are possible: no value means the item carries no check mark at all, while
    // false means it can be checked but is not at present.
    std::optional<bool> MenuItemCheck(unsigned id) override
    {
        if (checkable.count(id) == 0)
            return std::nullopt;
        return id == checkedId;
    }
    std::vector<unsigned> commands;
    std::set<unsigned> checkable;
    // 0 matches no command, as that id marks separators, so every checkable item then reads as
    // unchecked.
    unsigned checkedId = 0;
};

class FrameMenu : public testing::Test {
protected:
    void SetUp() override { t::EnsureApplication(); }
};

// The expected ids are gathered in resource order while the items are triggered, and the whole
// lists are compared at the end. That catches a wrong id as well as a command sent twice or by the
// wrong item.
TEST_F(FrameMenu, EveryItemSendsItsCommandId)
{
    RecordingFrame frame;
    const auto bar = t::MenuBar(frame);
    ASSERT_EQ(bar.size(), res::MainMenu().popups.size());
    std::vector<unsigned> expected;
    for (const auto& popup : res::MainMenu().popups)
        for (const auto& item : popup.items) {
            if (item.id == 0)
                continue;  // a separator
            expected.push_back(item.id);
            ASSERT_TRUE(t::TriggerMenuItem(frame, item.id)) << item.text;
        }
    EXPECT_EQ(frame.commands, expected);
}

TEST_F(FrameMenu, ShowsTheResourcesTextsAndShortcuts)
{
    RecordingFrame frame;
    const auto bar = t::MenuBar(frame);
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0].text, "&System");
    EXPECT_EQ(bar[1].text, "&View");
    EXPECT_EQ(bar[2].text, "&Help");
    // The separator counts as an item, so the entries after it start at index 4.
    ASSERT_EQ(bar[1].items.size(), 8u);
    EXPECT_EQ(bar[1].items[0].id, res::ID_SHOW_MAIN_PANEL);
    EXPECT_EQ(bar[1].items[0].text, "&Relay Panel");
    EXPECT_EQ(bar[1].items[1].id, res::ID_SHOW_STATUS_PANEL);
    EXPECT_EQ(bar[1].items[1].text, "&Status Panel");
    EXPECT_EQ(bar[1].items[2].id, res::ID_SHOW_HISTORY);
    EXPECT_EQ(bar[1].items[2].text, "Switching &History");
    EXPECT_EQ(bar[1].items[2].shortcut, "Ctrl+H");
    EXPECT_EQ(bar[1].items[3].id, 0u);  // a separator
    EXPECT_EQ(bar[1].items[4].text, "&Follow the Card");
    EXPECT_EQ(bar[1].items[5].text, "Every &0.25 s");
    EXPECT_EQ(bar[1].items[6].text, "Every &1 s");
    EXPECT_EQ(bar[1].items[7].text, "Every &5 s");
    ASSERT_EQ(bar[2].items.size(), 2u);
    EXPECT_EQ(bar[2].items[0].id, res::ID_HELP_CONTENTS);
    EXPECT_EQ(bar[2].items[0].text, "&Help Contents");
    EXPECT_EQ(bar[2].items[0].shortcut, "F1");
    EXPECT_EQ(bar[2].items[1].id, res::ID_ABOUT);
    EXPECT_EQ(bar[2].items[1].text, "&About cvr7316 Sfp...");
    EXPECT_EQ(bar[2].items[1].shortcut, "");
    // The frame's checkable set is empty here, so MenuItemCheck gives no value and the items must
    // not appear checkable.
    for (const auto& item : bar[0].items)
        EXPECT_FALSE(item.checkable) << item.text;
}

TEST_F(FrameMenu, CheckMarksFollowTheFrameEachTimeAPopupOpens)
{
    RecordingFrame frame;
    frame.checkable = {res::ID_SHOW_MAIN_PANEL, res::ID_SHOW_STATUS_PANEL};
    frame.checkedId = res::ID_SHOW_MAIN_PANEL;
    // The first two View items are the main panel and the status panel, the two ids made checkable
    // above.
    auto view = t::MenuBar(frame)[1].items;
    EXPECT_TRUE(view[0].checkable && view[0].checked);
    EXPECT_TRUE(view[1].checkable && !view[1].checked);
    frame.checkedId = res::ID_SHOW_STATUS_PANEL;
    // Nothing tells the menu that checkedId has changed; the new state has to come from asking the
    // frame again.
    view = t::MenuBar(frame)[1].items;
    EXPECT_FALSE(view[0].checked);
    EXPECT_TRUE(view[1].checked);
    frame.checkedId = 0;
    view = t::MenuBar(frame)[1].items;
    EXPECT_FALSE(view[0].checked || view[1].checked);
}

TEST_F(FrameMenu, F1SendsHelpContentsWithTheMenuClosed)
{
    RecordingFrame frame;
    // The key goes to whatever holds the focus, so the frame must be active before it is pressed.
    ASSERT_TRUE(t::Activate(frame));
    t::PressKeyInFocus(frame, t::Key::F1);
    t::ProcessEvents();
    // The exact list also rules out that one key press sends the command twice.
    EXPECT_EQ(frame.commands, std::vector<unsigned>{res::ID_HELP_CONTENTS});
}

}  // namespace
