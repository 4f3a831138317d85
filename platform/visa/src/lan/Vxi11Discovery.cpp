/*
 * Finds VXI-11 instruments by asking portmappers over UDP which TCP port serves the VXI-11 core
 * program. DiscoverVxi11 gathers broadcast addresses and named targets, sends them the one query
 * from GetPortQuery, then collects datagrams until the window ends. PortOfAnswer matches a
 * datagram to the query by its xid and takes the port from it; the sender's address tells which
 * host it speaks for. A failure along the way yields a shorter or empty host list, not an error.
 */
#include "lan/Vxi11Discovery.h"

#include "lan/Net.h"
#include "lan/RpcMessage.h"
#include "lan/Vxi11Codes.h"
#include "rpc/vxi11.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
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

std::vector<sockaddr_in> BroadcastAddresses()
{
    std::vector<sockaddr_in> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test comes first.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_BROADCAST) || (i->ifa_flags & IFF_LOOPBACK) || !i->ifa_broadaddr)
            continue;
        // Copied out, since freeifaddrs below releases the memory that ifa_broadaddr points into.
        sockaddr_in address{};
        std::memcpy(&address, i->ifa_broadaddr, sizeof address);
        address.sin_port = htons(kPortmapperPort);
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

}  // namespace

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
    // An accepted reply with an empty verifier is 24 bytes of header, then the 4-byte port:
    // DecodeReply leaves `at` at 24, and 24 + 4 matches size 28. The lower bound also covers the
    // 4-byte xid read.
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
    // Tested before the cast, which would turn 65616 into port 80.
    if (!rpc::DecodeAt(record, at, rpc::Xdr(xdr_u_long), &port) || port == 0 || port > 0xFFFF)
        return std::nullopt;
    return static_cast<unsigned short>(port);
}

DiscoveryResult DiscoverVxi11(const DiscoverySettings& settings)
{
    // Taken first, so time spent on looking up targets comes out of the window.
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

    // Non-blocking, because the drain loop below stops when recvfrom finds nothing; a blocking
    // socket would wait there past the deadline.
    net::Fd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return result;
    // Without this option the kernel refuses to send to a broadcast address.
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
    // With MSG_TRUNC recvfrom returns a datagram's full length: one of 1500 bytes exceeds these
    // 432 and is skipped, not parsed as cut.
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
            // Host byte order makes the map sort by the first octet, then the next; raw
            // little-endian keys would sort by the last octet first.
            const std::uint32_t key = ntohl(from.sin_addr.s_addr);
            // A host reached both by broadcast and by name can answer twice; the first answer is
            // kept.
            if (found.contains(key))
                continue;
            found[key] = DiscoveredHost{AddressText(from.sin_addr), *port, ViaOf(settings, from.sin_addr)};
        }
    }
    for (auto& [key, host] : found)
        result.hosts.push_back(std::move(host));
    return result;
}

}  // namespace visasim::lan
