/*
 * Turns the text of a LAN resource name, or of a device name behind a VXI-11 server, into a
 * checked struct, and writes a LAN name back in full. Both parsers cut the text into views at its
 * separators and convert or copy only fields that passed their checks, so the struct does not
 * depend on the caller's text afterwards. A bad field ends the parse with nullopt, while an
 * omitted optional field keeps the struct's default.
 */
#include "names/LanResourceName.h"

#include <cctype>
#include <vector>

namespace visasim {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: std::toupper is undefined for the negative values a plain char can hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::string_view> SplitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (;;) {
        // Text without a separator comes back whole as one field, so the result is never empty and
        // front() is valid even for empty text. "a::" gives "a" and an empty field.
        const auto pos = text.find("::");
        fields.push_back(text.substr(0, pos));
        if (pos == std::string_view::npos)
            return fields;
        text.remove_prefix(pos + 2);
    }
}

// At most `digits` decimal digits, no sign.
std::optional<long> Number(std::string_view text, std::size_t digits = 5)
{
    // Five digits still allow 99999, so callers check their own range before narrowing.
    if (text.empty() || text.size() > digits)
        return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A host name or IPv4 address (the transports speak IPv4 only).
bool ValidHost(std::string_view host)
{
    if (host.empty() || host.size() > 255)
        return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

bool ValidDevice(std::string_view device)
{
    if (device.empty() || device.size() > 64)
        return false;
    for (char c : device)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ',' && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

}  // namespace

std::string LanResourceName::Canonical() const
{
    std::string out = "TCPIP" + std::to_string(board) + "::" + host + "::";
    // The default device name is written out too: "tcpip::h" comes back as
    // "TCPIP0::h::inst0::INSTR".
    return socket ? out + std::to_string(port) + "::SOCKET" : out + device + "::INSTR";
}

std::optional<LanResourceName> ParseLanResourceName(std::string_view text)
{
    std::vector<std::string_view> fields = SplitFields(text);
    const std::string_view head = fields.front();
    if (head.size() < 5 || !EqualsNoCase(head.substr(0, 5), "TCPIP"))
        return std::nullopt;
    LanResourceName name;
    if (head.size() > 5) {
        const auto board = Number(head.substr(5));
        if (!board || *board > 0xFFFF)
            return std::nullopt;
        name.board = static_cast<std::uint16_t>(*board);
    }
    // The last field alone picks the class. "TCPIP::h::5025::SOCKET" has four fields and port
    // 5025, but "TCPIP::h::5025" is an instrument whose device name is "5025".
    if (fields.size() >= 2 && EqualsNoCase(fields.back(), "SOCKET")) {
        if (fields.size() != 4)
            return std::nullopt;
        const auto port = Number(fields[2]);
        if (!port || *port == 0 || *port > 0xFFFF)
            return std::nullopt;
        name.socket = true;
        name.port = static_cast<std::uint16_t>(*port);
    } else {
        // Dropped before the count, so "TCPIP::h::INSTR" keeps device inst0 and "TCPIP::INSTR"
        // fails for lack of a host.
        if (fields.size() >= 2 && EqualsNoCase(fields.back(), "INSTR"))
            fields.pop_back();
        if (fields.size() < 2 || fields.size() > 3)
            return std::nullopt;
        if (fields.size() == 3) {
            if (!ValidDevice(fields[2]))
                return std::nullopt;
            name.device = std::string(fields[2]);
        }
    }
    if (!ValidHost(fields[1]))
        return std::nullopt;
    name.host = std::string(fields[1]);
    return name;
}

std::optional<Vxi11DeviceName> ParseVxi11DeviceName(std::string_view text)
{
    Vxi11DeviceName name;
    if (text.size() > 4 && EqualsNoCase(text.substr(0, 4), "inst")) {
        const auto n = Number(text.substr(4), 3);
        if (!n)
            return std::nullopt;
        name.number = static_cast<int>(*n);
        return name;
    }
    if (text.size() < 6 || !EqualsNoCase(text.substr(0, 4), "gpib"))
        return std::nullopt;
    std::vector<std::string_view> parts;
    std::string_view rest = text.substr(4);
    for (;;) {
        const auto comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // The board is required here, unlike in a TCPIP head: "gpib,5" gives an empty first part,
    // which Number refuses.
    const auto board = Number(parts[0], 3);
    const auto primary = Number(parts[1], 2);
    if (!board || !primary || *primary > 30)
        return std::nullopt;
    name.gpib = true;
    name.number = static_cast<int>(*board);
    name.primary = static_cast<int>(*primary);
    // Without a third part secondary stays -1, so "gpib0,5" and "gpib0,5,0" compare unequal.
    if (parts.size() == 3) {
        const auto secondary = Number(parts[2], 2);
        if (!secondary || *secondary > 31)
            return std::nullopt;
        name.secondary = static_cast<int>(*secondary);
    }
    return name;
}

}  // namespace visasim
