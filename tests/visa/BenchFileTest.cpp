// The bench and state files as the loaded library meets them: the
// simulated bench only when asked for, every bad bench file gives its one
// message and a failed resource manager, never a hang; a state dump that
// cannot be written whole says why.
#include "FreshLibrary.h"
#include "ScratchDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <dlfcn.h>
#include <sys/resource.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Checks how the library reacts to its environment variables: which bench it serves, how it
// refuses a bad bench file, how it writes its state file and what its call trace says. Each test
// hands the variables and a callback to RunWithFreshLibrary, so that every case meets a newly
// loaded library. The callback reports through its return value, which becomes the child's exit
// code, and through standard error; the assertions on both are made afterwards in the test itself.
// The state file is written only after the callback has returned, which is why no callback looks
// at it.
std::string WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
    return path;
}

// The result is turned round: 0, the passing exit code, stands for the expected failure, and 1 for
// a manager that opened or another status.
int OpenResourceManager(const VisaEntryPoints& api)
{
    ViSession rm = VI_NULL;
    const ViStatus status = api.openDefaultRM(&rm);
    return status == VI_ERROR_SYSTEM_ERROR && rm == VI_NULL ? 0 : 1;
}

// What a search for every instrument and an open of the built-in card give
// for each value of VISA_SIM_BENCH: without it only real transports are
// served, and there are none here.
struct BenchAskedCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* value;  // empty: unset
    ViStatus find;
    ViUInt32 found;
    ViStatus open;
};

class BenchAsked : public testing::TestWithParam<BenchAskedCase> {};

// The child returns a different number for each step that goes wrong, so the exit code alone tells
// which check failed.
TEST_P(BenchAsked, ServedOnlyWhenNamed)
{
    const BenchAskedCase c = GetParam();
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_SIM_BENCH", c.value}}, [c](const VisaEntryPoints& api) {
        ViSession rm = VI_NULL, vi = VI_NULL;
        ViFindList list = VI_NULL;
        // Starts at a value no row expects, so a search that finds nothing must itself write 0 to
        // pass.
        ViUInt32 count = 99;
        ViChar desc[VI_FIND_BUFLEN] = {};
        if (api.openDefaultRM(&rm) != VI_SUCCESS)
            return 1;
        // A failed search must still set the count. In the unset row the status is
        // VI_ERROR_RSRC_NFOUND and a count left at 99 ends here with 2.
        if (api.findRsrc(rm, "?*INSTR", &list, &count, desc) != c.find || (c.found == 0 && count != 0))
            return 2;
        if (c.found != count)
            return 3;
        // No libgpib.so.0 on this loader path: GPIB resources are simply absent.
        if (api.open(rm, "GPIB0::9::INSTR", VI_NULL, 0, &vi) != VI_ERROR_RSRC_NFOUND)
            return 5;
        return api.open(rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &vi) == c.open ? 0 : 4;
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // Having no bench is an ordinary state and not a fault, so the library must stay silent in
    // both rows.
    EXPECT_EQ(outcome.standardError, "");
}

// The search for INSTR resources finds exactly one with the built-in bench, the card that the last
// step opens, and none without it.
INSTANTIATE_TEST_SUITE_P(Table, BenchAsked,
                         testing::Values(BenchAskedCase{"unset", "", VI_ERROR_RSRC_NFOUND, 0, VI_ERROR_RSRC_NFOUND},
                                         BenchAskedCase{"builtin", "builtin", VI_SUCCESS, 1, VI_SUCCESS}),
                         [](const testing::TestParamInfo<BenchAskedCase>& info) {
                             return std::string(info.param.name);
                         });

// One faulty bench. The fault text begins with its own punctuation because the message takes two
// forms: a fault of the whole file follows the path with a colon, a fault inside it with a comma
// and the line number.
struct BadBenchCase {
    const char* name;
    std::function<std::string(const std::string& dir)> make;  // returns the bench path
    std::string fault;                                        // what follows "libvisa: bad bench file <path>"
};

// GoogleTest calls this to print a parameter; without it the report would show the raw bytes of
// the struct.
void PrintTo(const BadBenchCase& c, std::ostream* out)
{
    *out << c.name;
}

class BadBenchFile : public testing::TestWithParam<BadBenchCase> {};

TEST_P(BadBenchFile, RefusedWithItsMessageInTime)
{
    // Must outlive the child, which opens the path that make() prepares inside this directory.
    ScratchDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = GetParam().make(dir.Path().string());
    // The limit of 5 s turns a library that blocks or loops on the file into a failed test and not
    // a stuck test run.
    const ChildOutcome outcome =
        RunWithFreshLibrary({{"VISA_SIM_BENCH", path}}, OpenResourceManager, std::chrono::seconds(5));
    ASSERT_TRUE(outcome.finished) << "the library hung on " << path;
    EXPECT_EQ(outcome.exitCode, 0) << "viOpenDefaultRM must fail with VI_ERROR_SYSTEM_ERROR";
    // Compared as a whole, so a second message or any extra output fails as well as a wrong text.
    EXPECT_EQ(outcome.standardError, "libvisa: bad bench file " + path + GetParam().fault + "\n");
}

std::string Nested(int depth)
{
    return "resources:\n  - resource: GPIB0::9\n    type: switchbox\n    cards: " + std::string(depth, '[') +
           std::string(depth, ']') + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBenchFile,
    testing::Values(BadBenchCase{"fifo",
                                 [](const std::string& d) {
                                     const std::string p = d + "/bench.yaml";
                                     // Opening a FIFO for reading normally blocks until a writer
                                     // comes, and here none ever does. The library can give its
                                     // message in time only if it does not wait for one.
                                     mkfifo(p.c_str(), 0600);
                                     return p;
                                 },
                                 ": the file is a FIFO, not a regular file"},
                    BadBenchCase{"directory", [](const std::string& d) { return d; },
                                 ": the file is a directory, not a regular file"},
                    BadBenchCase{"device", [](const std::string&) { return std::string("/dev/null"); },
                                 ": the file is a character device, not a regular file"},
                    BadBenchCase{"missing", [](const std::string& d) { return d + "/none.yaml"; },
                                 ": the file cannot be opened: No such file or directory"},
                    BadBenchCase{"duplicate key",
                                 [](const std::string& d) {
                                     return WriteText(d + "/b.yaml",
                                                      "resources:\n  - resource: GPIB-VXI0::72\n    type: r7316\n"
                                                      "    slot: 5\n    slot: 6\n");
                                 },
                                 ", line 5: the key 'slot' is given twice (first on line 4)"},
                    BadBenchCase{"deep nesting",
                                 [](const std::string& d) { return WriteText(d + "/b.yaml", Nested(100000)); },
                                 ", line 4: the nesting is deeper than 500 levels"},
                    BadBenchCase{"empty", [](const std::string& d) { return WriteText(d + "/b.yaml", ""); },
                                 ": the file is empty; it must be a map with 'resources'"}),
    [](const testing::TestParamInfo<BadBenchCase>& info) {
        // GoogleTest accepts no blanks in a test name, so "duplicate key" becomes "duplicate_key".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

// Closes a relay, so the dump has something to say, and unloads.
int CloseOneRelay(const VisaEntryPoints& api)
{
    // Neither session is closed here: the relay has to be still closed when the state is written.
    ViSession rm = VI_NULL, vi = VI_NULL;
    if (api.openDefaultRM(&rm) != VI_SUCCESS || api.open(rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &vi) != VI_SUCCESS)
        return 1;
    static const char kCommand[] = "ROUT:CLOS (@105)";
    // The length leaves out the terminating zero. The channel 105 of this command is what the
    // tests later look for as "closed: [105]".
    return api.write(vi, reinterpret_cast<ViConstBuf>(kCommand), sizeof kCommand - 1, nullptr) == VI_SUCCESS ? 0 : 1;
}

// One state path that cannot be written. The reason is a regular expression because the size of
// the dump, shown as a byte count, is not fixed.
struct StateFileCase {
    const char* name;
    std::function<std::string(const std::string& dir)> make;  // returns the state path
    std::string why;  // what follows "libvisa: the state file <path> is not written whole: ", a regex
};

void PrintTo(const StateFileCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnwritableStateFile : public testing::TestWithParam<StateFileCase> {};

TEST_P(UnwritableStateFile, SaysWhyOnStandardError)
{
    ScratchDir dir;
    const std::string path = GetParam().make(dir.Path().string());
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_SIM_STATE", path}}, CloseOneRelay);
    ASSERT_TRUE(outcome.finished) << "the dump hung on " << path;
    // The dump's failure is only reported; it must not change the exit code of the program that
    // used the library.
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string head = "libvisa: the state file " + path + " is not written whole: ";
    // The head is compared literally, as the path may hold characters with a meaning in a regular
    // expression. It must also stop the test on a mismatch: with an output shorter than the head,
    // the substr in the next check would throw.
    ASSERT_EQ(outcome.standardError.substr(0, head.size()), head) << outcome.standardError;
    EXPECT_THAT(outcome.standardError.substr(head.size()), testing::MatchesRegex(GetParam().why));
}

// The rows fail at different steps: /dev/full opens but refuses each write for lack of space,
// while the other three already fail to open.
INSTANTIATE_TEST_SUITE_P(
    Table, UnwritableStateFile,
    testing::Values(StateFileCase{"full_device", [](const std::string&) { return std::string("/dev/full"); },
                                  "only 0 of [0-9]+ bytes written: No space left on device\n"},
                    StateFileCase{"missing_folder", [](const std::string& d) { return d + "/no/state.yaml"; },
                                  "cannot open it: No such file or directory\n"},
                    StateFileCase{"directory", [](const std::string& d) { return d; },
                                  "cannot open it: Is a directory\n"},
                    StateFileCase{"fifo_without_reader",
                                  [](const std::string& d) {
                                      const std::string p = d + "/state.fifo";
                                      // A blocking open for writing would wait for a reader for
                                      // ever. The expected "No such device or address" is what a
                                      // non-blocking open gives when there is no reader.
                                      mkfifo(p.c_str(), 0600);
                                      return p;
                                  },
                                  "cannot open it: No such device or address\n"}),
    [](const testing::TestParamInfo<StateFileCase>& info) { return std::string(info.param.name); });

TEST(StateFile, WrittenWholeSaysNothing)
{
    ScratchDir dir;
    const std::string path = dir.Path().string() + "/state.yaml";
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_SIM_STATE", path}}, CloseOneRelay);
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.standardError, "");
    std::ifstream in(path);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("closed: [105]"), std::string::npos) << text;
}

// Reads the whole file; one that cannot be opened gives an empty string, so callers compare with
// text that is not empty.
std::string Contents(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(StateFile, SymbolicLinkThereIsReplacedNeverWrittenThrough)
{
    ScratchDir dir;
    const std::string target = dir.Path().string() + "/precious.txt";
    const std::string path = dir.Path().string() + "/state.yaml";
    std::ofstream(target) << "precious\n";
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_SIM_STATE", path}}, CloseOneRelay);
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.standardError, "");
    // Had the library opened the link and written, the dump would now be in the target.
    EXPECT_EQ(Contents(target), "precious\n");
    struct stat info {};
    // lstat looks at the name itself. A plain stat would follow a link that was still there and
    // find a regular file either way.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_NE(Contents(path).find("closed: [105]"), std::string::npos);
}

TEST(StateFile, FailedWriteKeepsThePreviousFileAndSaysSo)
{
    ScratchDir dir;
    const std::string path = dir.Path().string() + "/state.yaml";
    // These 9 bytes fit within the 16-byte limit set below, so only the new dump can run into it.
    std::ofstream(path) << "previous\n";
    // Files of at most 16 bytes, as on a disk that is full.
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_SIM_STATE", path}}, [](const VisaEntryPoints& api) {
        // Runs before the limit is set, so that loading the library and closing the relay are not
        // touched by it and only the dump is.
        const int code = CloseOneRelay(api);
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with "File too large", the error the library has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &small);
        return code;
    });
    ASSERT_TRUE(outcome.finished);
    // The dots and stars stand for the path and the dump's size; the 16 is fixed, as it is the
    // limit itself.
    EXPECT_THAT(outcome.standardError,
                testing::MatchesRegex("libvisa: the state file .* is not written whole: only 16 of [0-9]+ bytes "
                                      "written: File too large; the previous file is kept\n"));
    EXPECT_EQ(Contents(path), "previous\n");
    // The one entry is state.yaml. A partly written file left beside it would make the count 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator{}),
              1);  // no temporary file left
}

}  // namespace

// VISA_TRACE=- writes one line per traced call on standard error: the
// function, its arguments with the buffer escaped, the resource and the
// status by name.
TEST(VisaTrace, OneLinePerCallOnStandardError)
{
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_TRACE", "-"}}, [](const VisaEntryPoints& visa) {
        ViSession rm = VI_NULL;
        ViSession vi = VI_NULL;
        if (visa.openDefaultRM(&rm) != VI_SUCCESS ||
            visa.open(rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &vi) != VI_SUCCESS)
            return 1;
        ViUInt32 n = 0;
        // The length 6 includes the line feed, which lets the test see how the trace treats a
        // control character.
        visa.write(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n);
        visa.close(vi);
        return 0;
    });
    ASSERT_TRUE(outcome.finished);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("viWrite(0x"), std::string::npos) << outcome.standardError;
    // Looks for a backslash followed by an n, two characters: a raw line feed in the output would
    // break the rule of one line per call.
    EXPECT_NE(outcome.standardError.find(", \"*IDN?\\n\", 6, "), std::string::npos) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("GPIB-VXI0::72::INSTR = VI_SUCCESS ("), std::string::npos)
        << outcome.standardError;
}

// An empty value counts as off, the same as no variable.
TEST(VisaTrace, OffWritesNothing)
{
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_TRACE", ""}}, [](const VisaEntryPoints& visa) {
        ViSession rm = VI_NULL;
        ViSession vi = VI_NULL;
        visa.openDefaultRM(&rm);
        visa.open(rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &vi);
        ViUInt32 n = 0;
        visa.write(vi, reinterpret_cast<ViConstBuf>("*IDN?\n"), 6, &n);
        return 0;
    });
    ASSERT_TRUE(outcome.finished);
    // Only the absence of the traced call is checked. The results of the calls in the child are
    // not looked at, since other tests cover them.
    EXPECT_EQ(outcome.standardError.find("viWrite"), std::string::npos) << outcome.standardError;
}

namespace {

// An entry point of the library the child loaded.
template <typename F>
F Entry(const VisaEntryPoints& visa, const char* name)
{
    // Asks the handle of the library the child loaded, so that the call goes to that copy. A name
    // the library does not export gives a null pointer.
    return reinterpret_cast<F>(dlsym(visa.library, name));
}
// The header's declaration supplies just the type, through decltype, and the name as a string
// supplies the lookup; the function itself is not called or linked by name here.
#define VISA_ENTRY(visa, name) Entry<decltype(&name)>(visa, #name)

// A child's library, a resource manager and a session on the built-in card.
struct TraceContext {
    // The rows' functions are plain pointers and cannot capture anything, so all they need from
    // the child reaches them through this struct.
    const VisaEntryPoints& visa;
    ViSession rm = VI_NULL;
    ViSession vi = VI_NULL;
};

// One call; the trace shows it as `name(... shows ...) vi=... = status (... ms)`.
struct TraceCase {
    // The name and the status go into a regular expression and must match the trace exactly; the
    // name is the function's own, without the library's prefix or a suffix for the row.
    const char* name;
    const char* status;
    const char* shows;
    ViStatus (*call)(TraceContext&);
    // What a call needs beforehand goes here, because lines traced during the setup fall outside
    // the marks and are not counted.
    void (*setup)(TraceContext&) = nullptr;  // runs before, untold
};

void PrintTo(const TraceCase& c, std::ostream* out)
{
    *out << c.name << " " << c.status;
}

// Global for the same reason: a lambda without captures can still reach it, and it has the length
// that the text outputs may need.
ViChar g_text[VI_FIND_BUFLEN];  // where the cases' calls write their text

// The lines the trace wrote for the call alone, between two marks.
std::vector<std::string> LinesOfTheCall(const std::string& output)
{
    // Returns the lines between the marks without their line feeds. Missing or reversed marks give
    // an empty list, which the caller's check for one line then reports together with the whole
    // output.
    const auto begin = output.find("<call>\n");
    const auto end = output.find("</call>\n");
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return {};
    // The opening mark is 7 characters long with its line feed, so the text starts right after it.
    std::istringstream in(output.substr(begin + 7, end - begin - 7));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class TracedCall : public testing::TestWithParam<TraceCase> {};

TEST_P(TracedCall, IsOneLineWithItsArgumentsAndStatus)
{
    const TraceCase& c = GetParam();
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_TRACE", "-"}}, [&c](const VisaEntryPoints& visa) {
        TraceContext context{visa};
        if (visa.openDefaultRM(&context.rm) != VI_SUCCESS ||
            visa.open(context.rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &context.vi) != VI_SUCCESS)
            return 1;
        // Runs before the opening mark, so its own traced calls are left out of the count.
        if (c.setup)
            c.setup(context);
        // Standard error is not held back in a full buffer, so the marks and the trace lines keep
        // the order in which they were written.
        std::fputs("<call>\n", stderr);
        // The returned status is not checked here, because the pattern below requires it by name
        // in the trace.
        c.call(context);
        std::fputs("</call>\n", stderr);
        return 0;
    });
    ASSERT_TRUE(outcome.finished);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    const auto lines = LinesOfTheCall(outcome.standardError);
    ASSERT_EQ(lines.size(), 1u) << outcome.standardError;
    // The pattern has to cover the whole line, from the leading time to the closing duration, so
    // text added at either end fails too.
    EXPECT_THAT(lines[0], testing::MatchesRegex("[0-9:.]+ [0-9]+ " + std::string(c.name) +
                                                "\\(.*\\) vi=0x[0-9A-F]+.* = " + c.status + " \\([0-9.]+ ms\\)"));
    // A plain substring, since texts such as "?*INSTR" or an open parenthesis would mean something
    // else in a regular expression.
    EXPECT_THAT(lines[0], testing::HasSubstr(c.shows));
}

// A search's and an open's outputs show after `->`; what failed shows the
// pointer it was given; a formatted call shows its format strings only.
INSTANTIATE_TEST_SUITE_P(
    Table, TracedCall,
    testing::Values(
        TraceCase{"viOpenDefaultRM", "VI_SUCCESS", "viOpenDefaultRM(->0x",
                  [](TraceContext& c) { return c.visa.openDefaultRM(&c.rm); }},
        TraceCase{"viOpen", "VI_SUCCESS", "(0x10000, \"GPIB-VXI0::72::INSTR\", 0, 0, ->0x",
                  [](TraceContext& c) { return c.visa.open(c.rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &c.vi); }},
        TraceCase{"viOpen", "VI_ERROR_RSRC_NFOUND", "\"GPIB-VXI0::9::INSTR\", 0, 0, 0x",
                  [](TraceContext& c) { return c.visa.open(c.rm, "GPIB-VXI0::9::INSTR", VI_NULL, 0, &c.vi); }},
        TraceCase{"viClose", "VI_SUCCESS", " GPIB-VXI0::72::INSTR = ",  // the resource it closed
                  [](TraceContext& c) { return c.visa.close(c.vi); }},
        TraceCase{"viFindRsrc", "VI_SUCCESS", ", \"?*INSTR\", ->0x",
                  [](TraceContext& c) {
                      // Static, as are the outputs of the other rows, so that they outlast the
                      // call that fills them.
                      static ViFindList list;
                      static ViUInt32 count;
                      return c.visa.findRsrc(c.rm, "?*INSTR", &list, &count, g_text);
                  }},
        TraceCase{"viFindRsrc", "VI_SUCCESS", ", ->1, ->\"GPIB-VXI0::72::INSTR\")",
                  [](TraceContext& c) {
                      // The same search again, for the end of its line: the list handle printed in
                      // between has no fixed value, so one text cannot cover both halves.
                      static ViFindList list;
                      static ViUInt32 count;
                      return c.visa.findRsrc(c.rm, "?*INSTR", &list, &count, g_text);
                  }},
        TraceCase{"viParseRsrc", "VI_SUCCESS", ", \"GPIB-VXI0::72::INSTR\", ->3, ->0)",
                  [](TraceContext& c) {
                      // The 3 expected in the trace is VI_INTF_GPIB_VXI, the interface type, and
                      // the 0 is the board number from the name.
                      static ViUInt16 type, board;
                      return VISA_ENTRY(c.visa, viParseRsrc)(c.rm, "GPIB-VXI0::72::INSTR", &type, &board);
                  }},
        TraceCase{"viGetAttribute", "VI_SUCCESS", ", VI_ATTR_TMO_VALUE, ->2000)",
                  [](TraceContext& c) {
                      static ViUInt32 timeout;
                      return VISA_ENTRY(c.visa, viGetAttribute)(c.vi, VI_ATTR_TMO_VALUE, &timeout);
                  }},
        TraceCase{"viGetAttribute", "VI_SUCCESS", ", VI_ATTR_RSRC_NAME, ->\"GPIB-VXI0::72::INSTR\")",
                  [](TraceContext& c) { return VISA_ENTRY(c.visa, viGetAttribute)(c.vi, VI_ATTR_RSRC_NAME, g_text); }},
        // The value is read with the attribute's width, not the bytes around it.
        TraceCase{"viGetAttribute", "VI_SUCCESS", ", VI_ATTR_TERMCHAR, ->10)",
                  [](TraceContext& c) {
                      // The library writes one byte, 0x0A, and the trace must show 10. Reading all
                      // four bytes on a little-endian machine would show 0xAAAAAA0A instead.
                      static ViUInt32 wider = 0xAAAAAAAA;
                      return VISA_ENTRY(c.visa, viGetAttribute)(c.vi, VI_ATTR_TERMCHAR, &wider);
                  }},
        TraceCase{"viGetAttribute", "VI_SUCCESS", ", VI_ATTR_TRIG_ID, ->-1)",
                  [](TraceContext& c) {
                      // This attribute is a signed 16-bit number. Its two bytes FF FF must show as
                      // -1, not as 65535 and not mixed with the AA bytes that follow.
                      static ViUInt32 wider = 0xAAAAAAAA;
                      return VISA_ENTRY(c.visa, viGetAttribute)(c.vi, VI_ATTR_TRIG_ID, &wider);
                  }},
        TraceCase{"viGetAttribute", "VI_SUCCESS", ", VI_ATTR_TERMCHAR_EN, ->VI_FALSE)",
                  [](TraceContext& c) {
                      // Starts at the opposite value, so a VI_FALSE in the trace can only be what
                      // the call wrote.
                      static ViBoolean flag = VI_TRUE;
                      return VISA_ENTRY(c.visa, viGetAttribute)(c.vi, VI_ATTR_TERMCHAR_EN, &flag);
                  }},
        TraceCase{"viGetAttribute", "VI_ERROR_NSUP_ATTR", ", 0x3FFF0FFF, 0x",  // no name: hex, and the address
                  [](TraceContext& c) {
                      static ViUInt32 value;
                      return VISA_ENTRY(c.visa, viGetAttribute)(c.vi, 0x3FFF0FFFu, &value);
                  }},
        TraceCase{"viSetAttribute", "VI_SUCCESS", ", VI_ATTR_TMO_VALUE, 500)",
                  [](TraceContext& c) { return VISA_ENTRY(c.visa, viSetAttribute)(c.vi, VI_ATTR_TMO_VALUE, 500); }},
        TraceCase{"viSetAttribute", "VI_SUCCESS", ", VI_ATTR_TRIG_ID, -1)",
                  [](TraceContext& c) {
                      // The attribute state is an unsigned type, so -1 arrives as its largest
                      // value; the trace has to turn it back by the attribute's own signed type.
                      return VISA_ENTRY(c.visa, viSetAttribute)(c.vi, VI_ATTR_TRIG_ID, static_cast<ViAttrState>(-1));
                  }},
        TraceCase{"viStatusDesc", "VI_SUCCESS", ", ->\"",
                  [](TraceContext& c) { return VISA_ENTRY(c.visa, viStatusDesc)(c.vi, VI_ERROR_TMO, g_text); }},
        TraceCase{"viPrintf", "VI_SUCCESS",
                  ", \"*IDN?\\n\") vi=", [](TraceContext& c) { return VISA_ENTRY(c.visa, viPrintf)(c.vi, "*IDN?\n"); }},
        TraceCase{"viScanf", "VI_SUCCESS",
                  ", \"%t\") vi=", [](TraceContext& c) { return VISA_ENTRY(c.visa, viScanf)(c.vi, "%t", g_text); },
                  [](TraceContext& c) {
                      // The scan needs a reply to read, and without this query it would time out.
                      VISA_ENTRY(c.visa, viPrintf)
                      (c.vi, "*IDN?\n");
                  }},
        TraceCase{"viSPrintf", "VI_SUCCESS", ", ->\"V5\", \"V%d\") vi=",
                  [](TraceContext& c) {
                      // The closing parenthesis directly after "V%d" in the expected text shows
                      // that the argument 5 itself is not traced, although the text made from it
                      // is.
                      return VISA_ENTRY(c.visa, viSPrintf)(c.vi, reinterpret_cast<ViPBuf>(g_text), "V%d", 5);
                  }},
        TraceCase{"viEnableEvent", "VI_SUCCESS", ", VI_EVENT_SERVICE_REQ, 1, 0)",
                  [](TraceContext& c) {
                      // The mechanism appears as its number, so VI_QUEUE shows as 1, and the null
                      // context as 0.
                      return VISA_ENTRY(c.visa, viEnableEvent)(c.vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL);
                  }},
        TraceCase{"viWaitOnEvent", "VI_ERROR_NENABLED", ", VI_EVENT_SERVICE_REQ, 0, 0x",
                  [](TraceContext& c) {
                      static ViEventType type;
                      static ViEvent event;
                      // Fails because the event was never enabled. The outputs therefore show as
                      // bare addresses, without the arrow that marks a written value.
                      return VISA_ENTRY(c.visa, viWaitOnEvent)(c.vi, VI_EVENT_SERVICE_REQ, 0, &type, &event);
                  }},
        TraceCase{"viWaitOnEvent", "VI_SUCCESS", ", VI_EVENT_IO_COMPLETION, 2000, ->VI_EVENT_IO_COMPLETION, ->0x",
                  [](TraceContext& c) {
                      static ViEventType type;
                      static ViEvent event;
                      return VISA_ENTRY(c.visa, viWaitOnEvent)(c.vi, VI_EVENT_IO_COMPLETION, 2000, &type, &event);
                  },
                  [](TraceContext& c) {
                      // The job may finish after this function has returned, so the id lives in
                      // static storage, and the string literal it sends does so anyway.
                      static ViJobId job;
                      // Enabled before the write starts, or the completion could be missed and the
                      // traced wait would end in a time-out.
                      VISA_ENTRY(c.visa, viEnableEvent)(c.vi, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL);
                      VISA_ENTRY(c.visa, viWriteAsync)(c.vi, reinterpret_cast<ViConstBuf>("*CLS\n"), 5, &job);
                  }},
        TraceCase{"viGetAttribute", "VI_SUCCESS", ", VI_ATTR_STATUS, ->VI_SUCCESS)",  // an event's status by name
                  [](TraceContext& c) {
                      static ViStatus status;
                      return VISA_ENTRY(c.visa, viGetAttribute)(c.vi, VI_ATTR_STATUS, &status);
                  },
                  [](TraceContext& c) {
                      static ViJobId job;
                      static ViEventType type;
                      VISA_ENTRY(c.visa, viEnableEvent)(c.vi, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL);
                      VISA_ENTRY(c.visa, viWriteAsync)(c.vi, reinterpret_cast<ViConstBuf>("*CLS\n"), 5, &job);
                      // Puts the event context in the place of the session, so the traced call
                      // reads the status of the event. The session's own handle is not needed
                      // after this.
                      VISA_ENTRY(c.visa, viWaitOnEvent)(c.vi, VI_EVENT_IO_COMPLETION, 2000, &type, &c.vi);
                  }},
        TraceCase{"viMoveIn16", "VI_SUCCESS", ", 1, 0, 2, 0x",
                  [](TraceContext& c) {
                      static ViUInt16 words[2];
                      // The expected 1, 0, 2 are the A16 space, the offset and the number of
                      // words; the array shows only as an address.
                      return VISA_ENTRY(c.visa, viMoveIn16)(c.vi, VI_A16_SPACE, 0, 2, words);
                  }},
        TraceCase{"viMove", "VI_SUCCESS", ", 1, 0, 2, 1, 0, 2, 1)",
                  [](TraceContext& c) {
                      // The seven numbers in the trace follow the arguments: space 1, offset 0 and
                      // width 2 for the source, the same for the destination, then a length of 1.
                      return VISA_ENTRY(c.visa, viMove)(c.vi, VI_A16_SPACE, 0, VI_WIDTH_16, VI_A16_SPACE, 0,
                                                        VI_WIDTH_16, 1);
                  }},
        TraceCase{"viCVMacro", "VI_SUCCESS", ", (nil), 0)",
                  [](TraceContext& c) { return VISA_ENTRY(c.visa, viCVMacro)(c.vi, nullptr, 0); }}),
    [](const testing::TestParamInfo<TraceCase>& info) {
        // Several rows share a function name, and GoogleTest needs unique test names, so the row's
        // index is added.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

// The exception events a session's handler saw, and the operation each named.
struct ExceptionsSeen {
    // The handler gets nothing but the address of this struct, so the pointer to the loaded
    // library's function has to travel in it.
    decltype(&viGetAttribute) getAttribute = nullptr;
    int events = 0;
    std::string operations;
};

ViStatus CountException(ViSession, ViEventType, ViEvent context, ViAddr user)
{
    auto* seen = static_cast<ExceptionsSeen*>(user);
    ++seen->events;
    ViChar name[VI_FIND_BUFLEN] = "";
    seen->getAttribute(context, VI_ATTR_OPER_NAME, name);
    // Each name is preceded by a blank, so two events from viMove would read " viMove viMove" and
    // differ from the single name expected.
    seen->operations += std::string(" ") + name;
    return VI_SUCCESS;
}

// A failing call and the exception events it raises: the calls that raised
// none before they were traced raise none now, traced or not; the others
// one each, named as the caller called them.
struct ExceptionCase {
    const char* name;
    ViStatus status;
    // Travels as the child's exit code, so it must stay below 100; 100 and 101 report a failed
    // preparation and an unexpected status.
    int events;
    ViStatus (*call)(TraceContext&);
};

void PrintTo(const ExceptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class TracedFailure : public testing::TestWithParam<std::tuple<ExceptionCase, const char*>> {};

// Runs each row with the trace on and off and expects the same events both times, so tracing
// cannot add an event or lose one.
TEST_P(TracedFailure, RaisesTheExceptionEventsItRaisedUntraced)
{
    const auto& [c, trace] = GetParam();
    const ChildOutcome outcome = RunWithFreshLibrary({{"VISA_TRACE", trace}}, [&c](const VisaEntryPoints& visa) {
        TraceContext context{visa};
        ExceptionsSeen seen;
        // Fetched before the handler is installed, because the handler calls through this pointer
        // at its first event.
        seen.getAttribute = VISA_ENTRY(visa, viGetAttribute);
        if (visa.openDefaultRM(&context.rm) != VI_SUCCESS ||
            visa.open(context.rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &context.vi) != VI_SUCCESS ||
            VISA_ENTRY(visa, viInstallHandler)(context.vi, VI_EVENT_EXCEPTION, CountException, &seen) != VI_SUCCESS ||
            VISA_ENTRY(visa, viEnableEvent)(context.vi, VI_EVENT_EXCEPTION, VI_HNDLR, VI_NULL) != VI_SUCCESS)
            return 100;
        // Checked before the events: a call that failed for another reason would make their number
        // meaningless. The actual status goes to standard error for the failure message.
        if (const ViStatus status = c.call(context); status != c.status) {
            std::fprintf(stderr, "status 0x%08X\n", static_cast<unsigned>(status));
            return 101;
        }
        // An exception handler runs before the failing call returns, so the count and the names
        // are complete at this point.
        std::fprintf(stderr, "operations:%s\n", seen.operations.c_str());
        return seen.events;
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.exitCode, c.events) << outcome.standardError;
    // A row with no events expects "operations:" with nothing after it, and viMove expects
    // "operations: viMove". The line feed in the comparison rules out further names.
    const std::string named = c.events ? std::string(" ") + c.name : "";
    EXPECT_THAT(outcome.standardError, testing::HasSubstr("operations:" + named + "\n"));
}

// Nine failing calls with two trace settings each give 18 tests.
INSTANTIATE_TEST_SUITE_P(
    Table, TracedFailure,
    testing::Combine(
        testing::Values(
            ExceptionCase{"viGetAttribute", VI_ERROR_NSUP_ATTR, 0,
                          [](TraceContext& c) {
                              static ViUInt32 value;
                              return VISA_ENTRY(c.visa, viGetAttribute)(c.vi, 0x3FFF0FFFu, &value);
                          }},
            ExceptionCase{
                "viSetAttribute", VI_ERROR_ATTR_READONLY, 0,
                [](TraceContext& c) { return VISA_ENTRY(c.visa, viSetAttribute)(c.vi, VI_ATTR_RSRC_NAME, 0); }},
            ExceptionCase{"viOpen", VI_ERROR_RSRC_NFOUND, 0,
                          [](TraceContext& c) {
                              static ViSession other;
                              return c.visa.open(c.rm, "GPIB-VXI0::9::INSTR", VI_NULL, 0, &other);
                          }},
            ExceptionCase{
                "viEnableEvent", VI_ERROR_INV_EVENT, 0,
                [](TraceContext& c) { return VISA_ENTRY(c.visa, viEnableEvent)(c.vi, 0x1234u, VI_QUEUE, VI_NULL); }},
            ExceptionCase{"viWaitOnEvent", VI_ERROR_NENABLED, 0,
                          [](TraceContext& c) {
                              return VISA_ENTRY(c.visa, viWaitOnEvent)(c.vi, VI_EVENT_SERVICE_REQ, 0, nullptr, nullptr);
                          }},
            ExceptionCase{"viPrintf", VI_ERROR_USER_BUF, 1,
                          [](TraceContext& c) { return VISA_ENTRY(c.visa, viPrintf)(c.vi, nullptr); }},
            ExceptionCase{"viSScanf", VI_ERROR_USER_BUF, 1,
                          [](TraceContext& c) { return VISA_ENTRY(c.visa, viSScanf)(c.vi, nullptr, "%d"); }},
            ExceptionCase{"viMove", VI_ERROR_INV_WIDTH, 1,
                          [](TraceContext& c) {
                              // The source width 3 is no valid width, while the other arguments
                              // are in order, so the width is what the call objects to.
                              return VISA_ENTRY(c.visa, viMove)(c.vi, VI_A16_SPACE, 0, 3, VI_A16_SPACE, 0, VI_WIDTH_16,
                                                                1);
                          }},
            // It maps through viMapAddress's own path: one event, not one of each.
            ExceptionCase{"viMapAddressEx", VI_ERROR_INV_SPACE, 1,
                          [](TraceContext& c) {
                              // The address space 99 does not exist, so the call fails and leaves
                              // nothing to unmap.
                              static ViAddr address;
                              return VISA_ENTRY(c.visa, viMapAddressEx)(c.vi, 99, 0, 2, VI_FALSE, VI_NULL, &address);
                          }}),
        testing::Values("-", "")),
    [](const testing::TestParamInfo<std::tuple<ExceptionCase, const char*>>& info) {
        // The first character of the trace setting decides the suffix: "-" gives _Traced, and the
        // empty string, whose first character is the terminating zero, gives _Untraced.
        return std::string(std::get<0>(info.param).name) + (*std::get<1>(info.param) ? "_Traced" : "_Untraced");
    });

}  // namespace
