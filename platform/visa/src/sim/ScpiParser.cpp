/*
 * Cuts received text into program messages, those into commands, and compares command headers with
 * mnemonic patterns. SplitProgramMessages and SplitMessage both scan byte by byte, step over
 * binary blocks with SkipBlock and track quotes, so separators inside data do not split.
 * MakeCommand then divides one command into an upper-case header and its arguments, and
 * HeaderMatches relies on that case. SplitProgramMessages returns views into the caller's text,
 * which must outlive them.
 */
#include "sim/ScpiParser.h"

#include <algorithm>
#include <cctype>

namespace visasim {
namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// For " :rout:clos (@101)" the header becomes ROUT:CLOS, and both arguments and data are "(@101)".
ScpiCommand MakeCommand(std::string_view raw)
{
    std::string_view text = Trim(raw);
    ScpiCommand cmd;
    cmd.text = std::string(text);
    std::size_t split = 0;
    while (split < text.size() && !std::isspace(static_cast<unsigned char>(text[split])))
        ++split;
    std::string_view header = text.substr(0, split);
    if (!header.empty() && header.front() == ':')
        header.remove_prefix(1);
    cmd.header = Upper(header);
    cmd.arguments = std::string(Trim(text.substr(split)));
    // From the raw text: trailing blanks may be bytes of a block.
    std::string_view data = raw.substr(static_cast<std::size_t>(header.data() - raw.data()) + header.size());
    // One blank separates header and data; further ones belong to the data.
    if (!data.empty() && std::isspace(static_cast<unsigned char>(data.front())))
        data.remove_prefix(1);
    cmd.data = std::string(data);
    return cmd;
}

// One mnemonic: the short form or the whole long form, nothing between.
bool MnemonicMatches(std::string_view word, std::string_view pattern)
{
    // The leading characters that are not lower case make the short form: 4 for "ROUTe", so ROUT
    // and ROUTE match but ROU does not. For "*IDN" both forms are the same.
    std::size_t shortLength = 0;
    while (shortLength < pattern.size() && !std::islower(static_cast<unsigned char>(pattern[shortLength])))
        ++shortLength;
    const std::string longForm = Upper(pattern);
    return word == longForm || word == longForm.substr(0, shortLength);
}

}  // namespace

std::vector<ScpiCommand> SplitMessage(std::string_view message)
{
    if (!message.empty() && message.back() == '\n')
        message.remove_suffix(1);
    if (!message.empty() && message.back() == '\r')
        message.remove_suffix(1);
    std::vector<ScpiCommand> commands;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    // Runs one step past the end, where a ';' is assumed, so the last command is stored by the
    // same branch as the others.
    for (std::size_t i = 0; i <= message.size(); ++i) {
        if (!quoted && i < message.size()) {
            const std::size_t after = SkipBlock(message, i);
            if (after != i) {
                // The loop's own increment then lands on the first byte after the block.
                i = after - 1;
                continue;
            }
        }
        const char c = i < message.size() ? message[i] : ';';
        if (c == '"')
            quoted = !quoted;
        if (quoted && i < message.size())
            continue;
        if (c == '(')
            ++depth;
        if (c == ')' && depth > 0)
            --depth;
        // At the end of the message a command is closed even inside an open parenthesis or quote,
        // so its text is not lost.
        if (c == ';' && (depth == 0 || i == message.size())) {
            const std::string_view part = message.substr(start, i - start);
            if (!Trim(part).empty())
                commands.push_back(MakeCommand(part));
            start = i + 1;
        }
    }
    return commands;
}

std::vector<std::string_view> SplitProgramMessages(std::string_view text)
{
    std::vector<std::string_view> messages;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!quoted) {
            const std::size_t after = SkipBlock(text, i);
            if (after != i) {
                i = after - 1;
                continue;
            }
        }
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == '\n' && !quoted) {
            messages.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        messages.push_back(text.substr(start));
    return messages;
}

std::size_t SkipBlock(std::string_view text, std::size_t pos)
{
    // The character after '#' tells how many length digits follow, 1 to 9; "#0" is not taken as a
    // block.
    if (pos + 1 >= text.size() || text[pos] != '#' || text[pos + 1] < '1' || text[pos + 1] > '9')
        return pos;
    const std::size_t digits = static_cast<std::size_t>(text[pos + 1] - '0');
    if (pos + 2 + digits > text.size())
        return pos;
    // For "#15hello" at position 0, one digit gives length 5, and the result is 0 + 2 + 1 + 5 = 8.
    std::size_t length = 0;
    for (std::size_t i = pos + 2; i < pos + 2 + digits; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return pos;
        length = length * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    // A block cut short ends with the text.
    return std::min(text.size(), pos + 2 + digits + length);
}

bool HeaderMatches(std::string_view header, std::string_view pattern)
{
    // A query pattern matches only a query header, so "*ESE" and "*ESE?" can be tested in either
    // order.
    const bool query = !pattern.empty() && pattern.back() == '?';
    if (query != (!header.empty() && header.back() == '?'))
        return false;
    if (query) {
        header.remove_suffix(1);
        pattern.remove_suffix(1);
    }
    for (;;) {
        const auto h = header.find(':');
        const auto p = pattern.find(':');
        if (!MnemonicMatches(header.substr(0, h), pattern.substr(0, p)))
            return false;
        // Both paths must end at the same level: here h equals p only when both are npos, so
        // SYST:ERR does not match "SYSTem:ERRor:NEXT".
        if (h == std::string_view::npos || p == std::string_view::npos)
            return h == p;
        header.remove_prefix(h + 1);
        pattern.remove_prefix(p + 1);
    }
}

}  // namespace visasim
