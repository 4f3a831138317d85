// The channel number rule and the texts that name channels.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "instr/ChannelText.h"

namespace {

// A card, bank and position with the channel number they must give.
struct Channel {
    std::int16_t card;
    int bank;
    int position;
    std::int32_t number;
};

class ChannelNumbers : public testing::TestWithParam<Channel> {};

// The index is bank times 8 plus position, and the number is card times 100 plus index. Card 3,
// bank 7, position 7 gives 7 * 8 + 7 = 63 and so 363; card 99, bank 4, position 2 gives 34 and so
// 9934.
TEST_P(ChannelNumbers, CardTimesHundredPlusIndex)
{
    const Channel& c = GetParam();
    EXPECT_EQ(ChannelNumber(c.card, ChannelIndex(c.bank, c.position)), c.number);
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelNumbers,
                         testing::Values(Channel{1, 0, 0, 100}, Channel{1, 0, 5, 105}, Channel{3, 7, 7, 363},
                                         Channel{12, 7, 7, 1263}, Channel{99, 4, 2, 9934}));

struct CardList {
    std::int16_t card;
    const char* text;
};

class WholeCardLists : public testing::TestWithParam<CardList> {};

// The card number is written without padding, and the channel range is 00 to 63 whatever the card.
// Card 0 is formatted like the others: this function does no range check.
TEST_P(WholeCardLists, FormatsCardAndLastChannel)
{
    EXPECT_EQ(WholeCardList(GetParam().card), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, WholeCardLists,
                         testing::Values(CardList{1, "1(00:63)"}, CardList{12, "12(00:63)"}, CardList{99, "99(00:63)"},
                                         CardList{0, "0(00:63)"}));

// n flags, all `fill`, with `separator` between neighbours.
std::string Flags(std::size_t n, char fill, char separator = ',')
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        // The separator goes before each flag but the first, so 64 flags give 127 characters with
        // the flags at the even positions.
        if (i)
            text.push_back(separator);
        text.push_back(fill);
    }
    return text;
}

// A reply, whether it counts as complete, and the states expected at four sample indices. `probe`
// is not looked at for incomplete replies.
struct FlagsReply {
    const char* name;
    std::string reply;
    bool complete;
    std::array<int, 4> probe;  // states at indices 0, 5, 62, 63
};

// Flag n sits at position 2n, so index 5 changes character 10. The text is taken by value, which
// lets calls be nested to set several flags. The index is not checked against the length.
std::string WithFlag(std::string text, int index, char flag)
{
    text[std::size_t(2 * index)] = flag;
    return text;
}

class ClosedFlags : public testing::TestWithParam<FlagsReply> {};

TEST_P(ClosedFlags, ReadsEvenPositionsOfCompleteReplies)
{
    RelayStates states;
    // 7 is neither open (0) nor closed (1), so a state that was not written is recognisable
    // afterwards.
    states.fill(7);
    ASSERT_EQ(ParseClosedFlags(GetParam().reply, states), GetParam().complete);
    if (!GetParam().complete) {
        EXPECT_EQ(states[0], 7) << "an incomplete reply leaves the states alone";
        return;
    }
    const std::array<int, 4> got{states[0], states[5], states[62], states[63]};
    EXPECT_EQ(got, GetParam().probe);
}

// A reply needs 127 characters: cut to 126 it loses the flag of index 63 and is refused, while
// extra text at the end is ignored. Only '1' means closed, so '2' and 'x' read as open. Filling
// the separators with '1' shows that odd positions are not read.
INSTANTIATE_TEST_SUITE_P(
    Table, ClosedFlags,
    testing::Values(FlagsReply{"Empty", "", false, {}},
                    FlagsReply{"OneShort", Flags(64, '1').substr(0, 126), false, {}},
                    FlagsReply{"AllOpen", Flags(64, '0'), true, {0, 0, 0, 0}},
                    FlagsReply{"AllClosed", Flags(64, '1'), true, {1, 1, 1, 1}},
                    FlagsReply{"SomeClosed", WithFlag(WithFlag(Flags(64, '0'), 5, '1'), 63, '1'), true, {0, 1, 0, 1}},
                    FlagsReply{
                        "OtherFlagsMeanOpen", WithFlag(WithFlag(Flags(64, '1'), 0, '2'), 62, 'x'), true, {0, 1, 0, 1}},
                    FlagsReply{"SeparatorsIgnored", Flags(64, '1', '1'), true, {1, 1, 1, 1}},
                    FlagsReply{"LongerReply", Flags(64, '1') + "   trailing", true, {1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
