// Finding VXI-11 instruments on the LAN without their addresses: one
// portmapper GETPORT for the VXI-11 core program, sent by UDP to every
// interface's broadcast address and to the hosts and subnets the user
// named, answers collected for a bounded time. Off unless switched on:
// it costs that time and sends broadcasts. Here: the settings and what is
// made of the answers; the queries themselves are the VXI-11 module's
// (lan/Vxi11Discovery.h), loaded only when discovery runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace visasim::lan {

// Where every host's portmapper listens.
constexpr unsigned short kPortmapperPort = 111;

struct DiscoverySettings {
    bool enabled = false;
    std::chrono::milliseconds window{1000};
    bool broadcast = true;             // each interface's broadcast address
    bool mdns = true;                  // browse by mDNS too, when avahi runs
    std::vector<std::string> targets;  // hosts, or subnets as ADDRESS/PREFIX
    // A gateway's devices listed for a host that answers, never probed:
    // host "*" stands for every host that answers.
    std::vector<std::pair<std::string, std::string>> devices;
};

// Applies one line of the LAN resources file when it is a discovery line:
//   discover on|off
//   discover-time MILLISECONDS      (1 to 10000)
//   discover-broadcast on|off
//   discover-mdns on|off
//   discover-host HOST|ADDRESS/PREFIX
//   discover-device HOST|* DEVICE   (e.g. gpib0,9)
// nullopt when the line is no discovery line; otherwise an empty text when
// applied, or why it was refused.
std::optional<std::string> ApplyDiscoveryLine(std::string_view line, DiscoverySettings& settings);

// VISA_LAN_DISCOVERY: "on" or "1" switches discovery on, "off" or "0" off,
// a number of milliseconds switches it on for that window; anything else is
// refused (the text says why).
std::optional<std::string> ApplyDiscoveryEnvironment(const char* value, DiscoverySettings& settings);

// Whether a search expression reaches the names discovery finds: it matches
// a VXI-11 instrument name on some host (patterns naming one host are no
// search, and GPIB or ASRL patterns never send a packet).
bool SearchReachesLan(const std::function<bool(const std::string&)>& matches);

// A host that answered, as a dotted address, and where its answer came from.
struct DiscoveredHost {
    std::string address;
    unsigned short port = 0;  // its VXI-11 core port
    std::string via;          // the address the query went to
};

struct DiscoveryResult {
    std::vector<std::string> queried;   // where the queries went, as "address (why)"
    std::vector<DiscoveredHost> hosts;  // sorted by address, each once
};

// A target's broadcast address when it is a subnet (ADDRESS/PREFIX), its
// address when it is a host (port kPortmapperPort); nullopt when it does
// not resolve.
std::optional<sockaddr_in> TargetAddress(const std::string& target);

// The configured target a host falls under, else "broadcast".
std::string ViaOf(const DiscoverySettings& settings, const in_addr& host);

// The resource names of the hosts found: TCPIP::host::inst0::INSTR, then
// the configured devices of that host.
std::vector<std::string> DiscoveredResources(const DiscoverySettings& settings,
                                             const std::vector<DiscoveredHost>& hosts);

// What a search's discovery did, one line each: where it asked, then each
// name it listed with where it came from.
std::vector<std::string> DescribeDiscovery(const DiscoverySettings& settings, const DiscoveryResult& result);

}  // namespace visasim::lan
