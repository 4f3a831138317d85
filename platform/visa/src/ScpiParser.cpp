#include "ScpiParser.h"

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

ScpiCommand MakeCommand(std::string_view text)
{
    text = Trim(text);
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
    return cmd;
}

// One mnemonic: the short form or the whole long form, nothing between.
bool MnemonicMatches(std::string_view word, std::string_view pattern)
{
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
    for (std::size_t i = 0; i <= message.size(); ++i) {
        const char c = i < message.size() ? message[i] : ';';
        if (c == '"')
            quoted = !quoted;
        if (quoted && i < message.size())
            continue;
        if (c == '(')
            ++depth;
        if (c == ')' && depth > 0)
            --depth;
        if (c == ';' && (depth == 0 || i == message.size())) {
            const std::string_view part = Trim(message.substr(start, i - start));
            if (!part.empty())
                commands.push_back(MakeCommand(part));
            start = i + 1;
        }
    }
    return commands;
}

bool HeaderMatches(std::string_view header, std::string_view pattern)
{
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
        if (h == std::string_view::npos || p == std::string_view::npos)
            return h == p;
        header.remove_prefix(h + 1);
        pattern.remove_prefix(p + 1);
    }
}

}  // namespace visasim
