// Save Setup and Restore Setup in the real program on the simulated bench,
// each case in its own process so the card's state dump tells what the
// card was left holding.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ChildRun.h"
#include "ScratchDir.h"
#include "StateDump.h"
#include "res/CommandIds.h"

namespace {

// One row of the table: the file to restore, the scripted answers, and what the program and the
// card must show afterwards. A "%s" in messages or questions stands for the restored file's path,
// which is known only once the scratch folder exists.
struct SetupCase {
    const char* name;
    const char* resource;
    std::string setup;           // the file restored; empty: the one saved first
    std::vector<bool> confirms;  // the answers to the questions asked
    bool resetBeforeRestore = false;
    std::vector<std::string> messages;  // after the restore
    std::vector<std::string> questions;
    std::vector<int> cardClosed;  // the dump at the end
    // False only where the file could not be read as a setup; a restore cancelled at the question
    // still counts as remembered.
    bool remembered = true;       // offered among the recent setups afterwards
};

const std::string kSaved = "// saved";

const SetupCase kCases[] = {
    {"SaveThenRestoreRoundTrip",
     "GPIB-VXI0::8::INSTR",
     "",
     {true},
     true,
     {"Setup restored: 2 switched, 0 not as saved."},
     {"Restore the setup from rack.setup? 2 relays change:"},
     {101, 112}},
    {"AnotherAddressAsksAndCancelSwitchesNothing",
     "GPIB-VXI0::16::INSTR",
     "[GPIB-VXI0::8]\nCLOSED[4]\n",
     {false},
     false,
     {},
     {"This setup was saved for GPIB-VXI0::8, not for GPIB-VXI0::16::INSTR."},
     {}},
    {"AnotherAddressConfirmed",
     "GPIB-VXI0::16::INSTR",
     "[GPIB-VXI0::8]\nCLOSED[4]\n",
     {true, true},
     false,
     {"Setup restored: 1 switched, 0 not as saved."},
     {"This setup was saved for GPIB-VXI0::8, not for GPIB-VXI0::16::INSTR.",
      "Restore the setup from rack.setup? 1 relay changes:"},
     {104}},
    {"MalformedFileSwitchesNothing",
     "GPIB-VXI0::16::INSTR",
     "[GPIB-VXI0::16]\nCLOSED[4]\nCLOSED[1,x]\n",
     {true},
     false,
     {"The setup was not restored; nothing was switched.\n%s, line 3: CLOSED: \"x\" is not a channel (0-63) or a "
      "range of them"},
     {},
     {},
     false},
    {"StuckRelayReported",
     "GPIB-VXI0::24::INSTR",
     "[GPIB-VXI0::24]\nCLOSED[3,4]\n",
     {true},
     false,
     {"Setup restored: 2 switched, 1 not as saved."},
     {"Restore the setup from rack.setup? 2 relays change:"},
     {104}},
};

// GoogleTest finds this by argument type, so it must stay in the namespace of SetupCase; failures
// then print the case's name instead of raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

// Replaces the first "%s" only; text without one comes back unchanged.
std::string WithFile(std::string text, const std::string& file)
{
    const auto at = text.find("%s");
    return at == std::string::npos ? text : text.replace(at, 2, file);
}

// Runs in the child process and reports by fields. Their order is a contract with the test body,
// which reads them back in turn: started, setup text, messages, questions, wait depth, recent menu
// item.
std::string RunCase(const SetupCase& c, const std::string& dir)
{
    DirectApp direct(c.resource);
    AppUserInterface& ui = direct.ui;
    std::unique_ptr<CSfpApp>& app = direct.app;
    FieldWriter out;
    if (!direct.Start())
        return out.Put("not started").Text();
    out.Put("started");
    const std::string file = dir + "/rack.setup";
    if (c.setup.empty()) {
        ui.files = {dir + "/rack"};  // the extension is added
        app->MainWnd()->OnCommand(res::ID_SAVE_SETUP);
        out.Put(ReadFile(file));
    } else {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the restore reads it.
        std::ofstream(file) << c.setup;
        out.Put(c.setup);
    }
    // Opens the relays that were just saved as closed; otherwise the round trip would have nothing
    // to switch.
    if (c.resetBeforeRestore)
        app->MainWnd()->OnCommand(res::ID_RESET);
    // Drops messages from start-up, save and reset. The questions are not cleared, so one asked
    // earlier would show up in the report too.
    ui.messages.clear();
    ui.files = {file};
    ui.confirms = {c.confirms.begin(), c.confirms.end()};
    app->MainWnd()->OnCommand(res::ID_RESTORE_SETUP);
    std::vector<std::string> questions;
    for (const auto& q : ui.questions)
        questions.push_back(q.text);
    out.Put(ui.messages).Put(questions).Put(ui.waitDepth);
    // The recent list offers it now.
    out.Put(app->MainWnd()->MenuItemText(res::ID_RECENT_SETUP_FIRST).value_or("?"));
    // app refers to direct's own pointer, so the program is destroyed here, before the report is
    // returned.
    app.reset();
    return out.Text();
}

class SetupRestore : public testing::TestWithParam<SetupCase> {
protected:
    void SetUp() override
    {
        m_dump = (m_dir.Path() / "state.yaml").string();
        // Set before the child is started, so that the child inherits it and its dump lands in
        // this test's own folder.
        setenv("VISA_SIM_STATE", m_dump.c_str(), 1);
    }
    void TearDown() override { unsetenv("VISA_SIM_STATE"); }
    ScratchDir m_dir;
    std::string m_dump;
};

TEST_P(SetupRestore, LeavesTheCardAsTheDumpShows)
{
    const SetupCase& c = GetParam();
    const auto report = RunInChild([&] { return RunCase(c, m_dir.Path().string()); }, true);
    ASSERT_TRUE(report) << "the program crashed";
    FieldReader in(*report);
    ASSERT_EQ(in.Text(), "started");
    const std::string file = (m_dir.Path() / "rack.setup").string();
    const std::string text = in.Text();
    // The text is read in both kinds of case to keep the reader in step, but only a file the
    // program wrote is checked. Its heading names the full resource, while the section name drops
    // "::INSTR".
    if (c.setup.empty()) {
        EXPECT_EQ(text.substr(0, kSaved.size()), kSaved);
        EXPECT_NE(text.find(" from GPIB-VXI0::8::INSTR\n[GPIB-VXI0::8]\nCLOSED[1,12]\n"), std::string::npos) << text;
    }
    std::vector<std::string> messages, questions;
    for (const auto& m : c.messages)
        messages.push_back(WithFile(m, file));
    for (const auto& q : c.questions)
        questions.push_back(WithFile(q, file));
    EXPECT_EQ(in.List(), messages);
    EXPECT_EQ(in.List(), questions);
    EXPECT_EQ(in.Number(), 0) << "wait cursor left up";
    EXPECT_EQ(in.Text(), c.remembered ? "&1 rack.setup" : "");
    // Read only after the child has ended, since the card's state is written on its exit.
    EXPECT_EQ(DumpedClosed(ReadFile(m_dump), c.resource), c.cardClosed);
}

INSTANTIATE_TEST_SUITE_P(Bench, SetupRestore, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SetupCase>& info) { return std::string(info.param.name); });

}  // namespace
