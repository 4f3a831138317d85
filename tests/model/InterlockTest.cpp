// Interlocks: the EXCLUDE lines of the label file (read beside the labels,
// which stay exactly as before) and the check that refuses a second close
// in a group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelExpect.h"
#include "model/Interlocks.h"
#include "model/LabelFileReader.h"

namespace {

using namespace std::string_literals;

// Feeds label file texts to the reader and checks the interlock groups, the problems and the
// labels that come out, then tries the close and state checks on groups written by hand. A group
// pairs a set of channels with the number of the line that declared it. The reader tests take
// their results after Feed and Finish, while the checks get the groups and relay states as plain
// arguments and need no reader. The refusal texts join both sides: a conflict is worded with
// labels read from a short text.
const std::string kVxiCard = "GPIB-VXI0::72::INSTR";

struct ExcludeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other names in the table; googletest stops the run otherwise.
    const char* name;
    std::string text;
    // In file order, each with its line counted from 1; comment, label and header lines count too.
    std::vector<InterlockGroup> groups;
    std::vector<int> problemLines;
    std::vector<ChannelExpect> labels = {};  // the label machine's result, unchanged by EXCLUDE lines
};

const ExcludeCase kExcludeCases[] = {
    {"OneGroup", "EXCLUDE[0,3,12]\n", {{ChannelsOf({0, 3, 12}), 1}}, {}},
    {"CaseBlindBlanksAndComment", "  exclude [ 5 , 6 ]  // pump or drain\n", {{ChannelsOf({5, 6}), 1}}, {}},
    {"NoNewlineAtTheEnd", "CHAN1[a]\nEXCLUDE[1,2]", {{ChannelsOf({1, 2}), 2}}, {}, {{1, "a", "NC", "NO"}}},
    {"SeveralGroupsAndLabelsAround",
     "CHAN5[Pump|Off|On]\nEXCLUDE[5,6]\nCHAN6[Drain]\nEXCLUDE[6,7]\n",
     {{ChannelsOf({5, 6}), 2}, {ChannelsOf({6, 7}), 4}},
     {},
     {{5, "Pump", "Off", "On"}, {6, "Drain", "NC", "NO"}}},
    {"InAnApplyingSection", "[GPIB-VXI0::72]\nEXCLUDE[1,2]\n", {{ChannelsOf({1, 2}), 2}}, {}},
    {"InAnotherCardsSectionIgnoredAndNotReported", "[GPIB0::9]\nEXCLUDE[1,2]\nEXCLUDE[1,x]\n", {}, {}},
    // As before EXCLUDE: in a section that does not apply "[" starts a header,
    // and "1,2" never begins an address, so the section still does not apply.
    {"SkippedSectionStaysSkipped", "[GPIB0::9]\nEXCLUDE[1,2]\nCHAN1[a]\n", {}, {}},
    {"BackInAnApplyingSection", "[GPIB0::9]\nEXCLUDE[1,2]\n[GPIB-VXI0]\nEXCLUDE[3,4]\n", {{ChannelsOf({3, 4}), 4}}, {}},
    {"DuplicatesFolded", "EXCLUDE[2,2,3]\n", {{ChannelsOf({2, 3}), 1}}, {}},
    {"CommentedOut", "// EXCLUDE[1,2]\n", {}, {}},
    {"NotAtTheLineStart", "x EXCLUDE[1,2]\nCHAN3[a] EXCLUDE[3,4]\n", {}, {}, {{3, "a", "NC", "NO"}}},
    {"ALongerWordIsNoKeyword", "EXCLUDED[1,2]\nEXCLUDE_1[2,3]\n", {}, {}},
    {"ChannelOutOfRange", "EXCLUDE[1,64]\n", {}, {1}},
    {"NotANumber", "EXCLUDE[1,x]\n", {}, {1}},
    {"EmptyEntry", "EXCLUDE[1,,2]\nEXCLUDE[]\n", {}, {1, 2}},
    {"OneChannelIsNoGroup", "EXCLUDE[7]\n", {}, {1}},
    {"NumbersWithoutComma", "EXCLUDE[1 2]\n", {}, {1}},
    {"NoClosingBracket", "EXCLUDE[1,2\nEXCLUDE[3,4", {}, {1, 2}},
    {"NoBracket", "EXCLUDE 1,2\n", {}, {1}},
    {"ABrokenLineLosesOnlyItself", "EXCLUDE[1,x]\nEXCLUDE[1,2]\n", {{ChannelsOf({1, 2}), 2}}, {1}},
    {"CarriageReturnAfterTheList", "EXCLUDE[1,2]\r\n", {{ChannelsOf({1, 2}), 1}}, {}},
};

// Googletest finds this by argument type, so it has to stay in the namespace of ExcludeCase.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const ExcludeCase& c, std::ostream* os)
{
    *os << c.name;
}

// The plain TESTs below share this suite name. That works because the parameterized tests are
// registered as Rules/ExcludeLines, and googletest refuses two fixture classes in one suite.
class ExcludeLines : public testing::TestWithParam<ExcludeCase> {};

TEST_P(ExcludeLines, GiveTheirGroupsAndReportBrokenOnes)
{
    const ExcludeCase& c = GetParam();
    ChannelLabelTable labels = Defaults();
    LabelFileReader reader(labels, kVxiCard);
    reader.Feed(c.text);
    // Must come before the results are read: a text may stop in the middle of a list, as in
    // EXCLUDE[3,4 without a line feed, and that line has to be reported as well.
    reader.Finish();
    EXPECT_EQ(reader.GetInterlocks(), c.groups);
    std::vector<int> lines;
    for (const InterlockProblem& p : reader.GetInterlockProblems()) {
        lines.push_back(p.line);
        EXPECT_NE(p.message.find("EXCLUDE"), std::string::npos) << p.message;
    }
    EXPECT_EQ(lines, c.problemLines);
    ExpectLabels(labels, c.labels);
}

INSTANTIATE_TEST_SUITE_P(Rules, ExcludeLines, testing::ValuesIn(kExcludeCases),
                         [](const testing::TestParamInfo<ExcludeCase>& info) { return std::string(info.param.name); });

TEST(ExcludeLines, ProblemQuotesTheLineAndSaysWhy)
{
    ChannelLabelTable labels = Defaults();
    LabelFileReader reader(labels, kVxiCard);
    reader.Feed("\n  EXCLUDE[3,99]\n");
    reader.Finish();
    ASSERT_EQ(reader.GetInterlockProblems().size(), 1u);
    EXPECT_EQ(reader.GetInterlockProblems()[0], (InterlockProblem{2, "EXCLUDE[3,99]: 99 is not a channel (0-63)"}));
}

TEST(ExcludeLines, ProblemShowsTheFilesControlBytesEscaped)
{
    ChannelLabelTable labels = Defaults();
    LabelFileReader reader(labels, kVxiCard);
    // The escape byte is the first one that fits neither a number nor a comma, so the quote ends
    // with it and the rest of the line stays out of the message.
    reader.Feed("EXCLUDE[3,\x1b]0;x\x07]\n");
    reader.Finish();
    ASSERT_EQ(reader.GetInterlockProblems().size(), 1u);
    const std::string& message = reader.GetInterlockProblems()[0].message;
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    EXPECT_EQ(message, "EXCLUDE[3,\\x1b: a channel number (0-63) or a comma was expected");  // quoted up to the fault
}

// Interlocks declared, relays closed (or unknown), the close asked: what
// the check answers.
struct CloseCase {
    const char* name;
    Interlocks groups;
    ChannelSet closed, unknown;
    int closing;
    // Empty when the close is allowed; otherwise the relay to close, the partner in its way, and
    // whether that partner's state is unknown rather than closed.
    std::optional<InterlockConflict> conflict;
};

// Channel 7 sits in both groups, while 5 and 20 have no group in common.
const Interlocks kPumpDrain = {{ChannelsOf({5, 6, 7}), 1}, {ChannelsOf({7, 20}), 2}};

// A close is refused when another member of one of the relay's groups is closed or unknown; the
// relay's own state does not matter. With 20 closed, closing 7 gives {7, 20, false} through the
// second group, yet closing 5 is allowed, since 5 is tied to 7 but not to 20. With 7 unknown,
// closing 6 gives {6, 7, true}.
const CloseCase kCloseCases[] = {
    {"NoGroups", {}, ChannelsOf({5}), {}, 6, std::nullopt},
    {"NothingClosed", kPumpDrain, {}, {}, 6, std::nullopt},
    {"PartnerClosed", kPumpDrain, ChannelsOf({5}), {}, 6, InterlockConflict{6, 5, false}},
    {"ClosingAClosedRelayAgain", kPumpDrain, ChannelsOf({5}), {}, 5, std::nullopt},
    {"OutsideTheGroup", kPumpDrain, ChannelsOf({5}), {}, 8, std::nullopt},
    {"SecondGroupOfTheSameRelay", kPumpDrain, ChannelsOf({20}), {}, 7, InterlockConflict{7, 20, false}},
    {"NotTransitive", kPumpDrain, ChannelsOf({20}), {}, 5, std::nullopt},
    {"PartnerUnknownCountsAsClosed", kPumpDrain, {}, ChannelsOf({7}), 6, InterlockConflict{6, 7, true}},
    {"OwnStateUnknownIsNoConflict", kPumpDrain, {}, ChannelsOf({6}), 6, std::nullopt},
};

class InterlockCheck : public testing::TestWithParam<CloseCase> {};

TEST_P(InterlockCheck, RefusesASecondCloseInAGroup)
{
    const CloseCase& c = GetParam();
    EXPECT_EQ(CheckClose(c.groups, c.closed, c.unknown, c.closing), c.conflict);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterlockCheck, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(InterlockCheck, AWholeStateWithTwoClosedInAGroup)
{
    // Each group has one closed member here, 5 in the first and 20 in the second, and 8 is in no
    // group.
    EXPECT_EQ(CheckState(kPumpDrain, ChannelsOf({5, 8, 20})), std::nullopt);
    // Both relays are closed already, so neither is the one being closed; the higher channel is
    // expected first, here 7 before 6.
    EXPECT_EQ(CheckState(kPumpDrain, ChannelsOf({1, 6, 7})), (InterlockConflict{7, 6, false}));
    EXPECT_EQ(CheckState(kPumpDrain, ChannelsOf({7, 20})), (InterlockConflict{20, 7, false}));
    // The union over both groups, without channel 7 itself.
    EXPECT_EQ(InterlockPartners(kPumpDrain, 7), ChannelsOf({5, 6, 20}));
    EXPECT_EQ(InterlockPartners(kPumpDrain, 8), ChannelSet());
}

TEST(InterlockCheck, RefusalNamesBothRelaysWithTheirLabels)
{
    ChannelLabelTable labels = Defaults();
    LabelFileReader reader(labels, kVxiCard);
    reader.Feed("CHAN5[Pump]\nCHAN6[Drain]\n");
    EXPECT_EQ(InterlockRefusal({6, 5, false}, 1, labels),
              "Relay 106 Drain is not closed: it is interlocked with relay 105 Pump, which is closed.");
    // The relay number is the second argument times 100 plus the channel, so 2 and 7 give 207.
    // Channel 7 has no line in the text and keeps its default label, two blanks included.
    EXPECT_EQ(InterlockRefusal({6, 7, true}, 2, labels),
              "Relay 206 Drain is not closed: it is interlocked with relay 207 Com  7, whose state is not known.");
    // The last argument selects the wording for a whole state, which names the pair the other way
    // round: the conflict {6, 5} reads 105, then 106.
    EXPECT_EQ(InterlockRefusal({6, 5, false}, 1, labels, true),
              "Relays 105 Pump and 106 Drain are interlocked: at most one of them may be closed.");
}

}  // namespace
