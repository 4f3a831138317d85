#include "lan/Discovery.h"

#include "lan/Net.h"
#include "lan/RpcMessage.h"
#include "lan/Vxi11Codes.h"
#include "names/LanResourceName.h"
#include "rpc/vxi11.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <poll.h>
#include <rpc/pmap_prot.h>
#include <sys/random.h>
#include <sys/socket.h>

namespace visasim::lan {
namespace {

using Clock = std::chrono::steady_clock;

// Answers past this many hosts are dropped: a flood cannot grow the list.
constexpr std::size_t kMaxHosts = 1024;
// A GETPORT reply is 28 bytes with an empty verifier; a verifier may add
// up to 400. Anything longer is no answer to our query.
constexpr std::size_t kMaxAnswer = 28 + 400;

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> out;
    while (true) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            return out;
        line.remove_prefix(first);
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

std::optional<int> Number(std::string_view word, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

constexpr int kMaxWindowMs = 10000;

// A target's broadcast address when it is a subnet (ADDRESS/PREFIX), its
// address when it is a host; nullopt when it does not resolve.
std::optional<sockaddr_in> TargetAddress(const std::string& target)
{
    const auto slash = target.find('/');
    const auto host = net::Resolve(target.substr(0, slash), PMAPPORT);
    if (!host || slash == std::string::npos)
        return host;
    const auto prefix = Number(std::string_view(target).substr(slash + 1), 0, 32);
    if (!prefix)
        return std::nullopt;
    sockaddr_in out = *host;
    const std::uint32_t hostMask = *prefix == 32 ? 0 : 0xFFFFFFFFu >> *prefix;
    out.sin_addr.s_addr = htonl(ntohl(out.sin_addr.s_addr) | hostMask);
    return out;
}

std::vector<sockaddr_in> BroadcastAddresses()
{
    std::vector<sockaddr_in> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_BROADCAST) || (i->ifa_flags & IFF_LOOPBACK) || !i->ifa_broadaddr)
            continue;
        sockaddr_in address{};
        std::memcpy(&address, i->ifa_broadaddr, sizeof address);
        address.sin_port = htons(PMAPPORT);
        out.push_back(address);
    }
    ::freeifaddrs(list);
    return out;
}

std::string AddressText(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// The configured target a host falls under, else "broadcast".
std::string ViaOf(const DiscoverySettings& settings, const in_addr& host)
{
    for (const std::string& target : settings.targets) {
        const auto slash = target.find('/');
        const auto address = net::Resolve(target.substr(0, slash), 0);
        const auto prefix =
            slash == std::string::npos ? 32 : Number(std::string_view(target).substr(slash + 1), 0, 32).value_or(32);
        const std::uint32_t mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
        if (address && (ntohl(address->sin_addr.s_addr) & mask) == (ntohl(host.s_addr) & mask))
            return target;
    }
    return "broadcast";
}

std::string InstrName(const std::string& host, const std::string& device)
{
    LanResourceName name;
    name.host = host;
    name.device = device;
    return name.Canonical();
}

}  // namespace

std::optional<std::string> ApplyDiscoveryLine(std::string_view line, DiscoverySettings& settings)
{
    const auto words = Words(line);
    if (words.empty() || !words[0].starts_with("discover"))
        return std::nullopt;
    const std::string_view key = words[0];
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
        if (!TargetAddress(target))
            return "'discover-host' takes a host or ADDRESS/PREFIX; '" + target + "' is neither";
        settings.targets.push_back(target);
        return std::string();
    }
    if (key == "discover-device" && words.size() == 3) {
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

bool SearchReachesLan(const std::function<bool(const std::string&)>& matches)
{
    return matches("TCPIP0::0.0.0.0::inst0::INSTR") || matches("TCPIP::0.0.0.0::inst0::INSTR");
}

std::vector<char> GetPortQuery(std::uint32_t xid)
{
    pmap query{DEVICE_CORE, DEVICE_CORE_VERSION, IPPROTO_TCP, 0};
    std::vector<char> wire;
    if (!rpc::EncodeCall(xid, PMAPPROG, PMAPVERS, PMAPPROC_GETPORT, rpc::Xdr(xdr_pmap), &query, wire))
        return {};
    wire.erase(wire.begin(), wire.begin() + 4);  // the record mark is TCP's
    return wire;
}

std::optional<unsigned short> PortOfAnswer(const char* data, std::size_t size, std::uint32_t xid)
{
    if (size < 28 || size > kMaxAnswer || size % 4 != 0)
        return std::nullopt;
    const std::vector<char> record(data, data + size);
    std::uint32_t got = 0;
    std::memcpy(&got, data, 4);
    if (ntohl(got) != xid)
        return std::nullopt;
    std::size_t at = 0;
    if (rpc::DecodeReply(record, at) != rpc::ReplyKind::Success || at + 4 != size)
        return std::nullopt;
    u_long port = 0;
    if (!rpc::DecodeAt(record, at, rpc::Xdr(xdr_u_long), &port) || port == 0 || port > 0xFFFF)
        return std::nullopt;
    return static_cast<unsigned short>(port);
}

DiscoveryResult DiscoverVxi11(const DiscoverySettings& settings)
{
    const auto deadline = Clock::now() + settings.window;
    DiscoveryResult result;
    std::vector<sockaddr_in> targets;
    if (settings.broadcast)
        targets = BroadcastAddresses();
    for (const sockaddr_in& target : targets)
        result.queried.push_back(AddressText(target.sin_addr) + " (broadcast)");
    for (const std::string& target : settings.targets)
        if (const auto address = TargetAddress(target)) {
            targets.push_back(*address);
            result.queried.push_back(AddressText(address->sin_addr) + " (discover-host " + target + ")");
        }
    if (targets.empty())
        return result;

    net::Fd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return result;
    const int on = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    std::uint32_t xid = 0;
    if (::getrandom(&xid, sizeof xid, 0) != sizeof xid)
        xid = static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
    const std::vector<char> query = GetPortQuery(xid);
    for (const sockaddr_in& target : targets)
        ::sendto(fd.Get(), query.data(), query.size(), 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);

    // Keyed by address, so each host is listed once and the list is sorted.
    std::map<std::uint32_t, DiscoveredHost> found;
    char buffer[kMaxAnswer + 4];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !net::WaitReadable(fd.Get(), left))
            break;
        // Drain what has come; a flood only spends the window.
        for (int i = 0; i < 256; ++i) {
            sockaddr_in from{};
            socklen_t fromSize = sizeof from;
            const ssize_t got =
                ::recvfrom(fd.Get(), buffer, sizeof buffer, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from), &fromSize);
            if (got < 0)
                break;
            const auto size = static_cast<std::size_t>(got);
            if (size > sizeof buffer || fromSize != sizeof from || from.sin_family != AF_INET)
                continue;
            const auto port = PortOfAnswer(buffer, size, xid);
            if (!port || found.size() >= kMaxHosts)
                continue;
            const std::uint32_t key = ntohl(from.sin_addr.s_addr);
            if (found.contains(key))
                continue;
            found[key] = DiscoveredHost{AddressText(from.sin_addr), *port, ViaOf(settings, from.sin_addr)};
        }
    }
    for (auto& [key, host] : found)
        result.hosts.push_back(std::move(host));
    return result;
}

std::vector<std::string> DescribeDiscovery(const DiscoverySettings& settings, const DiscoveryResult& result)
{
    std::string queried;
    for (const std::string& target : result.queried)
        queried += (queried.empty() ? "" : ", ") + target;
    std::vector<std::string> out{"VXI-11 discovery asked " + (queried.empty() ? "nobody" : queried) + "; " +
                                 std::to_string(result.hosts.size()) + (result.hosts.size() == 1 ? " host" : " hosts") +
                                 " answered within " + std::to_string(settings.window.count()) + " ms"};
    for (const DiscoveredHost& host : result.hosts) {
        out.push_back(InstrName(host.address, "inst0") + ": " + host.address + " answered (" + host.via +
                      "), VXI-11 core port " + std::to_string(host.port));
        for (const auto& [which, device] : settings.devices)
            if (which == "*" || which == host.address)
                out.push_back(InstrName(host.address, device) + ": discover-device " + which + " " + device);
    }
    return out;
}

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
