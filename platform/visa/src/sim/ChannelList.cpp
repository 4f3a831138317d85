/*
 * Parses the text of a channel list into single channels, in one pass from left to right.
 * ParseChannelList holds the grammar, Reader supplies the tokens and skips blanks before each, and
 * AddRange checks and expands every entry. The first mismatch gives nullopt and drops the channels
 * collected so far.
 */
#include "sim/ChannelList.h"

#include <cctype>

namespace visasim {
namespace {

// Limits the entries of one list, repeats included: 100 card numbers of 64 channels are 6400.
constexpr std::size_t kMaxChannels = 100 * 64;

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    bool Take(char c)
    {
        SkipBlanks();
        // Moves on only when the character matches, so the caller can try one alternative after
        // another.
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    std::optional<int> Number()
    {
        SkipBlanks();
        int value = 0;
        std::size_t digits = 0;
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            // Six digits keep the value at 999999 or less, so the int cannot overflow.
            if (++digits > 6)
                return std::nullopt;
            value = value * 10 + (m_text[m_pos++] - '0');
        }
        return digits ? std::optional<int>(value) : std::nullopt;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return m_pos == m_text.size();
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool AddRange(std::vector<Channel>& out, int card, int first, int last)
{
    // The order test comes first, so the count computed after it is at least 1.
    if (first > last || last > 63 || card > 99 ||
        out.size() + static_cast<std::size_t>(last - first + 1) > kMaxChannels)
        return false;
    for (int i = first; i <= last; ++i)
        out.push_back({card, i});
    return true;
}

}  // namespace

std::optional<std::vector<Channel>> ParseChannelList(std::string_view text)
{
    Reader in(text);
    std::vector<Channel> out;
    if (!in.Take('(') || !in.Take('@'))
        return std::nullopt;
    do {
        const auto first = in.Number();
        if (!first)
            return std::nullopt;
        bool ok;
        if (in.Take('(')) {  // card(first:last)
            const auto low = in.Number();
            if (!low || !in.Take(':'))
                return std::nullopt;
            const auto high = in.Number();
            ok = high && in.Take(')') && AddRange(out, *first, *low, *high);
        } else if (in.Take(':')) {  // channel:channel on one card
            const auto last = in.Number();
            // Both ends must lie on one card: 101:108 gives indexes 1 to 8 of card 1, while
            // 163:201 is refused.
            ok = last && *last / 100 == *first / 100 && AddRange(out, *first / 100, *first % 100, *last % 100);
        } else {
            ok = AddRange(out, *first / 100, *first % 100, *first % 100);
        }
        if (!ok)
            return std::nullopt;
    } while (in.Take(','));
    if (!in.Take(')') || !in.AtEnd())
        return std::nullopt;
    return out;
}

}  // namespace visasim
