#include "discovery/CommandLine.h"

namespace {

constexpr char kBlank = ' ';

// ASCII only: the program relies on nothing else being folded.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Position of the first word-start occurrence of `lead` + letter, or npos.
std::string::size_type FindOption(const std::string& text, char lead, char letter)
{
    const char wanted = Lower(letter);
    for (std::string::size_type i = 0; i + 1 < text.size(); ++i) {
        const bool wordStart = i == 0 || text[i - 1] == kBlank;
        if (wordStart && text[i] == lead && Lower(text[i + 1]) == wanted)
            return i;
    }
    return std::string::npos;
}

}  // namespace

bool HasOption(const std::string& cmdLine, char letter)
{
    return FindOption(cmdLine, '/', letter) != std::string::npos ||
           FindOption(cmdLine, '-', letter) != std::string::npos;
}

std::optional<std::string> OptionArgument(const std::string& cmdLine, char letter)
{
    auto pos = FindOption(cmdLine, '/', letter);
    if (pos == std::string::npos)
        pos = FindOption(cmdLine, '-', letter);
    if (pos == std::string::npos)
        return std::nullopt;

    auto begin = cmdLine.find_first_not_of(kBlank, pos + 2);
    if (begin == std::string::npos)
        return std::string();
    auto end = cmdLine.find(kBlank, begin);
    return cmdLine.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}
