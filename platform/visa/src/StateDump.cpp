#include "StateDump.h"

#include <cstdio>

namespace visasim {
namespace {

// A YAML double-quoted scalar.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::string FormatStateDump(const std::vector<DumpedCard>& cards)
{
    std::string out = cards.empty() ? "cards: []\n" : "cards:\n";
    for (const DumpedCard& card : cards) {
        const SimDevice::CardState& s = card.state;
        out += "  - resource: " + card.resource + "\n";
        out += "    card_number: " + std::to_string(s.cardNumber) + "\n";
        out += "    closed: [";
        for (std::size_t i = 0; i < s.closed.size(); ++i)
            out += (i ? ", " : "") + std::to_string(s.closed[i]);
        out += "]\n    cycles: {";
        for (std::size_t i = 0; i < s.cycles.size(); ++i)
            out += (i ? ", " : "") + std::to_string(s.cycles[i].first) + ": " + std::to_string(s.cycles[i].second);
        out += "}\n    errors: [";
        for (std::size_t i = 0; i < s.errors.size(); ++i)
            out += (i ? ", [" : "[") + std::to_string(s.errors[i].code) + ", " + Quoted(s.errors[i].message) + "]";
        out += "]\n";
    }
    return out;
}

}  // namespace visasim
