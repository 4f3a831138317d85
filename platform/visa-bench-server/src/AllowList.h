// Which client addresses the server takes: IPv4 networks written as
// ADDRESS[/PREFIX] (`--allow`, repeatable). A connection from any other
// address is closed as soon as it is accepted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace benchserver {

struct Network {
    std::uint32_t address = 0;  // host order
    int prefix = 32;
    bool operator==(const Network&) const = default;
};

// "192.168.1.0/24", "10.0.0.7" (a /32); nullopt when it is neither.
std::optional<Network> ParseNetwork(const std::string& text);

class AllowList {
public:
    AllowList() = default;  // allows every address
    explicit AllowList(std::vector<Network> networks) : m_networks(std::move(networks)), m_open(false) {}
    // What the server takes when listening on `listen` with the --allow
    // networks given: those, or when none were given, loopback alone on a
    // loopback address and every address otherwise (`warning` says so).
    static AllowList ForListening(std::uint32_t listen, std::vector<Network> given, std::string& warning);

    bool Allows(std::uint32_t address) const;  // host order
    bool AllowsAll() const { return m_open; }

private:
    std::vector<Network> m_networks;
    bool m_open = true;
};

}  // namespace benchserver
