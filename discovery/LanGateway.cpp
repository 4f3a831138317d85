#include "discovery/LanGateway.h"

#include <cctype>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + separator.size();
    }
}

std::optional<int> Number(const std::string& digits, int high)
{
    if (digits.empty() || digits.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= high ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

std::optional<GatewayAddress> SwitchboxBehindLan(std::string_view resource)
{
    std::vector<std::string> fields = Split(Lower(resource), "::");
    if (fields.front().rfind("tcpip", 0) != 0 || fields.front().find_first_not_of("0123456789", 5) != std::string::npos)
        return std::nullopt;
    if (fields.size() >= 2 && fields.back() == "instr")
        fields.pop_back();
    if (fields.size() == 2 && !fields[1].empty())
        return GatewayAddress{};  // the device name defaults to inst0
    if (fields.size() != 3 || fields[1].empty())
        return std::nullopt;
    const std::string& device = fields[2];
    if (device.rfind("inst", 0) == 0)
        return Number(device.substr(4), 999) ? std::optional<GatewayAddress>(GatewayAddress{}) : std::nullopt;
    if (device.rfind("gpib", 0) != 0)
        return std::nullopt;
    const std::vector<std::string> parts = Split(device.substr(4), ",");
    if (parts.size() < 2 || parts.size() > 3 || !Number(parts[0], 999))
        return std::nullopt;
    const auto primary = Number(parts[1], 30);
    const auto secondary = parts.size() == 3 ? Number(parts[2], 31) : std::optional<int>(0);
    if (!primary || !secondary)
        return std::nullopt;
    return GatewayAddress{*primary, *secondary};
}

int GatewayLogicalAddress(const GatewayAddress& address)
{
    return (address.primary + 100) * 100 + address.secondary;
}
