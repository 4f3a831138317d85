// The command line of visa-bench-server.
#pragma once

#include "AllowList.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace benchserver {

struct ServerOptions {
    std::string benchFile;  // empty: the built-in bench
    std::string listen = "127.0.0.1";
    unsigned short socketPort = 5025;  // the first instrument's; 0: any free ports
    std::vector<Network> allow;        // --allow; empty: see AllowList::ForListening
    // The longest message a client may send (VXI-11 writes until END, a
    // socket line), and so the longest RPC record taken.
    std::size_t maxMessage = 16u << 20;
    std::size_t maxConnections = 64;  // open at once, over VXI-11 and again over the sockets
    bool advertise = false;           // publish by mDNS/DNS-SD (avahi)
    bool help = false;
};

struct ParsedOptions {
    std::optional<ServerOptions> options;
    std::string error;  // why not, when options is empty
};

ParsedOptions ParseServerOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace benchserver
