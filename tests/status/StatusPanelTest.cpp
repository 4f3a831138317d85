// The status panel window offscreen against a scripted module: what it
// shows on opening, what each button reads and reports, and how Escape
// hides it while the panel stays open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "StatusTestSupport.h"
#include "cvr7316/cvr7316.h"
#include "framework/WinApp.h"
#include "instr/CInstrSim.h"
#include "res/StatusPanelTemplate.h"

namespace {

enum class Press { ErrorQueue, StatusByte, Opc };

// What the three fields show after one press.
struct Shown {
    std::string number;
    std::string message;
    std::string statusByte;
};

struct Step {
    Press press;
    Shown after;
    std::function<void(ScriptedInstr&)> before = {};  // the card changes first
};

struct StatCase {
    const char* name;
    std::function<void(ScriptedInstr&)> script;
    std::vector<Step> steps;
    std::vector<std::string> messages;  // every box shown, in order
    int deviceClears;
};

void PrintTo(const StatCase& c, std::ostream* os)
{
    *os << c.name;
}

void PressOn(CStatDlg& dialog, Press press)
{
    const auto click = [](fw::CWnd* control) {
        ASSERT_NE(control, nullptr);
        fw::testing::Click(*control, Centre(*control));
    };
    switch (press) {
    case Press::ErrorQueue:
        click(dialog.GetDlgItem(res::IDC_READ_ERROR_QUEUE));
        break;
    case Press::StatusByte:
        click(dialog.m_pStatusByte.get());
        break;
    case Press::Opc:
        click(dialog.GetDlgItem(res::IDC_OPC_QUERY));
        break;
    }
}

const std::string kTimeOut = "Time Out !";

const StatCase kCases[] = {
    {"ErrorQueueReadOneAtATimeThenEmpty",
     [](ScriptedInstr& m) {
         m.errors = {{-100, "Command error"}, {-222, "Data out of range"}, {-350, "Queue overflow"}};
     },
     {{Press::ErrorQueue, {"-100", "Command error", "*"}},
      {Press::ErrorQueue, {"-222", "Data out of range", "*"}},
      {Press::ErrorQueue, {"-350", "Queue overflow", "*"}},
      {Press::ErrorQueue, {"0", "No error", "*"}},
      {Press::ErrorQueue, {"0", "No error", "*"}}},
     {},
     0},
    // The module told the user itself; the fields show the empty entry.
    {"ErrorQueueTimeOut",
     [](ScriptedInstr& m) {
         m.errors = {{-100, "Command error"}};
         m.errorQueryStatus = VI_ERROR_TMO;
     },
     {{Press::ErrorQueue, {"0", "", "*"}}},
     {kTimeOut},
     1},
    // The query's own status is not the panel's business: no report that
    // would drain the queue behind the user's back.
    {"ErrorQueueQueryRecordsQueuedErrors",
     [](ScriptedInstr& m) {
         m.errors = {{-113, "Undefined header"}, {-222, "Data out of range"}};
         m.errorQueryStatus = INSTR_ERROR_STATUS;
     },
     {{Press::ErrorQueue, {"-113", "Undefined header", "*"}}, {Press::ErrorQueue, {"-222", "Data out of range", "*"}}},
     {},
     0},
    {"StatusByteValues",
     [](ScriptedInstr& m) { m.statusByte = 64; },
     {{Press::StatusByte, {"", "", "64"}},
      {Press::StatusByte, {"", "", "0"}, [](ScriptedInstr& m) { m.statusByte = 0; }},
      {Press::StatusByte, {"", "", "255"}, [](ScriptedInstr& m) { m.statusByte = 255; }}},
     {},
     0},
    {"StatusByteTimeOutKeepsTheLastValue",
     [](ScriptedInstr& m) { m.statusByte = 64; },
     {{Press::StatusByte, {"", "", "64"}},
      {Press::StatusByte, {"", "", "64"}, [](ScriptedInstr& m) { m.failures["ReadStatusByte"] = VI_ERROR_TMO; }}},
     {kTimeOut},
     1},
    {"StatusByteQueuedErrorsBeforeAnyRead",
     [](ScriptedInstr& m) {
         m.failures["ReadStatusByte"] = INSTR_ERROR_STATUS;
         m.errors = {{-113, "Undefined header"}};
     },
     {{Press::StatusByte, {"", "", "*"}}},
     {"Instrument reports error: -113  Undefined header"},
     1},
    {"OpcChangesNothingShown", {}, {{Press::Opc, {"", "", "*"}}}, {}, 0},
    {"OpcTimeOut",
     [](ScriptedInstr& m) { m.failures["QueryOpc"] = VI_ERROR_TMO; },
     {{Press::Opc, {"", "", "*"}}},
     {kTimeOut},
     1},
    {"OpcQueuedErrorsEachInItsOwnBox",
     [](ScriptedInstr& m) {
         m.failures["QueryOpc"] = INSTR_ERROR_STATUS;
         m.errors = {{-100, "Command error"}, {-350, "Queue overflow"}};
     },
     {{Press::Opc, {"", "", "*"}}},
     {"Instrument reports error: -100  Command error", "Instrument reports error: -350  Queue overflow"},
     1},
    // A failure with no meaning of its own.
    {"OpcApiFailure",
     [](ScriptedInstr& m) { m.failures["QueryOpc"] = VI_ERROR_RSRC_NFOUND; },
     {{Press::Opc, {"", "", "*"}}},
     {"API failure."},
     0},
};

class StatusPanelButtons : public testing::TestWithParam<StatCase> {
protected:
    void SetUp() override { fw::testing::EnsureApplication(); }
};

TEST_P(StatusPanelButtons, FieldsAndMessages)
{
    const StatCase& c = GetParam();
    StatusWorld world;
    if (c.script)
        c.script(world.instr);
    world.panel.ShowPanel();
    CStatDlg* dialog = world.Window();
    ASSERT_NE(dialog, nullptr);
    fw::testing::ProcessEvents();

    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        if (step.before)
            step.before(world.instr);
        PressOn(*dialog, step.press);
        SCOPED_TRACE("press " + std::to_string(i + 1));
        EXPECT_EQ(dialog->m_pErrorNumber->m_strText, step.after.number);
        EXPECT_EQ(dialog->m_pErrorMessage->m_strText, step.after.message);
        EXPECT_EQ(dialog->m_pStatusByte->m_strText, step.after.statusByte);
    }
    EXPECT_EQ(world.ui.messages, c.messages);
    EXPECT_EQ(std::count(world.instr.calls.begin(), world.instr.calls.end(), "DeviceClear"), c.deviceClears);
    EXPECT_EQ(world.ui.beeps, std::count_if(c.messages.begin(), c.messages.end(), [](const std::string& m) {
                  return m.rfind("Instrument reports error", 0) == 0;
              }));
}

INSTANTIATE_TEST_SUITE_P(Card, StatusPanelButtons, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StatCase>& info) { return std::string(info.param.name); });

class StatusPanel : public testing::Test {
protected:
    void SetUp() override
    {
        fw::testing::EnsureApplication();
        world = std::make_unique<StatusWorld>();
        fw::testing::ProcessEvents();
    }
    CStatDlg& Open()
    {
        world->panel.ShowPanel();
        fw::testing::ProcessEvents();
        return *world->Window();
    }
    std::unique_ptr<StatusWorld> world;
};

TEST_F(StatusPanel, OpensFittedToTheFrameWithEmptyFields)
{
    const fw::Rect before = world->frame.GetWindowRect();
    CStatDlg& dialog = Open();
    EXPECT_EQ(world->host.shown, &world->panel);
    // 177 x 177 dialog units.
    EXPECT_EQ(dialog.GetClientRect(), (fw::Rect{0, 0, 265, 287}));
    const fw::Rect frame = world->frame.GetClientRect();
    EXPECT_EQ(frame.Width(), 265);
    EXPECT_EQ(frame.Height() - world->frame.NonClientHeight(), 287);
    const fw::Rect after = world->frame.GetWindowRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);

    EXPECT_EQ(dialog.m_pTitle->m_strText, "Status Panel");
    EXPECT_EQ(dialog.m_pErrorNumber->m_strText, "");
    EXPECT_EQ(dialog.m_pErrorMessage->m_strText, "");
    EXPECT_EQ(dialog.m_pStatusByte->m_strText, "*");
    EXPECT_EQ(dialog.m_pStatusByte->GetWindowRect(), (fw::Rect{61, 234, 136, 256}));
    EXPECT_EQ(dialog.m_pErrorMessage->GetWindowRect(), (fw::Rect{66, 65, 246, 84}));
}

TEST_F(StatusPanel, DrawsItsColours)
{
    CStatDlg& dialog = Open();
    const fw::testing::Image shot = fw::testing::Grab(dialog);
    const auto at = [&](const fw::CWnd& control) {
        const fw::Rect r = control.GetWindowRect();
        return shot.Pixel(r.left + 3, r.bottom - 3);  // inside the face, clear of any text
    };
    EXPECT_EQ(shot.Pixel(4, 140), fw::RGB(64, 64, 64)) << "ground";
    EXPECT_EQ(at(*dialog.m_pTitle), fw::RGB(0, 128, 128));
    EXPECT_EQ(at(*dialog.m_pErrorGroup), fw::RGB(192, 192, 192));
    EXPECT_EQ(at(*dialog.m_pStatusGroup), fw::RGB(192, 192, 192));
    EXPECT_EQ(at(*dialog.m_pErrorNumber), fw::RGB(255, 255, 255));
    EXPECT_EQ(at(*dialog.m_pErrorMessage), fw::RGB(255, 255, 255));
    EXPECT_EQ(at(*dialog.m_pStatusByte), fw::RGB(255, 255, 255));
    // Raised groups: light top-left edge; sunken fields: dark top-left edge.
    const fw::COLORREF light = fw::GetPanelColor(fw::kButtonHighlight);
    const fw::COLORREF dark = fw::GetPanelColor(fw::kButtonShadow);
    const auto topLeftEdge = [&](const fw::CWnd& control, int inset) {
        const fw::Rect r = control.GetWindowRect();
        return shot.Pixel(r.left + inset, r.top + 5);
    };
    EXPECT_EQ(topLeftEdge(*dialog.m_pErrorGroup, 0), light);
    EXPECT_EQ(topLeftEdge(*dialog.m_pStatusGroup, 0), light);
    EXPECT_EQ(topLeftEdge(*dialog.m_pTitle, 0), dark);
    EXPECT_EQ(topLeftEdge(*dialog.m_pErrorNumber, 0), dark);
    EXPECT_EQ(topLeftEdge(*dialog.m_pErrorMessage, 0), dark);
    EXPECT_EQ(topLeftEdge(*dialog.m_pStatusByte, 1), dark);  // its edge lies one pixel in

    // The title's text is black on the teal: smoothed glyphs leave few pure
    // black pixels, so count those far darker than the teal.
    const fw::Rect title = dialog.m_pTitle->GetWindowRect();
    int ink = 0;
    for (int y = title.top + 1; y < title.bottom - 1; ++y)
        for (int x = title.left + 1; x < title.right - 1; ++x)
            ink += fw::GetGValue(shot.Pixel(x, y)) < 40;
    EXPECT_GT(ink, 20);
}

// The non-live module answers every read with its own defaults and never
// fails, so each press shows the same and no box appears.
TEST(StatusPanelNonLive, EveryPressShowsTheModuleDefaults)
{
    fw::testing::EnsureApplication();
    TestFrame frame;
    FakeUserInterface ui;
    CInstrSim instr;
    CPanelList panels;
    PanelContext context{instr, panels, ui, {}, fw::RGB(64, 64, 64)};
    StatHost host(frame, context);
    CStatObj panel(host);
    panels.AddTail(&panel);
    panel.ShowPanel();
    auto* dialog = dynamic_cast<CStatDlg*>(panel.m_pWnd);
    ASSERT_NE(dialog, nullptr);
    fw::testing::ProcessEvents();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        for (Press press : {Press::ErrorQueue, Press::StatusByte, Press::Opc})
            PressOn(*dialog, press);
        EXPECT_EQ(dialog->m_pErrorNumber->m_strText, "0");
        EXPECT_EQ(dialog->m_pErrorMessage->m_strText, "None");
        EXPECT_EQ(dialog->m_pStatusByte->m_strText, "0");
    }
    EXPECT_TRUE(ui.messages.empty());
    panel.ClosePanel();
    EXPECT_EQ(panel.m_pWnd, nullptr);
}

TEST_F(StatusPanel, DoubleClickOnTheStatusByteReadsOnce)
{
    CStatDlg& dialog = Open();
    world->instr.statusByte = 64;
    fw::testing::DoubleClick(*dialog.m_pStatusByte, Centre(*dialog.m_pStatusByte));
    EXPECT_EQ(std::count(world->instr.calls.begin(), world->instr.calls.end(), "ReadStatusByte"), 1);
    EXPECT_EQ(dialog.m_pStatusByte->m_strText, "64");
}

struct HideCase {
    const char* name;
    fw::testing::Key key;
    int focusId;  // the control with the focus when the key is pressed
};

void PrintTo(const HideCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusPanelHides : public testing::TestWithParam<HideCase> {
protected:
    void SetUp() override { fw::testing::EnsureApplication(); }
};

// Escape anywhere, and Enter off a push button, hide the window; the panel
// still counts it open until it is closed, and opening again starts afresh.
TEST_P(StatusPanelHides, TheWindowAndThePanelStaysOpen)
{
    StatusWorld world;
    world.panel.ShowPanel();
    CStatDlg& dialog = *world.Window();
    fw::testing::ProcessEvents();
    const fw::Point inside{4, 140};  // dark grey ground of the panel
    ASSERT_EQ(fw::testing::Grab(world.frame).Pixel(inside.x, inside.y), fw::RGB(64, 64, 64));

    // A click puts the focus on the control (and presses it).
    world.instr.errors = {{-100, "Command error"}};
    fw::CWnd* focus = dialog.GetDlgItem(GetParam().focusId);
    ASSERT_NE(focus, nullptr);
    fw::testing::Click(*focus, Centre(*focus));
    const std::size_t callsBefore = world.instr.calls.size();
    fw::testing::PressKey(*focus, GetParam().key);
    fw::testing::ProcessEvents();

    EXPECT_TRUE(dialog.IsWindow()) << "hidden, not destroyed";
    EXPECT_EQ(world.panel.m_pWnd, &dialog);
    EXPECT_NE(fw::testing::Grab(world.frame).Pixel(inside.x, inside.y), fw::RGB(64, 64, 64)) << "no panel shown";
    EXPECT_EQ(world.instr.calls.size(), callsBefore) << "the key read nothing from the card";

    world.panel.ClosePanel();
    EXPECT_EQ(world.panel.m_pWnd, nullptr);
    world.panel.ShowPanel();
    CStatDlg& again = *world.Window();
    fw::testing::ProcessEvents();
    EXPECT_EQ(again.m_pErrorNumber->m_strText, "");
    EXPECT_EQ(again.m_pErrorMessage->m_strText, "");
    EXPECT_EQ(again.m_pStatusByte->m_strText, "*");
    EXPECT_EQ(fw::testing::Grab(world.frame).Pixel(inside.x, inside.y), fw::RGB(64, 64, 64));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StatusPanelHides,
    testing::Values(HideCase{"EscapeOnAPushButton", fw::testing::Key::Escape, res::IDC_READ_ERROR_QUEUE},
                    HideCase{"EscapeOnTheStatusByte", fw::testing::Key::Escape, res::IDC_STATUS_BYTE},
                    HideCase{"EnterOnTheStatusByte", fw::testing::Key::Enter, res::IDC_STATUS_BYTE}),
    [](const testing::TestParamInfo<HideCase>& info) { return std::string(info.param.name); });

TEST_F(StatusPanel, EnterOnAPushButtonPressesItInstead)
{
    CStatDlg& dialog = Open();
    world->instr.errors = {{-100, "Command error"}};
    fw::CWnd* readButton = dialog.GetDlgItem(res::IDC_READ_ERROR_QUEUE);
    ASSERT_NE(readButton, nullptr);
    fw::testing::PressKey(*readButton, fw::testing::Key::Enter);
    fw::testing::ProcessEvents();
    EXPECT_EQ(dialog.m_pErrorNumber->m_strText, "-100");
    EXPECT_EQ(fw::testing::Grab(world->frame).Pixel(4, 140), fw::RGB(64, 64, 64)) << "still shown";
}

}  // namespace
