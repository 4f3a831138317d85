// The table window (cells asked on demand, refresh, selection, Ctrl+C,
// Escape), the message-loop timer, and menu items whose text the frame
// gives as the popup opens.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <string>
#include <vector>

#include "framework/FrameWnd.h"
#include "framework/TableWnd.h"
#include "framework/TestDriver.h"
#include "framework/Timer.h"
#include "framework/WindowStyles.h"

namespace {

namespace t = fw::testing;

// A frame that stands in for the application's main window: it records each command id it receives
// and answers the menu's questions about item texts from a list the test can change at any time.
class Owner final : public fw::CFrameWnd {
public:
    explicit Owner(const fw::MenuTemplate* menu = nullptr)
    {
        Create("owner", fw::WS_VISIBLE | fw::WS_CAPTION | fw::WS_SYSMENU, {0, 0, 300, 200}, menu);
    }
    bool OnCommand(unsigned id) override
    {
        commands.push_back(id);
        return true;
    }
    // Ids from 10 upwards map onto `texts`: with two texts, id 11 gives texts[1] and id 12 gives
    // nullopt. With nullopt the item keeps its template text, as "&First" does, while an empty
    // string hides the item, so the two answers must not be mixed up.
    std::optional<std::string> MenuItemText(unsigned id) override
    {
        // The lower bound is tested first because the ids are unsigned: for id 1, `id - 10` would
        // wrap to a huge index.
        if (id >= 10 && id < 10 + texts.size())
            return texts[id - 10];
        return std::nullopt;
    }
    std::vector<unsigned> commands;
    std::vector<std::string> texts;
};

class Table : public testing::Test {
protected:
    // Qt needs an application object before the first widget is constructed, and Owner creates its
    // window in its constructor.
    void SetUp() override { t::EnsureApplication(); }
};

TEST_F(Table, AsksCellsRefreshesAndCopies)
{
    Owner owner;
    std::vector<std::string> rows = {"a", "b"};
    int copies = 0, exports = 0;
    fw::CTableWnd table;
    // The callbacks capture the locals by reference, so `rows` and the counters are declared
    // before `table` and outlive it.
    table.Create(owner, "History",
                 {{"One", "Two"},
                  [&] { return rows.size(); },
                  [&](std::size_t r, std::size_t c) { return rows[r] + std::to_string(c); }},
                 {{"&Export CSV...", [&] { ++exports; }}}, [&] { ++copies; });
    table.Present();
    ASSERT_TRUE(t::WaitExposed(table));
    auto* view = table.Widget()->findChild<QTableView*>("table");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), "b1");
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "One");

    // The cell callbacks read the changed vector directly, but the view must also learn that there
    // is one more row, which is what Refresh is for. Cell (0, 0) is then rows[0] plus the column
    // number, "new0".
    rows.insert(rows.begin(), "new");
    table.Refresh();
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "new0");

    view->selectRow(2);
    EXPECT_EQ(table.SelectedRows(), std::vector<std::size_t>{2});
    // A key press reaches the window's shortcut only when the window is active, so failing to
    // activate stops the test here and not at the copy count.
    ASSERT_TRUE(t::Activate(table));
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    // The button's object name is derived from its label: "&Export CSV..." is found as
    // "Export_CSV", without the mnemonic mark and dots and with an underscore for the space.
    auto* button = table.Widget()->findChild<QPushButton*>("Export_CSV");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(exports, 1);
    fw::CTableWnd::SetClipboardText("x\ty");
    EXPECT_EQ(fw::CTableWnd::ClipboardText(), "x\ty");

    QTest::keyClick(table.Widget(), Qt::Key_Escape);
    EXPECT_FALSE(table.Widget()->isVisible());
    // Its own window: not kept above the owner.
    EXPECT_EQ(table.Widget()->parentWidget(), nullptr);
}

TEST_F(Table, TimerTicksUntilStopped)
{
    int ticks = 0;
    fw::CTimer timer([&] { ++ticks; });
    EXPECT_FALSE(timer.IsActive());
    timer.Start(10);
    EXPECT_EQ(timer.Interval(), 10);
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, without which no tick could arrive. The 5000 ms limit ends the
    // loop if the timer never fires.
    while (ticks < 3 && clock.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_GE(ticks, 3);
    timer.Stop();
    const int stopped = ticks;
    // Five intervals of 10 ms pass here, so a timer still running would have raised the count.
    QTest::qWait(50);
    EXPECT_EQ(ticks, stopped);
}

// Id 0 with no text is the separator. Ids 10 and 11 are the ones Owner answers from texts[0] and
// texts[1].
constexpr fw::MenuItemTemplate kItems[] = {{1, "&First"}, {0, nullptr}, {10, "recent 1"}, {11, "recent 2"}};
constexpr fw::MenuPopupTemplate kPopups[] = {{"&File", kItems}};
constexpr fw::MenuTemplate kMenu{1, kPopups};

TEST_F(Table, MenuItemsTakeTheFramesTextsAndHideWhenEmpty)
{
    Owner owner(&kMenu);
    owner.texts = {"&1 rack.setup", ""};
    auto bar = t::MenuBar(owner);
    ASSERT_EQ(bar.size(), 1u);
    ASSERT_EQ(bar[0].items.size(), 3u);  // the separator shows, the empty item does not
    EXPECT_EQ(bar[0].items[0].text, "&First");
    EXPECT_EQ(bar[0].items[1].id, 0u);
    EXPECT_EQ(bar[0].items[2].text, "&1 rack.setup");
    // The bar is read again after the change, which shows that the texts are asked for anew and
    // that an item hidden before can come back.
    owner.texts = {"&1 b.setup", "&2 a.setup"};
    bar = t::MenuBar(owner);
    ASSERT_EQ(bar[0].items.size(), 4u);
    EXPECT_EQ(bar[0].items[3].text, "&2 a.setup");
    ASSERT_TRUE(t::TriggerMenuItem(owner, 11));
    EXPECT_EQ(owner.commands, std::vector<unsigned>{11});
}

}  // namespace
