// Discovery over small bench files, each case in its own process: the
// module it leaves, the connection information, the dialogs it offered,
// the message it showed, and that nothing it opened in VISA stays open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ArgumentWords.h"
#include "ChildRun.h"
#include "FakeUserInterface.h"
#include "discovery/CInstrFinder.h"
#include "framework/DynamicLibrary.h"
#include "res/Strings.h"
#include "visa/visa.h"

namespace {

namespace fs = std::filesystem;
using Choice = FakeUserInterface::Choice;
using Lists = std::vector<std::vector<std::string>>;

const fs::path kBenches = fs::path(CVS_SOURCE_DIR) / "tests/discovery/benches";
// The colours discovery leaves in the connection information: green for a live card, dark grey for
// a non-live panel.
constexpr fw::COLORREF kGreen = fw::RGB(0, 255, 0);
constexpr fw::COLORREF kDarkGrey = fw::RGB(64, 64, 64);

// The system loader, refusing the names a case takes away, and recording
// every name asked for.
class RecordingLoader : public fw::LibraryLoader {
public:
    // Refuses by exact name: taking away libvisa.so leaves libvisa.so.0 to be loaded.
    explicit RecordingLoader(std::vector<std::string> refused) : m_refused(std::move(refused)) {}
    std::unique_ptr<fw::DynamicLibrary> Load(const std::string& name) override
    {
        // Recorded before the refusal, so the list shows the names that failed too, in the order
        // they were tried.
        asked.push_back(name);
        // Remembered for LastError, which must speak of the latest Load: the system loader never
        // saw a refused name, so its own text would not be about this one.
        m_refusedLast = std::find(m_refused.begin(), m_refused.end(), name) != m_refused.end();
        if (m_refusedLast)
            return nullptr;
        return m_system.Load(name);
    }
    std::string LastError() const override { return m_refusedLast ? "taken away" : m_system.LastError(); }
    std::vector<std::string> asked;

private:
    std::vector<std::string> m_refused;
    bool m_refusedLast = false;
    fw::SystemLibraryLoader m_system;
};

// The defaults describe a search that settled nothing: not live, no address, slot and logical
// address -1, card 1, interface 0. A non-live row therefore sets just the address, the offered
// lists and the message.
struct Expect {
    bool live = false;
    std::string address;
    int slot = -1;
    int la = -1;
    int card = 1;
    // The log rows show the numbers with their names: 1 is GPIB, 2 VXI and 3 GPIB-VXI.
    int intf = 0;
    // One inner list for each dialog, in the order shown, so an unexpected dialog fails the row as
    // much as a missing one.
    Lists offered;
    unsigned message = 0;  // string id, 0 for none
};

// Leaves the message at 0, so a live row also demands that no message was shown.
Expect Live(std::string address, int slot, int la, int card, int intf, Lists offered = {})
{
    Expect e;
    e.live = true;
    e.address = std::move(address);
    e.slot = slot;
    e.la = la;
    e.card = card;
    e.intf = intf;
    e.offered = std::move(offered);
    return e;
}

// The non-live module; `address` is what Connect recorded before the
// driver refused it.
Expect NonLive(unsigned message, std::string address = "", Lists offered = {})
{
    // A message of 0 means a quiet non-live end, such as a cancelled choice or a direct open that
    // fails.
    Expect e;
    e.message = message;
    e.address = std::move(address);
    e.offered = std::move(offered);
    return e;
}

struct Case {
    const char* name;
    std::string bench;  // file in benches/, or a generated text (see Bench)
    std::string cmd;
    // Answers to the dialogs in order, each a button and a zero-based entry: {IDOK, 1} takes the
    // second. The rows for a cancelled dialog leave this empty.
    std::vector<Choice> choices;
    Expect expect;
    // Library names the loader withholds. A row with a name here also goes without the
    // open-session check.
    std::vector<std::string> refused = {};
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// What the child saw, in the parent.
struct Outcome {
    // Filled by Parse from the report text. The colour travels apart from conn, whose own colour
    // field keeps its default here.
    bool live;
    fw::COLORREF color;
    ConnectionInfo conn;
    Lists offered;
    std::vector<std::string> messages;
    std::vector<std::string> asked;
    int waitBegins;
    int waitDepth;
    long long openSessions;  // in the VISA library after discovery, ours counted; -1 unknown
    int moduleCard;
    std::string log;  // what /d would have printed
};

// The number of sessions open in the simulated library, the resource
// manager opened to ask included.
long long OpenSessions(const fw::DynamicLibrary& visa)
{
    // The entry points are looked up in the library that RunCase holds; decltype takes the types
    // from the header without calling or linking the functions.
    const auto openRM = visa.Bind<decltype(&viOpenDefaultRM)>("viOpenDefaultRM");
    const auto getAttr = visa.Bind<decltype(&viGetAttribute)>("viGetAttribute");
    const auto close = visa.Bind<decltype(&viClose)>("viClose");
    ViSession rm = VI_NULL;
    // Without a resource manager there is nothing to ask, and -1 makes the test skip the count.
    if (openRM(&rm) < VI_SUCCESS)
        return -1;
    ViUInt32 count = 0;
    const ViStatus status = getAttr(rm, VI_ATTR_CV_OPEN_SESSIONS, &count);
    close(rm);
    return status < VI_SUCCESS ? -1 : count;
}

std::string RunCase(const Case& c, const fs::path& bench)
{
    // Set before a library is loaded, and in the child process, so the choice of bench does not
    // reach the next case.
    setenv("VISA_SIM_BENCH", bench.c_str(), 1);
    // Held across discovery, so its sessions can be counted afterwards.
    std::unique_ptr<fw::DynamicLibrary> visa;
    // This loader is not the recording one, so its request does not appear among the names asked
    // for. It is skipped when a name is refused, and the count is then reported as -1.
    if (c.refused.empty())
        visa = fw::SystemLibraryLoader().Load("libvisa.so");

    FakeUserInterface ui;
    ui.choices.assign(c.choices.begin(), c.choices.end());
    RecordingLoader loader(c.refused);
    ConnectionInfo conn;
    // Expected back unchanged even in the row whose arguments name another label file with /l.
    conn.m_strLabelFile = "rack.lbl";
    std::ostringstream log;
    // The arguments pass through the real parser, so a row covers the way from command text to
    // module, upper-casing of the resource included.
    std::unique_ptr<CInstr> module =
        DiscoverInstrument(ParseArguments(ArgumentWords(c.cmd)), loader, ui, conn, DebugLog(log));

    FieldWriter w;
    // The order of these fields is the format: Parse reads them back by position, so a field added
    // here needs its reader at the same place there. A null module reports as not live and,
    // further down, as card -1, which no row expects.
    w.Put(module && module->IsAttached()).Put(conn.m_crInstr);
    w.Put(conn.m_strAddress).Put(conn.m_nSlot).Put(conn.m_nLogicalAddr).Put(conn.m_nCardNumber);
    w.Put(conn.m_nIntfType).Put(conn.m_strLabelFile);
    // The number of dialogs goes first because each list is written on its own; two dialogs give 2
    // and then two lists.
    w.Put(static_cast<long long>(ui.offered.size()));
    for (const auto& list : ui.offered)
        w.Put(list);
    w.Put(ui.messages).Put(loader.asked).Put(ui.waitBegins).Put(ui.waitDepth);
    // Counted while module is still held, so the sessions of a live card are among them.
    w.Put(visa ? OpenSessions(*visa) : -1);
    w.Put(module ? module->GetCardNumber() : -1);
    w.Put(log.str());
    return w.Text();
}

Outcome Parse(const std::string& report)
{
    FieldReader r(report);
    Outcome o{};
    o.live = r.Number() != 0;
    o.color = fw::COLORREF(r.Number());
    o.conn.m_strAddress = r.Text();
    o.conn.m_nSlot = int(r.Number());
    o.conn.m_nLogicalAddr = int(r.Number());
    o.conn.m_nCardNumber = std::int16_t(r.Number());
    o.conn.m_nIntfType = std::uint16_t(r.Number());
    o.conn.m_strLabelFile = r.Text();
    // Sized before reading, so the loop takes exactly as many lists as RunCase wrote and the next
    // field read is the messages.
    o.offered.resize(std::size_t(r.Number()));
    for (auto& list : o.offered)
        list = r.List();
    o.messages = r.List();
    o.asked = r.List();
    o.waitBegins = int(r.Number());
    o.waitDepth = int(r.Number());
    o.openSessions = r.Number();
    o.moduleCard = int(r.Number());
    o.log = r.Text();
    return o;
}

// A bench of hundreds of resources: register devices that are not the
// card, message instruments, and one R7316 at the very end.
std::string HundredsOfResources()
{
    // 255 + 30 + 40 + 1 = 326 resources. The card comes last, so a search that stops early or has
    // a fixed limit below that misses it.
    std::string text = "resources:\n";
    for (int la = 1; la <= 255; ++la)
        text += "  - {resource: VXI0::" + std::to_string(la) + "::INSTR, type: vxi-device, manf_id: 0xF00}\n";
    for (int pad = 1; pad <= 30; ++pad)
        text += "  - {resource: GPIB0::" + std::to_string(pad) + "::INSTR, type: instrument}\n";
    // These differ from the card by model code: the log rows show 0x228 taken, and this is 0x229.
    for (int la = 1; la <= 40; ++la)
        text += "  - {resource: VXI1::" + std::to_string(la) + "::INSTR, type: vxi-device, model_code: 0x229}\n";
    text += "  - {resource: GPIB-VXI0::72::INSTR, type: r7316, slot: 5}\n";
    return text;
}
const std::string kGenerated = "generated:hundreds";

// The prefix gpib0::9:: has 10 characters, so 245 more make 255 in all.
const std::string kText255 = "gpib0::9::" + std::string(255 - 10, 'x');
std::string Upper(std::string s)
{
    // The cast keeps the argument within the range toupper accepts, since a negative char would be
    // undefined behaviour.
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The four messages discovery may show, word for word.
std::string ShownText(unsigned id)
{
    // Spelt out here instead of loaded by id, so a change in the string table shows as a failure.
    // An id outside the four yields a text that none of them matches.
    switch (id) {
    case res::IDS_NO_DRIVER:
        return "Could not find the instrument driver dll.  Creating non live panel.";
    case res::IDS_NO_VISA:
        return "Could not find VISA.DLL.  Creating non live panel.";
    case res::IDS_RM_FAILED:
        return "Open of default RM failed, creating non live panel.";
    case res::IDS_NOT_FOUND:
        return "Did not find instrument.  Creating non live panel.";
    default:
        return "unexpected message " + std::to_string(id);
    }
}

class DiscoveryTest : public ::testing::TestWithParam<Case> {
protected:
    fs::path BenchFile(const Case& c)
    {
        // Files in benches/ are returned without touching m_generated, so TearDown does not remove
        // them.
        if (c.bench != kGenerated)
            return kBenches / c.bench;
        // The process id keeps test processes that run side by side from sharing one file.
        const fs::path path = fs::temp_directory_path() / ("cvs_discovery_" + std::to_string(getpid()) + ".yaml");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the child opens it.
        std::ofstream(path) << HundredsOfResources();
        m_generated = path;
        return path;
    }
    void TearDown() override
    {
        // Also runs when the test body stopped at a failed assertion, so the generated file does
        // not stay behind.
        if (!m_generated.empty())
            fs::remove(m_generated);
    }
    fs::path m_generated;
};

TEST_P(DiscoveryTest, LeavesTheRightModule)
{
    const Case& c = GetParam();
    const fs::path bench = BenchFile(c);
    // Discovery happens in the child and comes back as one string; a crash there costs this row
    // and not the whole run.
    const auto report = RunInChild([&] { return RunCase(c, bench); });
    ASSERT_TRUE(report) << "discovery crashed or failed in the child";
    const Outcome o = Parse(*report);
    const Expect& e = c.expect;

    EXPECT_EQ(o.live, e.live);
    EXPECT_EQ(o.color, e.live ? kGreen : kDarkGrey);
    EXPECT_EQ(o.conn.m_strAddress, e.address);
    EXPECT_EQ(o.conn.m_nSlot, e.slot);
    EXPECT_EQ(o.conn.m_nLogicalAddr, e.la);
    EXPECT_EQ(o.conn.m_nCardNumber, e.card);
    EXPECT_EQ(o.conn.m_nIntfType, e.intf);
    EXPECT_EQ(o.conn.m_strLabelFile, "rack.lbl") << "discovery leaves the label file alone";
    EXPECT_EQ(o.offered, e.offered);
    const std::vector<std::string> noMessage;
    EXPECT_EQ(o.messages, e.message ? std::vector<std::string>{ShownText(e.message)} : noMessage);
    // The module reads the card number discovery settled; the non-live one says 1.
    EXPECT_EQ(o.moduleCard, e.live ? e.card : 1);

    // One wait is begun and, since the depth is back to 0, also ended, on the failing paths as on
    // the good ones.
    EXPECT_EQ(o.waitBegins, 1);
    EXPECT_EQ(o.waitDepth, 0);
    // Probe sessions, the search list and the resource manager are closed:
    // only the driver's own sessions of a live card stay (and the one the
    // count itself opened).
    if (o.openSessions >= 0) {
        // 3 - 1 = 2 sessions belong to the live card. Rows with refused libraries report -1 and do
        // not get here.
        EXPECT_EQ(o.openSessions, e.live ? 3 : 1);
    }
}

const Lists kNoDialog;
const std::string kVxi72 = "GPIB-VXI0::72::INSTR";
const std::string kVxi80 = "GPIB-VXI0::80::INSTR";
const std::string kBox = "GPIB0::9::INSTR";

// Some rows share a bench to show one difference. On la26.yaml the search settles card 3 from
// logical address 26, while the direct open leaves card 1. Cancelling on two_gpib_vxi.yaml gives a
// non-live panel without an address, while cancelling the card choice on switchbox_2_5.yaml keeps
// the live module with card 2, the first match. The high_card.yaml rows ask twice, first for the
// resource and then for the card.
INSTANTIATE_TEST_SUITE_P(
    Benches, DiscoveryTest,
    ::testing::Values(
        // Nothing to work with.
        Case{"NoVisaLibrary", "one_gpib_vxi.yaml", "", {}, NonLive(res::IDS_NO_VISA), {"libvisa.so", "libvisa.so.0"}},
        Case{"NoDriver", "one_gpib_vxi.yaml", "", {}, NonLive(res::IDS_NO_DRIVER), {"cvr7316_32.so"}},
        Case{"ResourceManagerFails", "bad.yaml", "", {}, NonLive(res::IDS_RM_FAILED)},
        Case{"EmptyBench", "empty.yaml", "", {}, NonLive(res::IDS_NOT_FOUND)},
        // Found by itself.
        Case{"OneGpibVxiCard", "one_gpib_vxi.yaml", "", {}, Live(kVxi72, 5, 72, 1, 3)},
        Case{"VisaUnderItsVersionedName", "one_gpib_vxi.yaml", "", {}, Live(kVxi72, 5, 72, 1, 3), {"libvisa.so"}},
        Case{"OneAmongOthers", "mixed.yaml", "", {}, Live(kVxi72, 5, 72, 1, 3)},
        Case{"GpibVxiAndSwitchboxPair", "pair.yaml", "", {}, Live(kVxi72, 5, 72, 1, 3)},
        Case{"DirectVxiCard", "vxi.yaml", "", {}, Live("VXI0::24::INSTR", 2, 24, 1, 2)},
        Case{"La26GuessesCard3", "la26.yaml", "", {}, Live("GPIB-VXI0::26::INSTR", 3, 26, 3, 3)},
        Case{"La26WrongGuessScans", "la26_card1.yaml", "", {}, Live("GPIB-VXI0::26::INSTR", 3, 26, 1, 3)},
        Case{"Primary9Secondary3", "gpib_9_3.yaml", "", {}, Live("GPIB0::9::3::INSTR", -1, 10903, 4, 1)},
        Case{"NoIdentInsideAPathIsNoOption", "one_gpib_vxi.yaml", "/l data/new/x.lbl", {}, Live(kVxi72, 5, 72, 1, 3)},
        // The user chooses.
        Case{"TwoGpibVxiCardsChooseSecond",
             "two_gpib_vxi.yaml",
             "",
             {{fw::IDOK, 1}},
             Live(kVxi80, 6, 80, 1, 3, {{kVxi72, kVxi80}})},
        Case{"TwoGpibVxiCardsCancel", "two_gpib_vxi.yaml", "", {}, NonLive(0, "", {{kVxi72, kVxi80}})},
        Case{"NoIdentAsksForOne", "one_gpib_vxi.yaml", "/n", {{fw::IDOK, 0}}, Live(kVxi72, 5, 72, 1, 3, {{kVxi72}})},
        Case{"NoIdentListsEveryResourceThatOpens",
             "mixed.yaml",
             "-N",
             {},
             NonLive(0, "", {{"GPIB0::22::INSTR", "VXI0::16::INSTR", kVxi72}})},
        Case{"SwitchboxCards2And5ChooseSecond",
             "switchbox_2_5.yaml",
             "",
             {{fw::IDOK, 1}},
             Live(kBox, -1, 10900, 5, 1, {{"Card 2  ", "Card 5  "}})},
        Case{"SwitchboxCards2And5Cancel",
             "switchbox_2_5.yaml",
             "",
             {},
             Live(kBox, -1, 10900, 2, 1, {{"Card 2  ", "Card 5  "}})},
        Case{"HighCardAsksAndReadsTwoDigits",
             "high_card.yaml",
             "",
             {{fw::IDOK, 1}, {fw::IDOK, 1}},
             Live(kBox, -1, 10900, 13, 1, {{kVxi72, kBox}, {"Card 12  ", "Card 13  "}})},
        Case{"HighCardFirstEntry",
             "high_card.yaml",
             "",
             {{fw::IDOK, 1}, {fw::IDOK, 0}},
             Live(kBox, -1, 10900, 12, 1, {{kVxi72, kBox}, {"Card 12  ", "Card 13  "}})},
        // Not the card.
        Case{"R7316TextWithoutSwitchboxText", "r7316_text_no_switchbox.yaml", "", {}, NonLive(res::IDS_NOT_FOUND)},
        // Direct open.
        Case{"DirectLowerCaseText",
             "la26.yaml",
             "/a gpib-vxi0::26::instr",
             {},
             Live("GPIB-VXI0::26::INSTR", 3, 26, 1, 3)},
        Case{"DirectEmptyText", "one_gpib_vxi.yaml", "/a", {}, NonLive(0)},
        Case{"DirectUnknownResource", "one_gpib_vxi.yaml", "-a GPIB0::3::INSTR", {}, NonLive(0, "GPIB0::3::INSTR")},
        // Bad input.
        Case{"HundredsOfResources", kGenerated, "", {}, Live(kVxi72, 5, 72, 1, 3)},
        Case{"DirectText255", "one_gpib_vxi.yaml", "/a " + kText255, {}, NonLive(0, Upper(kText255))},
        Case{"DirectText1000",
             "one_gpib_vxi.yaml",
             "/a " + std::string(1000, 'q'),
             {},
             NonLive(0, std::string(1000, 'Q'))},
        Case{"RepliesWithoutTerminator", "no_term.yaml", "", {}, Live(kBox, -1, 10900, 2, 1)},
        Case{"RepliesLongerThanRead", "long_replies.yaml", "", {}, Live(kBox, -1, 10900, 2, 1)},
        Case{"SwitchboxNeverAnswersNone", "never_none.yaml", "", {}, NonLive(res::IDS_NOT_FOUND)},
        Case{"CardQueryTimesOut", "card_query_timeout.yaml", "", {}, NonLive(res::IDS_NOT_FOUND)},
        Case{"IdentificationTimesOut", "idn_timeout.yaml", "", {}, Live(kVxi72, 5, 72, 1, 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// What /d tells of a discovery: every line, each matched as a whole by a
// regular expression.
struct LogCase {
    const char* name;
    // Its name is empty, since the outer name labels the test, and its expectation is not compared
    // here.
    Case run;
    // Regular expressions without the "cvs7316: " prefix, so dots, brackets and question marks
    // that are meant literally need a backslash.
    std::vector<std::string> lines;
};

void PrintTo(const LogCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiscoveryLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(DiscoveryLog, TellsEachStep)
{
    const LogCase& c = GetParam();
    // The bench path is built directly, so a row here must name a file in benches/ and not the
    // generated bench.
    const auto report = RunInChild([&] { return RunCase(c.run, kBenches / c.run.bench); });
    ASSERT_TRUE(report);
    std::istringstream in(Parse(*report).log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Stops on a different count, so the loop below can index both lists, and prints the whole log
    // for comparison.
    ASSERT_EQ(lines.size(), c.lines.size()) << Parse(*report).log;
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex("cvs7316: " + c.lines[i])))
            << "line " << i << ": " << lines[i] << "\nexpected: " << c.lines[i];
}

// The directory is left open, since it depends on where the library was found.
const std::string kLoadedVisa =
    "loaded libvisa\\.so from /.+/libvisa\\.so \\(found on the loader path, where a system VISA comes first\\)";
const std::string kLoadedDriver = "loaded cvr7316_32\\.so from /.+/cvr7316_32\\.so";
const std::string kSearch = "viFindRsrc \"\\?\\*INSTR\" found ";

// The mixed.yaml bench has 4 resources. With identification one of them is taken and connected
// without asking; with -N the three that open become candidates, and GPIB0::5::INSTR is skipped
// because it fails to open. The vxi.yaml row expects reset on although /r is not given, with
// direct VXI named as the reason. The backslashes before x0A match a literal backslash: the log
// prints the newline of the reply as text.
INSTANTIATE_TEST_SUITE_P(
    Benches, DiscoveryLog,
    ::testing::Values(
        LogCase{"NoVisaLibrary",
                {"", "one_gpib_vxi.yaml", "", {}, {}, {"libvisa.so", "libvisa.so.0"}},
                {"cannot load libvisa\\.so: taken away", "cannot load libvisa\\.so\\.0: taken away",
                 "no VISA library \\(libvisa\\.so\\) was found; the panel is not live",
                 "message \"Could not find VISA\\.DLL\\.  Creating non live panel\\.\"", "panel non-live"}},
        LogCase{"NoDriver",
                {"", "one_gpib_vxi.yaml", "", {}, {}, {"cvr7316_32.so"}},
                {kLoadedVisa, "cannot load cvr7316_32\\.so: taken away",
                 "the card's driver cvr7316_32\\.so was not found; the panel is not live",
                 "message \"Could not find the instrument driver dll\\.  Creating non live panel\\.\"",
                 "panel non-live"}},
        LogCase{"OneAmongOthers",
                {"", "mixed.yaml", "", {}, {}},
                {kLoadedVisa, kLoadedDriver, kSearch + "4 resources",
                 "resource \"GPIB0::22::INSTR\" skipped: interface GPIB \\(1\\), \\*IDN\\? reply "
                 "\"OTHERCO,SCOPE,0,1\\.0\\\\x0A\" is no switchbox",
                 "resource \"VXI0::16::INSTR\" skipped: interface VXI \\(2\\), manufacturer id 0xF00, model code 0x100",
                 "resource \"GPIB0::5::INSTR\" skipped: open returned VI_ERROR_RSRC_NFOUND \\(0xBFFF0011, resource not "
                 "found\\)",
                 "resource \"GPIB-VXI0::72::INSTR\" taken: interface GPIB-VXI \\(3\\), manufacturer id 0xFFF, model "
                 "code 0x228",
                 "connecting to \"GPIB-VXI0::72::INSTR\", the only candidate",
                 "\"GPIB-VXI0::72::INSTR\": slot 5, logical address 72, interface GPIB-VXI \\(3\\)",
                 "cvr7316_init \"GPIB-VXI0::72::INSTR\" with reset off returned VI_SUCCESS \\(0x00000000, success\\)",
                 "card chosen: \"GPIB-VXI0::72::INSTR\", card number 1, slot 5, logical address 72, interface "
                 "GPIB-VXI \\(3\\); panel live"}},
        LogCase{
            "SwitchboxWithReset",
            {"", "switchbox_2_5.yaml", "/r", {{fw::IDOK, 1}}, {}},
            {kLoadedVisa, kLoadedDriver, kSearch + "1 resource",
             "resource \"GPIB0::9::INSTR\" taken: interface GPIB \\(1\\), switchbox \"[^\"]+\", card 2 answered "
             "\"CORVANTA,R7316[^\"]*\"",
             "connecting to \"GPIB0::9::INSTR\", the only candidate",
             "\"GPIB0::9::INSTR\": slot -1, logical address 10900, interface GPIB \\(1\\)",
             "cvr7316_init \"GPIB0::9::INSTR\" with reset on \\(/r\\) returned VI_SUCCESS \\(0x00000000, success\\)",
             "card chosen: \"GPIB0::9::INSTR\", card number 5, slot -1, logical address 10900, interface GPIB "
             "\\(1\\); panel live"}},
        LogCase{"DirectVxiIsReset",
                {"", "vxi.yaml", "", {}, {}},
                {kLoadedVisa, kLoadedDriver, kSearch + "1 resource",
                 "resource \"VXI0::24::INSTR\" taken: interface VXI \\(2\\), manufacturer id 0xFFF, model code 0x228",
                 "connecting to \"VXI0::24::INSTR\", the only candidate",
                 "\"VXI0::24::INSTR\": slot 2, logical address 24, interface VXI \\(2\\)",
                 "cvr7316_init \"VXI0::24::INSTR\" with reset on \\(direct VXI\\) returned VI_SUCCESS \\(0x00000000, "
                 "success\\)",
                 "card chosen: \"VXI0::24::INSTR\", card number 1, slot 2, logical address 24, interface VXI "
                 "\\(2\\); panel live"}},
        LogCase{"NoIdentCancelled",
                {"", "mixed.yaml", "-N", {}, {}},
                {kLoadedVisa, kLoadedDriver, kSearch + "4 resources",
                 "resource \"GPIB0::22::INSTR\" taken: interface GPIB \\(1\\), not identified \\(/n\\)",
                 "resource \"VXI0::16::INSTR\" taken: interface VXI \\(2\\), not identified \\(/n\\)",
                 "resource \"GPIB0::5::INSTR\" skipped: open returned VI_ERROR_RSRC_NFOUND \\(0xBFFF0011, resource not "
                 "found\\)",
                 "resource \"GPIB-VXI0::72::INSTR\" taken: interface GPIB-VXI \\(3\\), not identified \\(/n\\)",
                 "asking the user to choose among 3 candidates", "the choice was cancelled", "panel non-live"}},
        LogCase{"DirectUnknownResource",
                {"", "one_gpib_vxi.yaml", "-a gpib0::3::instr", {}, {}},
                {kLoadedVisa, kLoadedDriver, "opening \"GPIB0::3::INSTR\" directly \\(/a\\), without a search",
                 "\"GPIB0::3::INSTR\": slot -1, logical address -1, interface \\(0\\), open returned "
                 "VI_ERROR_RSRC_NFOUND \\(0xBFFF0011, resource not found\\)",
                 "cvr7316_init \"GPIB0::3::INSTR\" with reset off returned VI_ERROR_RSRC_NFOUND \\(0xBFFF0011, "
                 "resource not found\\)",
                 "GPIB0::3::INSTR: resource not found; the panel is not live", "panel non-live"}},
        LogCase{"NothingFound",
                {"", "empty.yaml", "", {}, {}},
                {kLoadedVisa, kLoadedDriver, "viFindRsrc .* returned VI_ERROR_RSRC_NFOUND .*",
                 "no R7316 found: the resource search found nothing \\(resource not found\\); the panel is not live",
                 "message \"Did not find instrument\\.  Creating non live panel\\.\"", "panel non-live"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The library names tried, in order, and never a path.
TEST(DiscoveryLoading, TriesBothVisaNamesThenNothingElse)
{
    // The expected module in this case is not looked at; just the names asked for are compared.
    const Case c{"", "one_gpib_vxi.yaml", "", {}, NonLive(res::IDS_NO_VISA), {"libvisa.so", "libvisa.so.0"}};
    const auto report = RunInChild([&] { return RunCase(c, kBenches / c.bench); });
    ASSERT_TRUE(report);
    EXPECT_EQ(Parse(*report).asked, (std::vector<std::string>{"libvisa.so", "libvisa.so.0"}));

    const Case d{"", "one_gpib_vxi.yaml", "", {}, Expect(), {}};
    const auto live = RunInChild([&] { return RunCase(d, kBenches / d.bench); });
    ASSERT_TRUE(live);
    // The first name loads, so the versioned one is not tried, and the driver is asked for after
    // it.
    EXPECT_EQ(Parse(*live).asked, (std::vector<std::string>{"libvisa.so", "cvr7316_32.so"}));
}

}  // namespace
