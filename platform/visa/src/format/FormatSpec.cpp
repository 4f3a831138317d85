#include "format/FormatSpec.h"

#include <cctype>
#include <cstring>

namespace visasim {
namespace {

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

int Number(std::string_view text, std::size_t& pos)
{
    int n = 0;
    while (pos < text.size() && Digit(text[pos]) && n < 100000000)
        n = n * 10 + (text[pos++] - '0');
    return n;
}

}  // namespace

std::optional<FormatSpec> ParseFormatSpec(std::string_view text, std::size_t& pos, bool forScan)
{
    FormatSpec spec;
    const auto at = [&](char c) { return pos < text.size() && text[pos] == c; };
    if (forScan && at('*')) {
        spec.suppress = true;
        ++pos;
    }
    for (bool more = true; more && pos < text.size();) {
        switch (text[pos]) {
        case '-':
            spec.left = true;
            break;
        case '+':
            spec.plus = true;
            break;
        case ' ':
            spec.space = true;
            break;
        case '0':
            spec.zero = true;
            break;
        case '#':
            spec.countFromArgument = true;
            spec.alternate = true;
            break;
        default:
            more = false;
            continue;
        }
        ++pos;
    }
    if (at('*') && !forScan) {
        spec.width = -2;
        ++pos;
    } else if (pos < text.size() && Digit(text[pos])) {
        spec.width = Number(text, pos);
    }
    if (at('.')) {
        ++pos;
        if (at('*')) {
            spec.precision = -2;
            ++pos;
        } else {
            spec.precision = Number(text, pos);
        }
    }
    if (at(',')) {
        spec.array = true;
        ++pos;
        if (at('#')) {
            spec.count = -2;
            ++pos;
        } else if (pos < text.size() && Digit(text[pos])) {
            spec.count = Number(text, pos);
        } else {
            return std::nullopt;
        }
    }
    if (at('@')) {
        ++pos;
        if (!(at('1') || at('2') || at('3')))
            return std::nullopt;
        spec.ieee = text[pos++] - '0';
    }
    if (at('!')) {
        if (pos + 2 >= text.size() || text[pos + 1] != 'o' || (text[pos + 2] != 'b' && text[pos + 2] != 'l'))
            return std::nullopt;
        spec.littleEndian = text[pos + 2] == 'l';
        pos += 3;
    }
    if (at('h') || at('L') || at('z') || at('Z')) {
        spec.length = text[pos++];
    } else if (at('l')) {
        ++pos;
        spec.length = 'l';
        if (at('l')) {  // ll: 64-bit, as L
            ++pos;
            spec.length = 'L';
        }
    }
    if (pos >= text.size())
        return std::nullopt;
    spec.code = text[pos++];
    if (spec.code == '[') {
        if (!forScan)
            return std::nullopt;
        const std::size_t start = pos;
        if (at('^'))
            ++pos;
        if (at(']'))
            ++pos;
        while (pos < text.size() && text[pos] != ']')
            ++pos;
        if (pos >= text.size())
            return std::nullopt;
        spec.set = text.substr(start, pos - start);
        ++pos;
        return spec;
    }
    if (!std::strchr("diuoxXfeEgGscbByTtn%", spec.code))
        return std::nullopt;
    // Blocks and binary data take their element count from the width place:
    // %5b is five elements, %#b one from an argument.
    if (spec.code == 'b' || spec.code == 'B' || spec.code == 'y') {
        if (spec.countFromArgument || spec.width == -2)
            spec.count = -2;
        else if (spec.width >= 0)
            spec.count = spec.width;
        spec.width = -1;
    }
    return spec;
}

}  // namespace visasim
