// Setup files: the strict reader (a table of texts against sections or the
// line of the error), the section a card takes, the writer read back, and
// the atomic write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "model/AtomicFile.h"
#include "model/ReadLabelFile.h"
#include "model/SetupFile.h"

namespace {

// One text and what the parser must make of it. A case with an error line leaves the sections
// empty, because a text with any error gives no sections at all, not even those read before the
// bad line.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<SetupSection> sections;
    int errorLine = 0;  // 0: the text is read
};

const ParseCase kParseCases[] = {
    {"TheSavedForm",
     "// saved 2026-12-31 14:05 from GPIB-VXI0::72::INSTR\n[GPIB-VXI0::72]\nCLOSED[0,3,12]\n",
     {{"GPIB-VXI0::72", std::nullopt, ChannelsOf({0, 3, 12}), 2}}},
    {"EmptyFileHasNoSection", "", {}},
    {"NothingClosed", "[GPIB-VXI0::72]\nCLOSED[]\n", {{"GPIB-VXI0::72", std::nullopt, {}, 1}}},
    {"SectionWithoutClosedLine", "[A]\n", {{"A", std::nullopt, {}, 1}}},
    {"BlanksCrLfCaseAndComments",
     "  [ GPIB0 :: 9 ]  // rack 2\r\n\r\n  closed [ 1 , 2 ] // pumps\r\nCard[3]\r\n",
     {{"GPIB0::9", 3, ChannelsOf({1, 2}), 1}}},
    {"RangesAndSeveralLines",
     "[A]\nCLOSED[0-3, 63]\nCLOSED[10]\n",
     {{"A", std::nullopt, ChannelsOf({0, 1, 2, 3, 10, 63}), 1}}},
    {"LinesBeforeAnyHeaderApplyToEveryCard",
     "CLOSED[4]\n[B]\nCLOSED[5]\n",
     {{"", std::nullopt, ChannelsOf({4}), 1}, {"B", std::nullopt, ChannelsOf({5}), 2}}},
    {"ChannelOutOfRange", "[A]\nCLOSED[1,64]\n", {}, 2},
    {"NotANumber", "[A]\n\nCLOSED[1,x]\n", {}, 3},
    {"BackwardRange", "[A]\nCLOSED[5-3]\n", {}, 2},
    {"EmptyEntry", "[A]\nCLOSED[1,,2]\n", {}, 2},
    {"NoClosingBracket", "[A]\nCLOSED[1,2\n", {}, 2},
    {"TextAfterTheList", "[A]\nCLOSED[1] 2\n", {}, 2},
    {"UnknownLine", "[A]\nCHAN1[Pump]\n", {}, 2},
    {"LabelFileStyleGarbage", "hello\n", {}, 1},
    {"UnclosedHeader", "[A\n", {}, 1},
    {"SameSectionTwice", "[A]\nCLOSED[1]\n[ A ]\n", {}, 3},
    {"TwoCardLines", "[A]\nCARD[1]\nCARD[2]\n", {}, 3},
    {"CardListOfTwo", "[A]\nCARD[1,2]\n", {}, 2},
    {"NulByte", std::string("[A]\nCLOSED[1\0]\n", 15), {}, 2},
};

// GoogleTest finds this overload by argument type and prints the case name in a failure, instead
// of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class SetupParse : public testing::TestWithParam<ParseCase> {};

TEST_P(SetupParse, ReadsTheTextOrNamesTheLine)
{
    const ParseCase& c = GetParam();
    const SetupRead read = ParseSetup(c.text);
    EXPECT_EQ(read.errorLine, c.errorLine) << read.error;
    EXPECT_EQ(read.Ok(), c.errorLine == 0) << read.error;
    // Compared in error cases too, so a partly parsed setup cannot slip through to a caller that
    // would switch relays from it.
    EXPECT_EQ(read.setup.sections, c.sections);
}

INSTANTIATE_TEST_SUITE_P(Texts, SetupParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(SetupParse, MessageNamesFileLineAndWhy)
{
    // The message quotes only the offending entry, 64, and not the whole list, so the user can
    // find it in a long line.
    EXPECT_EQ(ParseSetup("[A]\nCLOSED[1,64]\n").Message("rack.setup"),
              "rack.setup, line 2: CLOSED: \"64\" is not a channel (0-63) or a range of them");
    EXPECT_EQ(ParseSetup("CHAN1[a]").Message("x"),
              "x, line 1: \"CHAN1[a]\" is not a setup line (CLOSED[...], CARD[n], [address] or // comment)");
}

// One setup text and the card that looks for its section. The section taken is identified by its
// header line, which differs between sections even when several could match the address.
struct FindCase {
    const char* name;
    std::string text;
    std::string address;
    int card;
    int expectedLine;  // the header line of the section taken; 0: none applies
};

const FindCase kFindCases[] = {
    {"ExactWithoutInstr", "[GPIB-VXI0::72]\n", "GPIB-VXI0::72::INSTR", 1, 1},
    {"WholeAddress", "[GPIB-VXI0::72::INSTR]\n", "GPIB-VXI0::72::INSTR", 1, 1},
    {"AShorterPrefixUpToAColonPair", "[GPIB-VXI0]\n", "GPIB-VXI0::72::INSTR", 1, 1},
    {"ANumberIsNoPrefixOfALongerOne", "[GPIB0::9]\n", "GPIB0::90::INSTR", 1, 0},
    {"AnotherAddress", "[GPIB-VXI0::72]\n", "GPIB-VXI0::73::INSTR", 1, 0},
    {"CaseSensitive", "[gpib-vxi0::72]\n", "GPIB-VXI0::72::INSTR", 1, 0},
    {"TheFirstThatApplies", "[X]\n[GPIB0::9]\nCARD[2]\n[GPIB0::9::INSTR]\n", "GPIB0::9::INSTR", 1, 4},
    {"CardOfASwitchbox", "[GPIB0::9]\nCARD[1]\n[GPIB0::9::INSTR]\nCARD[2]\n", "GPIB0::9::INSTR", 2, 3},
    {"OtherCard", "[GPIB0::9]\nCARD[1]\n", "GPIB0::9::INSTR", 2, 0},
    {"NoHeaderEveryCard", "CLOSED[1]\n", "TCPIP0::h::inst0::INSTR", 1, 1},
};

class SetupSectionFor : public testing::TestWithParam<FindCase> {};

TEST_P(SetupSectionFor, TakesTheSectionOfTheCard)
{
    const FindCase& c = GetParam();
    // Kept in a variable so the parsed setup outlives the section pointer used below.
    const SetupRead read = ParseSetup(c.text);
    ASSERT_TRUE(read.Ok()) << read.error;
    const SetupSection* section = FindSetupSection(read.setup, c.address, c.card);
    EXPECT_EQ(section ? section->line : 0, c.expectedLine);
}

INSTANTIATE_TEST_SUITE_P(Addresses, SetupSectionFor, testing::ValuesIn(kFindCases),
                         [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(SetupFormat, WritesTheSavedFormAndReadsItBack)
{
    const ChannelSet closed = ChannelsOf({0, 3, 12, 63});
    // The time is passed in as text, so the expected output is fixed. The comment keeps the full
    // address while the header drops "::INSTR".
    const std::string text = FormatSetup("GPIB-VXI0::72::INSTR", std::nullopt, closed, "2026-12-31 14:05");
    EXPECT_EQ(text, "// saved 2026-12-31 14:05 from GPIB-VXI0::72::INSTR\n[GPIB-VXI0::72]\nCLOSED[0,3,12,63]\n");
    const SetupRead read = ParseSetup(text);
    ASSERT_TRUE(read.Ok());
    // The lookup uses the full address again, so this also proves that the shortened header still
    // finds its own card.
    const SetupSection* section = FindSetupSection(read.setup, "GPIB-VXI0::72::INSTR", 1);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->closed, closed);

    // With a card number a CARD line is added, and an empty set is still written as CLOSED[],
    // which reads back as nothing closed.
    const std::string card = FormatSetup("GPIB0::9::INSTR", 2, {}, "t");
    EXPECT_EQ(card, "// saved t from GPIB0::9::INSTR\n[GPIB0::9]\nCARD[2]\nCLOSED[]\n");
    // The section is for card 2, so card 1 must find none. The parsed setup is a temporary here,
    // which is why the result is only compared with null.
    EXPECT_EQ(FindSetupSection(ParseSetup(card).setup, "GPIB0::9::INSTR", 1), nullptr);
}

// Reads the bytes unchanged, as the stream is binary. A file that cannot be opened gives an empty
// string, not an error.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Lists every entry, so a leftover temporary file shows up as an extra name. Directory order is
// unspecified, hence the sort before comparing.
std::vector<std::string> Names(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, ReplacesKeepingModeAndLinkAndLeavesNoTemporaryFile)
{
    ScratchDir dir;
    const auto file = dir.Path() / "rack.setup";
    // An empty optional means success; otherwise it holds the reason as text.
    ASSERT_EQ(WriteFileAtomically(file.string(), "one\n"), std::nullopt);
    EXPECT_EQ(Contents(file), "one\n");
    ::chmod(file.c_str(), 0640);
    // The target is relative, so it resolves within the link's own folder.
    std::filesystem::create_symlink("rack.setup", dir.Path() / "link.setup");
    // Written through the link: renaming a new file over the link itself would turn it into a
    // regular file and leave rack.setup with the old text. The checks below cover both.
    ASSERT_EQ(WriteFileAtomically((dir.Path() / "link.setup").string(), "two\n"), std::nullopt);
    EXPECT_EQ(Contents(file), "two\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.setup"));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. 0640 was set after the first write, so the replacement
    // must copy the mode from the existing file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"link.setup", "rack.setup"}));
}

TEST(AtomicFile, AFailureSaysWhyAndKeepsTheOldFile)
{
    ScratchDir dir;
    const auto file = dir.Path() / "rack.setup";
    ASSERT_EQ(WriteFileAtomically(file.string(), "old\n"), std::nullopt);
    // The parent folder does not exist, and the write must report that rather than create it.
    EXPECT_NE(WriteFileAtomically((dir.Path() / "missing" / "x.setup").string(), "new"), std::nullopt);
    // A directory where the file should be: the rename fails, nothing is left.
    std::filesystem::create_directory(dir.Path() / "folder");
    const auto error = WriteFileAtomically((dir.Path() / "folder").string(), "new");
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(*error, "Is a directory");
    EXPECT_EQ(Contents(file), "old\n");
    // Neither failed write may leave a temporary file, and "missing" must not have appeared.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder", "rack.setup"}));
}

TEST(SetupFile, ReadsOnlyARegularFileOfBoundedSize)
{
    ScratchDir dir;
    // With no line to blame, the message is just the name and the reason.
    EXPECT_EQ(ReadSetupFile((dir.Path() / "none").string()).Message("none"), "none: No such file or directory");
    EXPECT_EQ(ReadSetupFile(dir.Path().string()).error, "not a regular file");
    const auto big = dir.Path() / "big.setup";
    // Two MiB of slashes would parse as one long comment, so only the size can make the read fail.
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(big) << std::string(2 * 1024 * 1024, '/');
    EXPECT_FALSE(ReadSetupFile(big.string()).Ok());
    const auto good = dir.Path() / "good.setup";
    ASSERT_EQ(WriteFileAtomically(good.string(), "[A]\nCLOSED[7]\n"), std::nullopt);
    const SetupRead read = ReadSetupFile(good.string());
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read.setup.sections.at(0).closed, ChannelsOf({7}));
}

}  // namespace

namespace {

// The examples shipped under share/doc read as their comments say.
TEST(ShippedExamples, ReadWithoutProblems)
{
    // Taken from the source tree, so the test needs no installed copy.
    const std::filesystem::path examples = std::filesystem::path(CVS_SOURCE_DIR) / "docs/examples";
    const SetupRead setup = ReadSetupFile((examples / "rack.setup").string());
    ASSERT_TRUE(setup.Ok()) << setup.Message("rack.setup");
    const SetupSection* section = FindSetupSection(setup.setup, "GPIB-VXI0::72::INSTR", 1);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->closed, ChannelsOf({0, 8, 12}));

    ChannelLabelTable labels{};
    // The defaults go in first because reading a label file changes only the labels it defines.
    SetDefaultLabels(labels);
    const LabelFileInterlocks interlocks =
        ReadLabelFile((examples / "rack.lbl").string(), "GPIB-VXI0::72::INSTR", labels);
    EXPECT_TRUE(interlocks.problems.empty());
    // Fatal on a wrong count, since the next line indexes the third group.
    ASSERT_EQ(interlocks.groups.size(), 3u);
    EXPECT_EQ(interlocks.groups[2].channels, ChannelsOf({8, 9}));
    EXPECT_EQ(LabelText(labels[1].com), "Drain");
}

}  // namespace
