/*
 * Parses IPv4 networks and decides by prefix comparison whether a client address is taken.
 * Addresses are compared in host order, so that a prefix covers the high bits.
 */
#include "AllowList.h"

#include <arpa/inet.h>

namespace benchserver {
namespace {

constexpr Network kLoopback{0x7F000000u, 8};

std::uint32_t Mask(int prefix)
{
    // Prefix 0 is handled apart because shifting 32 bits by 32 is undefined; 24 gives 0xFFFFFF00.
    return prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
}

bool Contains(const Network& network, std::uint32_t address)
{
    return (address & Mask(network.prefix)) == (network.address & Mask(network.prefix));
}

}  // namespace

std::optional<Network> ParseNetwork(const std::string& text)
{
    const auto slash = text.find('/');
    const std::string host = text.substr(0, slash);
    in_addr parsed{};
    if (::inet_pton(AF_INET, host.c_str(), &parsed) != 1)
        return std::nullopt;
    Network network{ntohl(parsed.s_addr), 32};
    if (slash != std::string::npos) {
        const std::string prefix = text.substr(slash + 1);
        if (prefix.empty() || prefix.size() > 2 || prefix.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        network.prefix = std::stoi(prefix);
        if (network.prefix > 32)
            return std::nullopt;
    }
    return network;
}

AllowList AllowList::ForListening(std::uint32_t listen, std::vector<Network> given, std::string& warning)
{
    warning.clear();
    // Given networks replace the default, so loopback clients are then refused unless listed.
    if (!given.empty())
        return AllowList(std::move(given));
    if (Contains(kLoopback, listen))
        return AllowList({kLoopback});
    warning = "listening beyond loopback with no --allow: any host that reaches these ports may switch the bench's "
              "relays";
    return AllowList();
}

bool AllowList::Allows(std::uint32_t address) const
{
    if (m_open)
        return true;
    for (const Network& network : m_networks)
        if (Contains(network, address))
            return true;
    return false;
}

}  // namespace benchserver
