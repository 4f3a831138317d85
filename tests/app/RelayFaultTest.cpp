// The real program on the simulated bench, one faulty card per case: after
// every click the button's drawing, the relay model and the card (its state
// dump) agree, or the button says they do not (mismatch or unknown look).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ChildRun.h"
#include "ScratchDir.h"
#include "StateDump.h"
#include "framework/TestDriver.h"
#include "model/CPan1Obj.h"
#include "res/CommandIds.h"
#include "ui/CPan1Dlg.h"

namespace {

enum class Drawn { Open, Closed, Unknown };
enum class Do { Look, Close, Open, ReadRelays, Reset };  // Look: nothing, as start-up left it

struct Step {
    Do action;
    std::vector<std::string> messages;  // the message boxes it shows
    Drawn drawn;
    RelayLook look;
    // When checked: the relays drawn unknown on the whole card (model) and
    // in the bank shown (pixels).
    int unknownInCard = -1;
    int unknownInBank = -1;
};

struct FaultCase {
    const char* name;
    const char* resource;
    bool verify;
    std::vector<std::string> startMessages;
    std::vector<Step> steps;      // on relay 3 of bank 0, channel 103
    std::vector<int> cardClosed;  // the card's closed channels at the end
};

fw::Point Centre(const fw::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Where the arm is, from the pixels: yellow marks the connected contact;
// an unknown relay connects neither.
Drawn DrawnState(const fw::testing::Image& img, const CRelayButton& b)
{
    const fw::Point nc = Centre(b.m_rcNc);
    const fw::Point no = Centre(b.m_rcNo);
    const bool ncYellow = img.Pixel(nc.x, nc.y) == fw::RGB(255, 255, 0);
    const bool noYellow = img.Pixel(no.x, no.y) == fw::RGB(255, 255, 0);
    EXPECT_FALSE(ncYellow && noYellow);
    return ncYellow ? Drawn::Open : noYellow ? Drawn::Closed : Drawn::Unknown;
}

// What the child saw after each step.
struct Seen {
    std::vector<std::string> messages;
    int waitDepth = 0;
    Drawn drawn = Drawn::Unknown;
    RelayLook buttonLook = RelayLook::Normal;
    RelayLook modelLook = RelayLook::Normal;
    int modelState = 0;
    bool redFrame = false;
    int unknownInModel = 0;
    int unknownDrawn = 0;  // buttons of the bank shown with no contact connected
};

// Runs the program on the case's card and works the steps; every
// observation goes back in the report, and the child's exit unloads the
// VISA library, which writes the card's state.
std::string RunSteps(const FaultCase& c)
{
    DirectApp direct(c.resource);
    AppUserInterface& ui = direct.ui;
    std::unique_ptr<CSfpApp>& app = direct.app;
    FieldWriter out;
    if (!direct.Start())
        return out.Put("not started").Text();
    out.Put("started").Put(ui.messages);
    if (c.verify)
        app->MainWnd()->OnCommand(res::ID_VERIFY_AFTER_SWITCHING);
    out.Put(app->MainWnd()->IsVerifyingAfterSwitching() ? 1 : 0);
    auto* panel = dynamic_cast<CPan1Obj*>(app->m_panels.FindPanel("Main Panel"));
    auto* dialog = panel ? dynamic_cast<CPan1Dlg*>(panel->m_pWnd) : nullptr;
    if (!dialog)
        return out.Put("no panel").Text();
    out.Put("panel");
    fw::testing::ProcessEvents();
    CRelayButton& button = *dialog->m_pRelay[3];
    for (const Step& step : c.steps) {
        ui.messages.clear();
        if (step.action == Do::ReadRelays || step.action == Do::Reset)
            app->MainWnd()->OnCommand(step.action == Do::Reset ? res::ID_RESET : res::ID_READ_RELAYS);
        else if (step.action != Do::Look)
            fw::testing::Click(button, Centre(step.action == Do::Close ? button.m_rcNo : button.m_rcNc));
        fw::testing::ProcessEvents();
        const auto img = fw::testing::Grab(button);
        out.Put(ui.messages)
            .Put(ui.waitDepth)
            .Put(int(DrawnState(img, button)))
            .Put(int(button.m_look))
            .Put(int(panel->m_check[3].Look()))
            .Put(panel->m_nState[3])
            .Put(img.Pixel(0, 20) == fw::RGB(255, 0, 0) ? 1 : 0);
        int unknownInModel = 0;
        for (const RelayCheck& check : panel->m_check)
            unknownInModel += check.Look() == RelayLook::Unknown ? 1 : 0;
        int unknownDrawn = 0;
        for (const auto& other : dialog->m_pRelay)
            unknownDrawn += DrawnState(fw::testing::Grab(*other), *other) == Drawn::Unknown ? 1 : 0;
        out.Put(unknownInModel).Put(unknownDrawn);
    }
    app.reset();
    return out.Text();
}

class RelayFaults : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.Path().empty());
        m_dump = (m_dir.Path() / "state.yaml").string();
        setenv("VISA_SIM_STATE", m_dump.c_str(), 1);
    }
    void TearDown() override { unsetenv("VISA_SIM_STATE"); }
    ScratchDir m_dir;
    std::string m_dump;
};

TEST_P(RelayFaults, LeaveNoDisagreementUnmarked)
{
    const FaultCase& c = GetParam();
    // Each case in its own process: the library reads its bench afresh and
    // writes the card's state when the process ends.
    const auto report = RunInChild([&] { return RunSteps(c); }, true);
    ASSERT_TRUE(report) << "the program crashed";
    FieldReader in(*report);
    ASSERT_EQ(in.Text(), "started");
    EXPECT_EQ(in.List(), c.startMessages);
    EXPECT_EQ(in.Number(), c.verify ? 1 : 0) << "Verify After Switching";
    ASSERT_EQ(in.Text(), "panel");

    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        Seen seen;
        seen.messages = in.List();
        seen.waitDepth = int(in.Number());
        seen.drawn = Drawn(in.Number());
        seen.buttonLook = RelayLook(in.Number());
        seen.modelLook = RelayLook(in.Number());
        seen.modelState = int(in.Number());
        seen.redFrame = in.Number() != 0;
        seen.unknownInModel = int(in.Number());
        seen.unknownDrawn = int(in.Number());
        EXPECT_EQ(seen.messages, step.messages);
        EXPECT_EQ(seen.waitDepth, 0);
        EXPECT_EQ(seen.drawn, step.drawn);
        EXPECT_EQ(seen.buttonLook, step.look);
        EXPECT_EQ(seen.modelLook, step.look);
        if (step.drawn != Drawn::Unknown) {
            EXPECT_EQ(seen.modelState, step.drawn == Drawn::Closed ? 1 : 0) << "the model shows what is drawn";
        }
        EXPECT_EQ(seen.redFrame, step.look == RelayLook::Mismatch);
        if (step.unknownInCard >= 0) {
            EXPECT_EQ(seen.unknownInModel, step.unknownInCard);
            EXPECT_EQ(seen.unknownDrawn, step.unknownInBank) << "bank 0 as drawn";
        }
    }

    const std::vector<int> closed = DumpedClosed(ReadFile(m_dump), c.resource);
    EXPECT_EQ(closed, c.cardClosed);
    // An unmarked button shows the card's state, and so does the arm of a
    // mismatch; only an unknown relay shows none.
    const Step& last = c.steps.back();
    const bool cardHas103 = std::find(closed.begin(), closed.end(), 103) != closed.end();
    if (last.look != RelayLook::Unknown) {
        EXPECT_EQ(cardHas103, last.drawn == Drawn::Closed);
    }
}

const std::string kTimeOut = "Time Out !";
constexpr auto Normal = RelayLook::Normal;
constexpr auto Mismatch = RelayLook::Mismatch;
constexpr auto Unknown = RelayLook::Unknown;

INSTANTIATE_TEST_SUITE_P(
    Bench, RelayFaults,
    testing::Values(
        FaultCase{"Healthy", "GPIB-VXI0::8::INSTR", false, {}, {{Do::Close, {}, Drawn::Closed, Normal}}, {103}},
        // The status read after ROUT:CLOS is lost; the card did close.
        FaultCase{"TimeOutRead",
                  "GPIB-VXI0::16::INSTR",
                  false,
                  {},
                  {{Do::Close, {kTimeOut}, Drawn::Closed, Normal}, {Do::Open, {}, Drawn::Open, Normal}},
                  {}},
        FaultCase{
            "TimeOutWrite", "GPIB-VXI0::24::INSTR", false, {}, {{Do::Close, {kTimeOut}, Drawn::Open, Normal}}, {}},
        FaultCase{"TimeOutOn", "GPIB-VXI0::32::INSTR", false, {}, {{Do::Close, {kTimeOut}, Drawn::Open, Normal}}, {}},
        FaultCase{"ErrorOn",
                  "GPIB-VXI0::40::INSTR",
                  false,
                  {},
                  {{Do::Close, {"Instrument reports error: -224  Illegal parameter value"}, Drawn::Open, Normal}},
                  {}},
        FaultCase{"StuckOpenVerified",
                  "GPIB-VXI0::48::INSTR",
                  true,
                  {},
                  {{Do::Close, {}, Drawn::Open, Mismatch}, {Do::Open, {}, Drawn::Open, Normal}},
                  {}},
        FaultCase{"StuckClosedVerified",
                  "GPIB-VXI0::56::INSTR",
                  true,
                  {},
                  {{Do::Open, {}, Drawn::Closed, Mismatch}, {Do::Open, {}, Drawn::Closed, Mismatch}},
                  {103, 105}},
        // Without verifying, the stuck relay shows as commanded until the
        // card is read back.
        FaultCase{"StuckOpenReadBack",
                  "GPIB-VXI0::48::INSTR",
                  false,
                  {},
                  {{Do::Close, {}, Drawn::Closed, Normal},
                   {Do::ReadRelays, {}, Drawn::Open, Mismatch},
                   {Do::Close, {}, Drawn::Open, Mismatch},
                   {Do::Open, {}, Drawn::Open, Normal}},
                  {}},
        FaultCase{
            "FailingReadBackIsUnknown",
            "GPIB-VXI0::64::INSTR",
            false,
            {kTimeOut},
            // One box for one click: the read-back's own time-out is not told again.
            {{Do::Close, {kTimeOut}, Drawn::Unknown, Unknown}, {Do::ReadRelays, {kTimeOut}, Drawn::Unknown, Unknown}},
            {}},
        // Reset is a switch too: its lost reply, a stuck relay with
        // verifying on, and a card that answers nothing at all.
        FaultCase{
            "ResetReplyLost", "GPIB-VXI0::72::INSTR", false, {}, {{Do::Reset, {kTimeOut}, Drawn::Open, Normal}}, {}},
        FaultCase{"ResetOfAStuckClosedRelayVerified",
                  "GPIB-VXI0::56::INSTR",
                  true,
                  {},
                  {{Do::Reset, {}, Drawn::Closed, Mismatch}, {Do::Close, {}, Drawn::Closed, Normal}},
                  {103}},  // 105 opened
        FaultCase{"ResetAndReadBackFail",
                  "GPIB-VXI0::80::INSTR",
                  false,
                  {kTimeOut},
                  {{Do::Reset, {kTimeOut}, Drawn::Unknown, Unknown}},
                  {}},
        // A card with a relay closed whose start-up read-back is lost: no
        // relay is drawn open before the card has said so.
        FaultCase{"StartUpReadBackLost",
                  "GPIB-VXI0::88::INSTR",
                  false,
                  {kTimeOut},
                  {{Do::Look, {}, Drawn::Unknown, Unknown, 64, 8},
                   {Do::ReadRelays, {}, Drawn::Closed, Normal, 0, 0},
                   {Do::Open, {}, Drawn::Open, Normal, 0, 0}},
                  {110}},
        // A card that never answers the read-back: a relay commanded without
        // error shows what it was told and keeps it through the next
        // failed read-back.
        FaultCase{"StartUpReadBackRefused",
                  "GPIB-VXI0::96::INSTR",
                  false,
                  {kTimeOut},
                  {{Do::Look, {}, Drawn::Unknown, Unknown, 64, 8},
                   {Do::ReadRelays, {kTimeOut}, Drawn::Unknown, Unknown, 64, 8},
                   {Do::Open, {}, Drawn::Open, Normal, 63, 7},
                   {Do::ReadRelays, {kTimeOut}, Drawn::Open, Normal, 63, 7}},
                  {110}},
        // Read back at start-up, a later Read Relays is lost: what the card
        // said still stands.
        FaultCase{"ReadRelaysLost",
                  "GPIB-VXI0::104::INSTR",
                  false,
                  {},
                  {{Do::Look, {}, Drawn::Closed, Normal, 0, 0},
                   {Do::ReadRelays, {kTimeOut}, Drawn::Closed, Normal, 0, 0},
                   {Do::ReadRelays, {}, Drawn::Closed, Normal, 0, 0}},
                  {103, 110}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
