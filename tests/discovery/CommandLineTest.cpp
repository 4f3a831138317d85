// One table of argument vectors against the options the program reads from
// them, and the text made from those options read back through a shell.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "discovery/CommandLine.h"

// Found by argument-dependent lookup, so beside the type's namespace.
void PrintTo(const CommandLineOptions& o, std::ostream* os)
{
    *os << "d=" << o.debug << " n=" << o.noIdent << " r=" << o.reset << " l=" << (o.labelFile ? *o.labelFile : "-")
        << " a=" << (o.resource ? *o.resource : "-") << " visa=" << (o.visaFile ? *o.visaFile : "-")
        << " help=" << o.help << " version=" << o.version << " ignored=" << o.ignored.size();
}

namespace {

using Args = std::vector<std::string>;

// Arguments as the parser receives them, without the program's own name, and the options expected
// from them.
struct Case {
    const char* name;
    Args args;
    CommandLineOptions expect;
};

// Shown by GoogleTest when a row fails; the brackets make empty arguments and blanks visible.
void PrintTo(const Case& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << '[' << a << ']';
}

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ReadsEachArgumentOnce)
{
    const Case& c = GetParam();
    EXPECT_EQ(ParseArguments(c.args), c.expect);
}

// The words a POSIX shell makes of a text, NUL-separated by printf.
Args ShellWords(const std::string& text)
{
    // Single quotes keep the text whole through the shell that popen starts. A quote inside it
    // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char ch : text)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    quoted += "'";
    // The inner shell gets the text as $1, with sh filling $0, and eval makes it read the text
    // again as typed words. The count test is needed because printf without arguments would still
    // print its format once, which would read back as one empty word instead of none.
    const std::string command = "/bin/sh -c 'eval \"set -- $1\"; [ $# -eq 0 ] || printf \"%s\\0\" \"$@\"' sh " + quoted;
    // pclose is the deleter, so the shell is waited for on each way out; a null pipe is not passed
    // to it.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // This word is a plain argument to the parser, so without a shell the round trip fails instead
    // of passing unseen.
    if (!pipe)
        return {"<no shell>"};
    std::string out;
    char buffer[4096];
    // fread returns 0 at the end of the output, which ends the loop. The 5000-character label does
    // not fit the 4096-byte buffer and takes more than one read.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    Args words;
    // Each word ends with its own NUL, the last one too, so empty words survive: the bytes a NUL
    // NUL give "a" and "".
    for (std::size_t begin = 0, end; (end = out.find('\0', begin)) != std::string::npos; begin = end + 1)
        words.push_back(out.substr(begin, end - begin));
    return words;
}

// What /d shows as the command line means, given to a shell, the same options.
TEST_P(CommandLineTest, TextOfTheOptionsReadsBackTheSame)
{
    CommandLineOptions parsed = ParseArguments(GetParam().args);
    // These three are cleared before the text is made, so the comparison covers the debug,
    // identification and reset flags, the label file, the resource and the VISA file. It also
    // fails if the text brings back an ignored argument, --help or --version.
    parsed.ignored.clear();
    parsed.help = parsed.version = false;
    // The second parse must accept what the first one produced: a resource already in upper case
    // stays so, and a label such as "-r" must come back as the label, not as a reset.
    EXPECT_EQ(ParseArguments(ShellWords(CommandLineText(parsed))), parsed) << CommandLineText(parsed);
}

// Sets one field on top of the options passed in, so calls nest: Resource("X", Label("y")) expects
// both. The argument is a copy, so kDebug and kReset stay unchanged. An empty text still counts as
// given, so Label("") differs from options without a label file.
CommandLineOptions Label(std::string file, CommandLineOptions o = {})
{
    o.labelFile = std::move(file);
    return o;
}
CommandLineOptions Resource(std::string text, CommandLineOptions o = {})
{
    // Stored as written: the row must spell the upper-case text it expects.
    o.resource = std::move(text);
    return o;
}
CommandLineOptions Visa(std::string file, CommandLineOptions o = {})
{
    o.visaFile = std::move(file);
    return o;
}
CommandLineOptions Ignored(Args args, CommandLineOptions o = {})
{
    o.ignored = std::move(args);
    return o;
}
// Flags by letter: d, n, r, and h and v for --help and --version.
CommandLineOptions Flags(const std::string& letters)
{
    // A letter other than these five is passed over without an error, so a misspelt one expects
    // nothing.
    CommandLineOptions o;
    o.debug = letters.find('d') != std::string::npos;
    o.noIdent = letters.find('n') != std::string::npos;
    o.reset = letters.find('r') != std::string::npos;
    o.help = letters.find('h') != std::string::npos;
    o.version = letters.find('v') != std::string::npos;
    return o;
}
const CommandLineOptions kDebug = Flags("d");
const CommandLineOptions kReset = Flags("r");
const std::string kLong(5000, 'x');

// An option that takes a value takes the next argument whatever it looks like: {"/l", "-r"}
// expects the label "-r" and reset off. With {"-l", "", ""} the first empty argument is the label
// and the second is dropped, not listed as ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineTest,
    ::testing::Values(
        Case{"Nothing", {}, {}}, Case{"Debug", {"/d"}, kDebug},
        Case{"HyphenUpperCaseFlags", {"-D", "-N", "-R"}, Flags("dnr")},
        Case{"RepeatedFlags", {"/d", "-d", "/D"}, kDebug},
        // The label file keeps its case and may hold anything.
        Case{"LabelKeepsCase", {"-L", "Panel.LBL"}, Label("Panel.LBL")},
        Case{"LabelGlued", {"/lrack.lbl"}, Label("rack.lbl")},
        Case{"LabelGluedUpperCaseLetter", {"/LRack.lbl"}, Label("Rack.lbl")},
        Case{"LabelWithBlanks", {"/l", "/home/me/my racks/a.lbl"}, Label("/home/me/my racks/a.lbl")},
        Case{"LabelOnlyBlanksKept", {"-l", "  "}, Label("  ")}, Case{"LabelMissing", {"/l"}, Label("")},
        Case{"LabelEmptyArgument", {"/l", ""}, Label("")}, Case{"LabelEmptyThenEmpty", {"-l", "", ""}, Label("")},
        // Paths that once switched an option on, separate and glued.
        Case{"PathBeginningWithR", {"/l", "/run/media/usb/rack.lbl"}, Label("/run/media/usb/rack.lbl")},
        Case{"PathBeginningWithRacks", {"-l", "/racks/a.lbl", "/d"}, Label("/racks/a.lbl", kDebug)},
        Case{"PathBeginningWithN", {"/l", "/nfs/x.lbl"}, Label("/nfs/x.lbl")},
        Case{"PathBeginningWithA", {"/l", "/archive/a.lbl"}, Label("/archive/a.lbl")},
        Case{"PathBeginningWithD", {"/l", "/data/x.lbl"}, Label("/data/x.lbl")},
        Case{"PathWithOptionsInside", {"/l", "c:/data/new/dev-a/-r/x.lbl"}, Label("c:/data/new/dev-a/-r/x.lbl")},
        Case{"GluedPathBeginningWithR", {"/l/run/x.lbl"}, Label("/run/x.lbl")},
        Case{"LabelNamedHyphenR", {"/l", "-r"}, Label("-r")}, Case{"LabelNamedSlashD", {"-l", "/d"}, Label("/d")},
        Case{"PathAloneIsNoOption", {"/run/media/usb/rack.lbl"}, Ignored({"/run/media/usb/rack.lbl"})},
        Case{"DevicePathAloneIsNoOption", {"/dev/null", "-reset"}, Ignored({"/dev/null", "-reset"})},
        // Qt's own option names are the program's arguments like any other.
        Case{"QtOptionAsLabel", {"/l", "-title"}, Label("-title")},
        Case{"QtOptionsIgnored",
             {"-title", "x", "-style", "fusion", "-reverse"},
             Ignored({"-title", "x", "-style", "fusion", "-reverse"})},
        Case{"QtStyleAfterLabel", {"/l", "a.lbl", "-style", "fusion"}, Ignored({"-style", "fusion"}, Label("a.lbl"))},
        Case{"QtPlatformBeforeReset", {"-platform", "xcb", "/r"}, Ignored({"-platform", "xcb"}, kReset)},
        // Of two forms the first slash one counts.
        Case{"SlashWinsWhenLater", {"-l", "b.lbl", "/l", "a.lbl"}, Label("a.lbl")},
        Case{"SlashWinsWhenEarlier", {"/l", "a.lbl", "-l", "b.lbl"}, Label("a.lbl")},
        Case{"FirstSlashOccurrence", {"/l", "a.lbl", "/L", "b.lbl"}, Label("a.lbl")},
        Case{"HyphenWhenNoSlash", {"-l", "b.lbl", "-l", "c.lbl"}, Label("b.lbl")},
        Case{"EmptySlashWinsOverHyphen", {"-l", "b.lbl", "/l"}, Label("")},
        Case{"GluedAndSeparateForms", {"-lb.lbl", "/l", "a.lbl"}, Label("a.lbl")},
        // The resource is upper-cased.
        Case{"ResourceUpperCased", {"/a", "gpib0::9::3::instr", "/r"}, Resource("GPIB0::9::3::INSTR", kReset)},
        Case{"ResourceGlued", {"-agpib-vxi0::24::instr"}, Resource("GPIB-VXI0::24::INSTR")},
        // One argument, as launchers pass it: the blanks after the letter go.
        Case{"ResourceAndBlanksInOneArgument", {"/a  GPIB-VXI0::72::INSTR"}, Resource("GPIB-VXI0::72::INSTR")},
        Case{"LabelAndBlanksInOneArgument", {"/l my racks.lbl"}, Label("my racks.lbl")},
        Case{"OnlyBlanksInOneArgument", {"/l   "}, Label("")}, Case{"ResourceMissing", {"/a"}, Resource("")},
        Case{"ResourceSlashWins", {"-a", "gpib0::1::instr", "/a", "vxi0::2::instr"}, Resource("VXI0::2::INSTR")},
        Case{"ResourceTakesOptionText", {"/a", "/n"}, Resource("/N")},
        Case{"LabelAndResource",
             {"/A", "tcpip0::h::inst0::instr", "/l", "x y.lbl"},
             Resource("TCPIP0::H::INST0::INSTR", Label("x y.lbl"))},
        // --visa names a file, case and blanks kept; the last one counts.
        Case{"VisaFile", {"--visa", "/opt/Vendor X/libvisa.so", "/d"}, Visa("/opt/Vendor X/libvisa.so", kDebug)},
        Case{"VisaFileAfterEquals", {"--visa=./libvisa.so.0"}, Visa("./libvisa.so.0")},
        Case{"VisaFileTakesOptionText", {"--visa", "/r"}, Visa("/r")}, Case{"VisaMissing", {"--visa"}, Visa("")},
        Case{"VisaLastCounts", {"--visa", "a.so", "--visa=b.so"}, Visa("b.so")},
        Case{"VisaUpperCaseIsNoOption", {"--VISA", "a.so"}, Ignored({"--VISA", "a.so"})},
        // Nothing else is an option.
        Case{"FlagsWithTrailingText", {"/dx", "-rf", "/n1"}, Ignored({"/dx", "-rf", "/n1"})},
        Case{"UnknownLetters", {"/z", "/x", "-q"}, Ignored({"/z", "/x", "-q"})},
        Case{"LoneSlashAndHyphens", {"/", "-", "--"}, Ignored({"/", "-", "--"})},
        Case{"NonAsciiLetter", {"/\xc3\xa9"}, Ignored({"/\xc3\xa9"})},
        Case{"EmptyArgumentsAreNothing", {"", "/d", ""}, kDebug},
        Case{"RepeatedUnknownOnceEach", {"x", "x"}, Ignored({"x", "x"})},
        // The two long options, spelt exactly.
        Case{"Help", {"--help"}, Flags("h")}, Case{"Version", {"--version"}, Flags("v")},
        Case{"LongOptionsAreCaseSensitive",
             {"--HELP", "-help", "--version=1"},
             Ignored({"--HELP", "-help", "--version=1"})},
        Case{"HelpAmongOthers", {"/d", "--help", "x"}, Ignored({"x"}, Flags("dh"))},
        Case{"LabelNamedHelp", {"/l", "--help"}, Label("--help")},
        Case{"OverLong", {"/l", kLong, "/n"}, Label(kLong, Flags("n"))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineWords, DescribeSaysWhatResetAndIdentificationAre)
{
    // The label path begins with /r, and the description must still say reset off.
    const CommandLineOptions o = ParseArguments({"/d", "/l", "/run/media/usb/rack.lbl"});
    EXPECT_EQ(DescribeOptions(o), "debug on; label file \"/run/media/usb/rack.lbl\"; search for the card; "
                                  "identification on; reset off");
    // Both -N and -a are given here, and the text names /a as the reason identification is
    // skipped.
    EXPECT_EQ(DescribeOptions(ParseArguments({"-R", "-N", "-a", "gpib0::9::instr"})),
              "debug off; label file default; open \"GPIB0::9::INSTR\" directly; identification skipped: /a; reset on");
    EXPECT_EQ(IgnoredArgumentMessage("-title"), "cvs7316: ignoring argument '-title'");
}

}  // namespace
