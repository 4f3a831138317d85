/*
 * Turns the words after a command into channel indexes. Each word is tried as a number, then as a
 * range of two numbers, and last as a common label, which must fit exactly one channel. The first
 * word that fails ends the work with a message. Indexes gathered before it stay in the result, so
 * a caller must look at the error before using them.
 */
#include "ctl/ChannelWords.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A channel number in either form, as an index; an error when out of both.
std::optional<int> IndexOf(const std::string& digits, int card, std::string& error)
{
    long value = -1;
    // A number too big for a long fails here and gets the same message as one out of range.
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc() && ptr == digits.data() + digits.size()) {
        if (value >= 0 && value < kChannelCount)
            return int(value);
        // On card 1, 105 gives 105 - 100 = 5, while 64 and 164 fit neither form.
        const long first = long(card) * 100;
        if (value >= first && value < first + kChannelCount)
            return int(value - first);
    }
    const std::string c = std::to_string(card);
    error = "no channel " + digits + " on card " + c + " (0-63 or " + c + "00-" + c + "63)";
    return std::nullopt;
}

// The label as written in the file, without the blanks it may end in.
std::string_view Trimmed(std::string_view label)
{
    while (!label.empty() && label.back() == ' ')
        label.remove_suffix(1);
    return label;
}

}  // namespace

ChannelPick PickChannels(const std::vector<std::string>& words, int cardNumber, const ChannelLabelTable& labels)
{
    ChannelPick pick;
    std::vector<bool> taken(kChannelCount, false);
    // The first mention sets the place: "3 0-4" gives 3, 0, 1, 2, 4.
    const auto add = [&](int index) {
        if (!taken[std::size_t(index)]) {
            taken[std::size_t(index)] = true;
            pick.indexes.push_back(index);
        }
    };
    for (const std::string& word : words) {
        if (AllDigits(word)) {
            const auto index = IndexOf(word, cardNumber, pick.error);
            if (!index)
                return pick;
            add(*index);
            continue;
        }
        const auto dash = word.find('-');
        if (dash != std::string::npos && AllDigits(word.substr(0, dash)) && AllDigits(word.substr(dash + 1))) {
            const auto from = IndexOf(word.substr(0, dash), cardNumber, pick.error);
            // A bad first end leaves this empty too, so one test covers both ends.
            const auto to = from ? IndexOf(word.substr(dash + 1), cardNumber, pick.error) : std::nullopt;
            if (!to)
                return pick;
            // The ends are compared as indexes, so the forms may mix: on card 1, "5-107" is 5 to
            // 7.
            if (*from > *to) {
                pick.error = "the range " + word + " runs backwards";
                return pick;
            }
            for (int n = *from; n <= *to; ++n)
                add(n);
            continue;
        }
        std::vector<int> named;
        // An empty word is kept out because it would equal every blank label.
        for (int n = 0; n < kChannelCount; ++n)
            if (!word.empty() && Trimmed(LabelText(labels[std::size_t(n)].com)) == word)
                named.push_back(n);
        if (named.empty()) {
            pick.error = "\"" + word + "\" is neither a channel nor a label of the label file";
            return pick;
        }
        if (named.size() > 1) {
            pick.error =
                "the label \"" + word + "\" names " + std::to_string(named.size()) + " channels; use their numbers";
            return pick;
        }
        add(named.front());
    }
    return pick;
}
