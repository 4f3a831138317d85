/*
 * Interprets the discovery settings and turns the hosts that answered into resource names and
 * report lines. The Apply functions fill a DiscoverySettings from file lines or the environment,
 * refusing bad values with a message. TargetAddress gives the address to query for a configured
 * target, and ViaOf works the other way, from a host back to the target covering it. No discovery
 * query is sent from here, though checking a target resolves its name.
 */
#include "lan/Discovery.h"

#include "lan/Net.h"
#include "names/LanResourceName.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>

namespace visasim::lan {
namespace {

// Splits at runs of blanks and tabs, so no word is empty. The words are views into `line` and must
// not outlive its text.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> out;
    while (true) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return out;
        line.remove_prefix(first);
        // The last word has no blank after it; the minimum turns npos into the end of the line.
        const auto end = std::min(line.find_first_of(" \t"), line.size());
        out.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

std::optional<bool> Switch(std::string_view word)
{
    if (word == "on" || word == "1")
        return true;
    if (word == "off" || word == "0")
        return false;
    return std::nullopt;
}

// The entire word must be a number in the range: "10ms", an empty word and a value too large for
// int all give nullopt.
std::optional<int> Number(std::string_view word, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

constexpr int kMaxWindowMs = 10000;

std::string InstrName(const std::string& host, const std::string& device)
{
    LanResourceName name;
    name.host = host;
    name.device = device;
    return name.Canonical();
}

}  // namespace

// For a subnet the host bits are all set: prefix 24 gives hostMask 0xFF, so the last octet becomes
// 255. A prefix that is not 0 to 32 gives nullopt.
std::optional<sockaddr_in> TargetAddress(const std::string& target)
{
    const auto slash = target.find('/');
    const auto host = net::Resolve(target.substr(0, slash), kPortmapperPort);
    if (!host || slash == std::string::npos)
        return host;
    const auto prefix = Number(std::string_view(target).substr(slash + 1), 0, 32);
    if (!prefix)
        return std::nullopt;
    sockaddr_in out = *host;
    // Prefix 32 is handled apart because shifting a 32-bit value by 32 is undefined.
    const std::uint32_t hostMask = *prefix == 32 ? 0 : 0xFFFFFFFFu >> *prefix;
    out.sin_addr.s_addr = htonl(ntohl(out.sin_addr.s_addr) | hostMask);
    return out;
}

// The first matching target in configured order wins, even if a later one is narrower. Targets are
// resolved again on each call, and one that does not resolve is passed over.
std::string ViaOf(const DiscoverySettings& settings, const in_addr& host)
{
    for (const std::string& target : settings.targets) {
        const auto slash = target.find('/');
        const auto address = net::Resolve(target.substr(0, slash), 0);
        const auto prefix =
            slash == std::string::npos ? 32 : Number(std::string_view(target).substr(slash + 1), 0, 32).value_or(32);
        // Prefix 24 gives 0xFFFFFF00. Prefix 0 is handled apart, again to avoid a shift by 32, and
        // its zero mask matches every host.
        const std::uint32_t mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
        if (address && (ntohl(address->sin_addr.s_addr) & mask) == (ntohl(host.s_addr) & mask))
            return target;
    }
    return "broadcast";
}

std::optional<std::string> ApplyDiscoveryLine(std::string_view line, DiscoverySettings& settings)
{
    const auto words = Words(line);
    // Any first word that starts with "discover" is claimed here, so a misspelt key is refused
    // with a message instead of passing as some other kind of line.
    if (words.empty() || !words[0].starts_with("discover"))
        return std::nullopt;
    const std::string_view key = words[0];
    // The word count is part of each test, so a known key with too few or too many words ends at
    // the general message at the bottom.
    if (key == "discover" && words.size() == 2) {
        if (const auto on = Switch(words[1])) {
            settings.enabled = *on;
            return std::string();
        }
        return "'discover' takes on or off";
    }
    if (key == "discover-time" && words.size() == 2) {
        if (const auto ms = Number(words[1], 1, kMaxWindowMs)) {
            settings.window = std::chrono::milliseconds(*ms);
            return std::string();
        }
        return "'discover-time' takes milliseconds from 1 to 10000";
    }
    if (key == "discover-broadcast" && words.size() == 2) {
        if (const auto on = Switch(words[1])) {
            settings.broadcast = *on;
            return std::string();
        }
        return "'discover-broadcast' takes on or off";
    }
    if (key == "discover-mdns" && words.size() == 2) {
        if (const auto on = Switch(words[1])) {
            settings.mdns = *on;
            return std::string();
        }
        return "'discover-mdns' takes on or off";
    }
    if (key == "discover-host" && words.size() == 2) {
        const std::string target(words[1]);
        // Resolved only as a check, so a name that does not resolve now is refused. The text is
        // what gets stored, because ViaOf returns it as written.
        if (!TargetAddress(target))
            return "'discover-host' takes a host or ADDRESS/PREFIX; '" + target + "' is neither";
        settings.targets.push_back(target);
        return std::string();
    }
    if (key == "discover-device" && words.size() == 3) {
        // Only the device name is checked; the host word is stored as it stands.
        if (!ParseVxi11DeviceName(words[2]))
            return "'discover-device' takes a host or * and a device name such as gpib0,9";
        settings.devices.emplace_back(std::string(words[1]), std::string(words[2]));
        return std::string();
    }
    return "unknown discovery line (discover, discover-time, discover-broadcast, discover-mdns, discover-host, "
           "discover-device)";
}

std::optional<std::string> ApplyDiscoveryEnvironment(const char* value, DiscoverySettings& settings)
{
    if (!value || !*value)
        return std::nullopt;
    // Tried before the number, so "1" means on with the window unchanged, not a window of 1 ms.
    if (const auto on = Switch(value)) {
        settings.enabled = *on;
        return std::string();
    }
    if (const auto ms = Number(value, 1, kMaxWindowMs)) {
        settings.enabled = true;
        settings.window = std::chrono::milliseconds(*ms);
        return std::string();
    }
    return std::string("VISA_LAN_DISCOVERY takes on, off or milliseconds from 1 to 10000, not '") + value + "'";
}

// Tests the search against a sample name in both spellings, with and without the board number,
// since a pattern may accept only one.
bool SearchReachesLan(const std::function<bool(const std::string&)>& matches)
{
    return matches("TCPIP0::0.0.0.0::inst0::INSTR") || matches("TCPIP::0.0.0.0::inst0::INSTR");
}

std::vector<std::string> DescribeDiscovery(const DiscoverySettings& settings, const DiscoveryResult& result)
{
    std::string queried;
    for (const std::string& target : result.queried)
        queried += (queried.empty() ? "" : ", ") + target;
    std::vector<std::string> out{"VXI-11 discovery asked " + (queried.empty() ? "nobody" : queried) + "; " +
                                 std::to_string(result.hosts.size()) + (result.hosts.size() == 1 ? " host" : " hosts") +
                                 " answered within " + std::to_string(settings.window.count()) + " ms"};
    // Names come in the same order as in DiscoveredResources; the two loops have to be changed
    // together for the report to match the list.
    for (const DiscoveredHost& host : result.hosts) {
        out.push_back(InstrName(host.address, "inst0") + ": " + host.address + " answered (" + host.via +
                      "), VXI-11 core port " + std::to_string(host.port));
        for (const auto& [which, device] : settings.devices)
            if (which == "*" || which == host.address)
                out.push_back(InstrName(host.address, device) + ": discover-device " + which + " " + device);
    }
    return out;
}

// Each host gives its inst0 name first, whether or not devices are configured for it. Duplicates
// are not removed: a device configured for both "*" and the host's own address appears twice.
std::vector<std::string> DiscoveredResources(const DiscoverySettings& settings,
                                             const std::vector<DiscoveredHost>& hosts)
{
    std::vector<std::string> out;
    for (const DiscoveredHost& host : hosts) {
        out.push_back(InstrName(host.address, "inst0"));
        for (const auto& [which, device] : settings.devices)
            if (which == "*" || which == host.address)
                out.push_back(InstrName(host.address, device));
    }
    return out;
}

}  // namespace visasim::lan
