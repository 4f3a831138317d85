// How much the server gives its clients.
#pragma once

#include <cstddef>

namespace benchserver {

struct ServerLimits {
    // The longest message (VXI-11 writes until END, a socket line); an RPC
    // record may hold one message and its call header.
    std::size_t maxMessage = 16u << 20;
    // Connections open at once, for VXI-11 and again for the sockets.
    std::size_t maxConnections = 64;
    // Calls running at once; a call that waits (a read for its reply, a
    // lock) holds a worker up to its time-out.
    std::size_t workers = 16;
};

}  // namespace benchserver
