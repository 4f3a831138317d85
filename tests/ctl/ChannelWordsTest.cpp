/*
 * Runs a table of typed words through PickChannels and compares the channel indexes it picks, or
 * the text it refuses them with. Each row meets the same freshly built label table, so the labels
 * a row can name are the ones set in the test body.
 */
#include "ctl/ChannelWords.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

struct WordsCase {
    int card;
    std::vector<std::string> words;
    std::vector<int> indexes;
    std::string error;
};

class ChannelWordsTable : public testing::TestWithParam<WordsCase> {};

TEST_P(ChannelWordsTable, NamesChannels)
{
    ChannelLabelTable labels{};
    SetDefaultLabels(labels);
    std::strcpy(labels[3].com, "Pump");
    std::strcpy(labels[5].com, "V-in  ");  // trailing blanks kept by the label file
    std::strcpy(labels[6].com, "Twin");
    std::strcpy(labels[7].com, "Twin");
    // A label that reads 12 on channel 8, so the word "12" would give 8 if labels were tried
    // before numbers.
    std::strcpy(labels[8].com, "12");
    const WordsCase& c = GetParam();
    const ChannelPick pick = PickChannels(c.words, c.card, labels);
    EXPECT_EQ(pick.error, c.error);
    // A refused row leaves its index list unchecked.
    if (c.error.empty()) {
        EXPECT_EQ(pick.indexes, c.indexes);
    }
}

// On card 12, 1203 is 1203 - 12 * 100 = channel 3; the range 3-5 holds 3 again, and the result
// still lists it once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelWordsTable,
    testing::Values(WordsCase{1, {"0", "63", "100", "163"}, {0, 63}, ""},
                    WordsCase{12, {"1203", "3-5", "1210-1211"}, {3, 4, 5, 10, 11}, ""},
                    WordsCase{1, {"Pump", "V-in", "3"}, {3, 5}, ""},
                    // Digits are a number even where a label reads the same.
                    WordsCase{1, {"12"}, {12}, ""},
                    WordsCase{1, {"64"}, {}, "no channel 64 on card 1 (0-63 or 100-163)"},
                    WordsCase{2, {"163"}, {}, "no channel 163 on card 2 (0-63 or 200-263)"},
                    WordsCase{1, {"7-3"}, {}, "the range 7-3 runs backwards"},
                    WordsCase{1, {"3-64"}, {}, "no channel 64 on card 1 (0-63 or 100-163)"},
                    WordsCase{1, {"pump"}, {}, "\"pump\" is neither a channel nor a label of the label file"},
                    WordsCase{1, {"Twin"}, {}, "the label \"Twin\" names 2 channels; use their numbers"},
                    WordsCase{1, {""}, {}, "\"\" is neither a channel nor a label of the label file"}));

}  // namespace
