// The label reader over label texts held in memory: every rule of the
// format, one line of the table each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelExpect.h"
#include "model/LabelFileReader.h"

namespace {

using namespace std::string_literals;

// Runs the label reader over short texts and compares the whole label table with the defaults plus
// the expected changes. The reader gets the table when it is built and writes into it during Feed,
// so each test starts from a fresh default table. The card's address decides which sections count:
// a section applies when its name, with blanks removed, is a prefix of the address. Definitions
// before the first header apply to any card.
const std::string kVxiCard = "GPIB-VXI0::72::INSTR";
// Headers are matched against this text like any other address, so [Addr] applies to it and
// [GPIB-VXI0::72] does not.
const std::string kNonLive = "Addr Unknown";

struct ReaderCase {
    const char* name;
    // A std::string, because some texts contain NUL bytes. Those literals need the s suffix;
    // without it the text would end at the first NUL.
    std::string text;
    std::string address;
    // Lists all three labels of a changed channel, also those left at their default: CHAN5[Pump]
    // is expected as Pump, NC, NO. Channels not listed must still have their defaults.
    std::vector<ChannelExpect> changed;
};

// Some rows need a second look. The c in "such" starts a keyword match that fails, and the rest of
// that line is lost. In ab//cd the first slash is stored before the second reveals a comment,
// leaving "ab/". While a section is skipped, CHAN3[] reads as a header with an empty name, which
// is a prefix of every address, so reading resumes on the next line. The 26 letters plus 0123 make
// exactly the 30 characters a section name keeps. One literal is split after \xe9, since the hex
// escape would otherwise swallow the "ff" that follows.
const ReaderCase kCases[] = {
    {"EmptyFileKeepsDefaults", "", kNonLive, {}},
    {"FullDefinition", "CHAN5[Pump|Off|On]\n", kNonLive, {{5, "Pump", "Off", "On"}}},
    {"KeywordIsCaseBlind",
     "chan5[a|b|c]\nChan6[d|e|f]\ncHaN7[g|h|i]",
     kNonLive,
     {{5, "a", "b", "c"}, {6, "d", "e", "f"}, {7, "g", "h", "i"}}},
    {"FirstAndLastChannel", "CHAN0[a]\nCHAN63[b|c|d]", kNonLive, {{0, "a", "NC", "NO"}, {63, "b", "c", "d"}}},
    {"LeadingZero", "CHAN05[a|b|c]", kNonLive, {{5, "a", "b", "c"}}},
    {"ChannelsFrom64AreIgnored", "CHAN64[a|b|c]\nCHAN99[d|e|f]\nCHAN70[x", kNonLive, {}},
    {"ThirdDigitHasNoEffect", "CHAN123[a|b|c]", kNonLive, {{12, "a", "b", "c"}}},
    {"NonDigitsAroundTheNumberIgnored",
     "CHANNEL 5 [a]\nCHAN 1x2 [b]\nCHAN4 5 6[c]",
     kNonLive,
     {{5, "a", "NC", "NO"}, {12, "b", "NC", "NO"}, {45, "c", "NC", "NO"}}},
    {"TextBeforeKeywordWithoutC", "  the CHAN5[a]\n", kNonLive, {{5, "a", "NC", "NO"}}},
    {"AStrayCBeforeKeywordIgnoresTheLine", "such CHAN5[a]\nCCHAN6[b]\nCHAN7[c]", kNonLive, {{7, "c", "NC", "NO"}}},
    {"LongLabelsCutToSeven", "CHAN1[ABCDEFGHIJ|0123456789|abcdefgh]", kNonLive, {{1, "ABCDEFG", "0123456", "abcdefg"}}},
    {"LeadingBlanksDroppedInnerAndTrailingKept", "CHAN1[   ab  |  a b |x   ]", kNonLive, {{1, "ab  ", "a b ", "x   "}}},
    {"EmptyLabelKeepsTheField", "CHAN2[|x|]", kNonLive, {{2, "Com  2", "x", "NO"}}},
    {"BlankOnlyLabelKeepsTheField", "CHAN2[   |x]", kNonLive, {{2, "Com  2", "x", "NO"}}},
    {"FewerThanThreeLabels", "CHAN5[Pump]\nCHAN6[a|b]", kNonLive, {{5, "Pump", "NC", "NO"}, {6, "a", "b", "NO"}}},
    {"ExtraSeparatorsAndTextAfterCloseIgnored",
     "CHAN5[a|b|c|d|e] CHAN6[x]\nCHAN7[a|b|c]]]",
     kNonLive,
     {{5, "a", "b", "c"}, {7, "a", "b", "c"}}},
    {"ShortLabelOverwritesLongerOne",
     "CHAN5[Pump|Off|On]\nCHAN5[X|Y]\nCHAN63[ab]",
     kNonLive,
     {{5, "X", "Y", "On"}, {63, "ab", "NC", "NO"}}},
    {"UnprintableBytesDropped",
     "CHAN5[P\tu\x01m\x7f\xffp|\x80O\xe9"
     "ff]"s,
     kNonLive,
     {{5, "Pump", "Off", "NO"}}},
    {"NulBytesDropped", "CH\0AN5[a]\nCHAN6[P\0u\0mp]"s, kNonLive, {{6, "Pump", "NC", "NO"}}},
    {"CommentAfterDefinition", "CHAN5[a|b|c] // note", kNonLive, {{5, "a", "b", "c"}}},
    {"DefinitionAfterCommentIgnored", "// CHAN5[a|b|c]\nx // CHAN6[a]\n  //CHAN7[a]", kNonLive, {}},
    {"SingleSlashIsOrdinary", "CHAN5[a/b|/|c/]\n/CHAN6[x]", kNonLive, {{5, "a/b", "/", "c/"}, {6, "x", "NC", "NO"}}},
    {"CommentInsideLabelKeepsFirstSlash",
     "CHAN5[ab//cd|x|y]\nCHAN6[//x]",
     kNonLive,
     {{5, "ab/", "NC", "NO"}, {6, "/", "NC", "NO"}}},
    {"LineFeedEndsAnInterruptedLabel",
     "CHAN5[Pu\nmp]\nCHAN6[a|Of\n",
     kNonLive,
     {{5, "Pu", "NC", "NO"}, {6, "a", "Of", "NO"}}},
    {"EndOfFileEndsAnInterruptedLabel", "CHAN63[Pu", kNonLive, {{63, "Pu", "NC", "NO"}}},
    {"LaterDefinitionOverwrites", "CHAN5[a|b|c]\nCHAN5[d||e]", kNonLive, {{5, "d", "b", "e"}}},
    {"SectionWithFullPrefixApplies", "[GPIB-VXI0::72]\nCHAN1[a]", kVxiCard, {{1, "a", "NC", "NO"}}},
    {"SectionNameBlanksRemoved", "[GPIB - VXI0]\nCHAN1[a]", kVxiCard, {{1, "a", "NC", "NO"}}},
    {"SectionComparisonIsCaseSensitive", "[gpib-vxi0]\nCHAN1[a]", kVxiCard, {}},
    {"SectionMustMatchTheStart", "[VXI0]\nCHAN1[a]", kVxiCard, {}},
    {"SectionsSwitchBackAndForth",
     "CHAN0[all]\n[VXI0]\nCHAN1[a]\n[GPIB-VXI0]\nCHAN2[b]\n[GPIB0]\nCHAN3[c]",
     kVxiCard,
     {{0, "all", "NC", "NO"}, {2, "b", "NC", "NO"}}},
    {"RestOfHeaderLineIgnored", "[GPIB-VXI0] CHAN1[a]\nCHAN2[b]", kVxiCard, {{2, "b", "NC", "NO"}}},
    {"UnclosedHeaderChangesNothing", "[VXI0\nCHAN1[a]", kVxiCard, {{1, "a", "NC", "NO"}}},
    {"HeaderInCommentIgnored", "// [VXI0]\nCHAN1[a]", kVxiCard, {{1, "a", "NC", "NO"}}},
    {"SectionNameCutToThirty",
     "[ABCDEFGHIJKLMNOPQRSTUVWXYZ0123XYZ]\nCHAN1[a]",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
     {{1, "a", "NC", "NO"}}},
    {"NulInSectionNameNeverMatches", "[GPIB\0]\nCHAN1[a]"s, kVxiCard, {}},
    {"BracketAnywhereOnALineStartsAHeader", "note [x] CHAN5[a]\nCHAN6[b]", kVxiCard, {}},
    {"WhileSkippingADefinitionReadsAsAHeader", "[VXI0]\nCHAN3[Pump]\nCHAN4[x]", kVxiCard, {}},
    {"WhileSkippingAnEmptyDefinitionMatchesEveryCard", "[VXI0]\nCHAN3[]\nCHAN4[x]", kVxiCard, {{4, "x", "NC", "NO"}}},
    {"WhileSkippingAPrefixDefinitionSwitchesBack", "[VXI0]\nCHAN3[GPIB]\nCHAN4[y]", kVxiCard, {{4, "y", "NC", "NO"}}},
    {"NonLiveIgnoresAddressSections", "[GPIB-VXI0::72]\nCHAN1[a]", kNonLive, {}},
    {"NonLiveMatchesAddrAndEmptyHeaders",
     "[Addr]\nCHAN1[a]\n[x]\nCHAN2[b]\n[]\nCHAN3[c]",
     kNonLive,
     {{1, "a", "NC", "NO"}, {3, "c", "NC", "NO"}}},
    // Blanks are removed from the name, so the full non-live text never matches.
    {"NonLiveFullAddressNeverMatches", "[Addr Unknown]\nCHAN4[d]", kNonLive, {}},
    {"CarriageReturnInMemoryIsJustUnprintable",
     "CHAN5[a\r|b]\r\nCHAN6[c]\r\n",
     kNonLive,
     {{5, "a", "b", "NO"}, {6, "c", "NC", "NO"}}},
};

// Prints the name alone, as the text may contain NUL and control bytes.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class LabelReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(LabelReader, AppliesTheFileToTheDefaults)
{
    const ReaderCase& c = GetParam();
    ChannelLabelTable labels = Defaults();
    LabelFileReader reader(labels, c.address);
    // No Finish follows, so the labels must be in the table after Feed alone, even for a text that
    // breaks off inside a label: CHAN63[Pu has to leave "Pu".
    reader.Feed(c.text);
    ExpectLabels(labels, c.changed);
}

INSTANTIATE_TEST_SUITE_P(Rules, LabelReader, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

TEST(LabelDefaults, ComUsesTwoBlanksAndTheLongestFitsSevenCharacters)
{
    ChannelLabelTable labels = Defaults();
    EXPECT_EQ(LabelText(labels[0].com), "Com  0");
    // Seven characters, which with the NUL at byte 7 fill the field completely. The two blanks
    // stay for two-digit channels, so a longer prefix or a third digit would not fit.
    EXPECT_EQ(LabelText(labels[63].com), "Com  63");
    EXPECT_EQ(LabelText(labels[63].nc), "NC");
    EXPECT_EQ(LabelText(labels[63].no), "NO");
}

}  // namespace
