// VXI-11 discovery's queries on the wire (see lan/Discovery.h): the
// portmapper GETPORT for the VXI-11 core program, sent and answered. Part
// of the VXI-11 module, as its XDR routines need the RPC library.
#pragma once

#include "lan/Discovery.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace visasim::lan {

// Sends the queries and collects the answers until the window ends.
// Whatever arrives, it returns within the window (plus the time to send).
DiscoveryResult DiscoverVxi11(const DiscoverySettings& settings);

// The answer to one query, checked: the datagram must be a whole accepted
// reply to `xid` holding one port. nullopt for anything else or port 0.
std::optional<unsigned short> PortOfAnswer(const char* data, std::size_t size, std::uint32_t xid);

// The query itself (no record mark: UDP carries one message a datagram).
std::vector<char> GetPortQuery(std::uint32_t xid);

}  // namespace visasim::lan
