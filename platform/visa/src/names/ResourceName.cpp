/*
 * Parses, prints and compares the names of GPIB, GPIB-VXI and VXI instruments. The text is
 * upper-cased once and split at "::", an INSTR tail is dropped, and the head is matched against a
 * prefix table that Canonical searches the other way, from type to prefix. The parsed result holds
 * numbers only, so it needs neither the text nor its upper-case copy.
 */
#include "names/ResourceName.h"

#include "visa/visa.h"

#include <cctype>
#include <vector>

namespace visasim {
namespace {

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Fields between "::" separators.
std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const auto pos = text.find("::");
        fields.push_back(text.substr(0, pos));
        if (pos == std::string_view::npos)
            return fields;
        text.remove_prefix(pos + 2);
    }
}

// A decimal number of at most five digits, no sign, no blanks.
std::optional<long> Number(std::string_view digits)
{
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct Interface {
    const char* prefix;
    std::uint16_t type;
};

// Longest prefix first, so "GPIB-VXI" is not taken for "GPIB".
constexpr Interface kInterfaces[] = {{"GPIB-VXI", VI_INTF_GPIB_VXI}, {"GPIB", VI_INTF_GPIB}, {"VXI", VI_INTF_VXI}};

}  // namespace

std::string ResourceName::Canonical() const
{
    std::string out;
    for (const Interface& intf : kInterfaces)
        if (intf.type == intfType)
            out = intf.prefix;
    out += std::to_string(board) + "::" + std::to_string(address);
    // Secondary 0 is printed and only a negative one is left out: "gpib::5::0" becomes
    // "GPIB0::5::0::INSTR".
    if (secondary >= 0)
        out += "::" + std::to_string(secondary);
    return out + "::INSTR";
}

bool ResourceName::Reaches(const ResourceName& bench) const
{
    // This is one-way: a name with secondary 0 reaches a bench device with none, but a name with
    // none does not reach a device at secondary 0.
    return intfType == bench.intfType && board == bench.board && address == bench.address &&
           (secondary == bench.secondary || (secondary == 0 && bench.secondary < 0));
}

std::optional<ResourceName> ParseResourceName(std::string_view text)
{
    // The fields are views into this string, so it has to stay alive and unchanged until the parse
    // ends.
    const std::string upper = Upper(text);
    std::vector<std::string_view> fields = SplitFields(upper);
    // The size test keeps a lone "INSTR" from being popped, which would leave front() with no
    // element to return.
    if (fields.size() >= 2 && fields.back() == "INSTR")
        fields.pop_back();

    for (const Interface& intf : kInterfaces) {
        const std::string_view head = fields.front();
        if (head.substr(0, std::char_traits<char>::length(intf.prefix)) != intf.prefix)
            continue;
        ResourceName name;
        name.intfType = intf.type;
        const std::string_view boardText = head.substr(std::char_traits<char>::length(intf.prefix));
        if (!boardText.empty()) {
            const auto board = Number(boardText);
            // Checked before the cast, as 65536 would otherwise wrap to board 0.
            if (!board || *board > 0xFFFF)
                return std::nullopt;
            name.board = static_cast<std::uint16_t>(*board);
        }
        const bool gpib = intf.type == VI_INTF_GPIB;
        // GPIB and GPIB-VXI names may carry a secondary address.
        const std::size_t maxFields = intf.type == VI_INTF_VXI ? 2 : 3;
        if (fields.size() < 2 || fields.size() > maxFields)
            return std::nullopt;
        const auto address = Number(fields[1]);
        // GPIB primary addresses end at 30; the logical addresses of the other two interfaces go
        // up to 255.
        if (!address || *address > (gpib ? 30 : 255))
            return std::nullopt;
        name.address = static_cast<int>(*address);
        if (fields.size() == 3) {
            const auto secondary = Number(fields[2]);
            if (!secondary || *secondary > 31)
                return std::nullopt;
            name.secondary = static_cast<int>(*secondary);
        }
        return name;
    }
    return std::nullopt;
}

}  // namespace visasim
