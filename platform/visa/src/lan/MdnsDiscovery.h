// Finding instruments by mDNS/DNS-SD: `_vxi-11._tcp`, `_lxi._tcp` and
// `_scpi-raw._tcp` browsed through the avahi daemon, its client library
// loaded at run time, so the VISA library does not depend on avahi.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace visasim::lan {

struct MdnsFound {
    std::string resource;  // TCPIP0::address::inst0::INSTR or ...::port::SOCKET
    std::string service;   // "name" (_type._tcp)
};

struct MdnsResult {
    std::string unavailable;  // why nothing was browsed (no library, no daemon), else empty
    std::vector<MdnsFound> found;
};

// Browses until the window ends; resources sorted, each once.
MdnsResult BrowseMdns(std::chrono::milliseconds window);

// The report's lines: why nothing was browsed, or each name and its service.
std::vector<std::string> DescribeMdns(const MdnsResult& result);

}  // namespace visasim::lan
