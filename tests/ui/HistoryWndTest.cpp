// The switching history window over a history: rows follow the history,
// Copy takes the selection (or everything), Export CSV writes the file the
// user names and tells when it cannot.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTableView>

#include <fstream>

#include "FakeUserInterface.h"
#include "ScratchDir.h"
#include "framework/FrameWnd.h"
#include "framework/TestDriver.h"
#include "framework/WindowStyles.h"
#include "ui/CHistoryWnd.h"

namespace {

namespace t = fw::testing;

// Drives a real CHistoryWnd on top of a visible owner frame, a SwitchHistory filled with two
// entries and a fake user interface that answers the file dialogs and collects messages. Each test
// acts through the window's public calls and then looks at the Qt table, the copied text or the
// written file. The Owner constructor makes sure of the application first, because the fixture
// builds its window as a member, before SetUp runs.
class Owner final : public fw::CFrameWnd {
public:
    Owner()
    {
        t::EnsureApplication();
        Create("owner", fw::WS_VISIBLE | fw::WS_CAPTION, {0, 0, 300, 200}, nullptr);
    }
    bool OnCommand(unsigned) override { return false; }
};

class HistoryWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // Both entries carry the same fixed instant. The text checks start at the tab after the
        // time, so they don't depend on how it is formatted.
        const auto at = std::chrono::system_clock::from_time_t(0);
        history.Add({at, 103, "Pump", HistoryAction::Close, "done", "closed"});
        history.Add({at, 104, "Drain", HistoryAction::Close, "refused: interlocked", ""});
    }
    // Counts the model's rows. The view is looked up by its object name, and findChild returns
    // null if that name changes.
    int Rows() { return window.Table().Widget()->findChild<QTableView*>("table")->model()->rowCount(); }

    Owner owner;
    SwitchHistory history;
    FakeUserInterface ui;
    // Declared last: it is built from the three members above and destroyed before them.
    CHistoryWnd window{owner, history, ui};
};

TEST_F(HistoryWindow, ShowsTheHistoryAndFollowsIt)
{
    window.Show();
    ASSERT_TRUE(window.IsShown());
    EXPECT_EQ(Rows(), 2);
    history.Add({std::chrono::system_clock::now(), -1, "", HistoryAction::Reset, "done", ""});
    window.Refresh();
    EXPECT_EQ(Rows(), 3);
    auto* view = window.Table().Widget()->findChild<QTableView*>("table");
    // The newest entry comes first, so the reset is row 0; column 3 is Action, counting from Time
    // as 0.
    EXPECT_EQ(view->model()->index(0, 3).data().toString(), "reset");
}

TEST_F(HistoryWindow, CopiesTheSelectionOrEverything)
{
    window.Show();
    const std::string all = window.CopyText();
    EXPECT_NE(all.find("Time\tChannel\tLabel\tAction\tResult\tRead back\n"), std::string::npos);
    // The refused entry has no read-back text, so its line ends in a tab with nothing after it.
    EXPECT_NE(all.find("\t104\tDrain\tclose\trefused: interlocked\t\n"), std::string::npos);
    EXPECT_NE(all.find("\t103\tPump\tclose\tdone\tclosed\n"), std::string::npos);
    // Row 1 is Pump, the older entry, as Drain was added after it.
    window.Table().Widget()->findChild<QTableView*>("table")->selectRow(1);
    const std::string one = window.CopyText();
    EXPECT_EQ(one.find("Drain"), std::string::npos);
    EXPECT_NE(one.find("Pump"), std::string::npos);
    window.Copy();
    EXPECT_EQ(fw::CTableWnd::ClipboardText(), one);
}

TEST_F(HistoryWindow, ExportsCsvToTheChosenFile)
{
    ScratchDir dir;
    const auto file = dir.Path() / "h.csv";
    // One answer for each export below, in order: a writable path, a path in a directory that does
    // not exist, and a cancelled dialog.
    ui.files = {file.string(), (dir.Path() / "none" / "h.csv").string(), std::nullopt};
    window.ExportCsv();
    // Opened as binary so that line endings are compared byte for byte too.
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), history.ToCsv());
    window.ExportCsv();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("No such file or directory"), std::string::npos) << ui.messages[0];
    window.ExportCsv();  // cancelled: nothing
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.fileRequests.size(), 3u);
}

}  // namespace
