// Serving ONC RPC calls on one accepted TCP connection with libtirpc, on the
// caller's thread: both LAN ends run one such loop per connection (the
// server for its core and abort channels, the library for the interrupt
// channel), so no call waits for another connection's.
#pragma once

#include <atomic>
#include <functional>
#include <rpc/rpc.h>

namespace visasim::rpc {

using Dispatch = std::function<void(svc_req& request, SVCXPRT* xprt)>;

// Serves calls until the peer closes the connection or `stop` is set
// (looked at every `pollMs`); closes `fd` at the end.
void ServeConnection(int fd, const std::atomic<bool>& stop, const Dispatch& dispatch, int pollMs = 100);

}  // namespace visasim::rpc
