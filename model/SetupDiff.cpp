/*
 * Compares relay states with a saved setup, either as a list of switches to make or as a plain
 * count, and puts the list into words.
 */
#include "model/SetupDiff.h"

namespace {

const char* StateWord(std::int32_t state)
{
    return state < 0 ? "not known" : state ? "closed" : "open";
}

}  // namespace

std::vector<RelayChange> SetupChanges(const RelayStates& now, const ChannelSet& closed)
{
    std::vector<RelayChange> opens, closes;
    for (int n = 0; n < kChannelCount; ++n) {
        const std::int32_t want = closed.test(std::size_t(n)) ? 1 : 0;
        // States are first reduced to -1, 0 or 1. As -1 equals neither target, a relay not known
        // is always listed.
        const std::int32_t have = now[std::size_t(n)] < 0 ? -1 : (now[std::size_t(n)] ? 1 : 0);
        if (have != want)
            (want ? closes : opens).push_back({n, have, want});
    }
    // With relay 5 closed now and only 3 in the setup, the result is 5 to open, then 3 to close,
    // despite the index order.
    opens.insert(opens.end(), closes.begin(), closes.end());
    return opens;
}

std::string DescribeChanges(const std::vector<RelayChange>& changes, int cardNumber, const ChannelLabelTable& labels)
{
    std::string text;
    for (const RelayChange& change : changes) {
        text += RelayName(cardNumber, change.index, labels);
        text += ": ";
        text += StateWord(change.from);
        text += " \u2192 ";
        text += StateWord(change.to);
        text += "\n";
    }
    return text;
}

int CountNotAsSaved(const RelayStates& card, const ChannelSet& closed)
{
    int count = 0;
    for (int n = 0; n < kChannelCount; ++n) {
        const std::int32_t state = card[std::size_t(n)];
        if (state < 0 || (state != 0) != closed.test(std::size_t(n)))
            ++count;
    }
    return count;
}
