// The help window: a window of its own beside the main window (never kept
// above it), gone when the main window goes, and opened at the index, the
// top of the page, every time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>

#include "framework/FrameWnd.h"
#include "framework/QtUserInterface.h"
#include "framework/TestDriver.h"
#include "framework/WindowStyles.h"

namespace {

class Owner final : public fw::CFrameWnd {
public:
    Owner() { Create("owner", fw::WS_VISIBLE | fw::WS_CAPTION | fw::WS_SYSMENU, {0, 0, 402, 404}, nullptr); }
    bool OnCommand(unsigned) override { return false; }
};

// The desktop with the two parts the application supplies left empty.
class Desktop final : public fw::QtUserInterface {
public:
    Desktop() : fw::QtUserInterface("CV R7316 SFP") {}
    int ChooseOne(const std::vector<std::string>&, std::string&) override { return fw::IDCANCEL; }
    void DestroyMainWindow() override {}
};

class HelpWindow : public testing::Test {
protected:
    void SetUp() override
    {
        fw::testing::EnsureApplication();
        owner = std::make_unique<Owner>();
        folder = std::filesystem::temp_directory_path() /
                 ("cvs-help-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder);
        std::ofstream page(folder / "panel.hlp");
        page << "<html><body><h1>Index</h1>";
        for (int i = 0; i < 200; ++i)
            page << "<p>line " << i << "</p>";
        page << "</body></html>";
        ui.SetHelpFolder(folder);
        ui.SetOwner(owner->Widget());
    }
    void TearDown() override
    {
        owner.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::unique_ptr<Owner> owner;
    Desktop ui;
};

TEST_F(HelpWindow, IsAWindowOfItsOwnThatGoesWithTheMainWindow)
{
    ui.ShowHelpIndex("panel.hlp");
    QTextBrowser* help = ui.HelpWindow();
    ASSERT_NE(help, nullptr);
    // No child of the main window: a window manager would keep it above.
    EXPECT_EQ(help->parentWidget(), nullptr);
    EXPECT_TRUE(help->isWindow());
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle().toStdString(), "CV R7316 SFP Help");
    EXPECT_EQ(help->source().fileName().toStdString(), "panel.hlp");
    QPointer<QTextBrowser> alive(help);
    owner.reset();  // the main window goes, and its help window with it
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(ui.HelpWindow(), nullptr);
}

// What a screen reader meets: a document that reads the page, holds the
// focus once opened, and closes with Escape.
TEST_F(HelpWindow, IsADocumentWithTheFocusThatEscapeCloses)
{
    ui.ShowHelpIndex("panel.hlp");
    QTextBrowser* help = ui.HelpWindow();
    ASSERT_NE(help, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(help);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Document);
    ASSERT_NE(a->textInterface(), nullptr);
    EXPECT_TRUE(a->textInterface()->text(0, -1).startsWith("Index"));
    EXPECT_EQ(help->focusPolicy(), Qt::StrongFocus);
    // The focus is in the page whenever its window is the active one.
    EXPECT_EQ(QApplication::focusWidget() == help, help->isActiveWindow());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(help, &escape);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(ui.HelpWindow(), help);  // kept for the next F1
}

TEST_F(HelpWindow, EveryRequestOpensTheSameWindowAtTheIndex)
{
    ui.ShowHelpIndex("panel.hlp");
    QTextBrowser* help = ui.HelpWindow();
    ASSERT_NE(help, nullptr);
    fw::testing::ProcessEvents();
    QScrollBar* bar = help->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    ui.ShowHelpIndex("panel.hlp");
    EXPECT_EQ(ui.HelpWindow(), help);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(help->source().fileName().toStdString(), "panel.hlp");
}

TEST_F(HelpWindow, WithoutAnOwnerItStandsAlone)
{
    ui.SetOwner(nullptr);
    ui.ShowHelpIndex("panel.hlp");
    ASSERT_NE(ui.HelpWindow(), nullptr);
    EXPECT_EQ(ui.HelpWindow()->parentWidget(), nullptr);
    QPointer<QTextBrowser> ownerless(ui.HelpWindow());
    // A later owner gets a window of its own, which goes with it.
    ui.SetOwner(owner->Widget());
    ui.ShowHelpIndex("panel.hlp");
    EXPECT_TRUE(ownerless.isNull());
    QPointer<QTextBrowser> owned(ui.HelpWindow());
    ASSERT_FALSE(owned.isNull());
    owner.reset();
    EXPECT_TRUE(owned.isNull());
}

}  // namespace
