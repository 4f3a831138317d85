// The raw socket side of the server: one TCP port per instrument, each
// line a client sends (ended by a line feed) is one message, and every
// reply goes back on the same connection. One connection loop reads them
// all; a line longer than the message limit is dropped up to its line feed.
#pragma once

#include "AllowList.h"
#include "ConnectionLoop.h"
#include "DeviceDirectory.h"
#include "Log.h"
#include "ServerLimits.h"
#include "lan/Net.h"
#include "sim/MessageExchange.h"

#include <memory>
#include <string>
#include <vector>

namespace benchserver {

namespace net = visasim::net;

class SocketServer {
public:
    SocketServer(const DeviceDirectory& devices, Log& log, ServerLimits limits = {});
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Message-based instruments get ports firstPort, firstPort + 1, ... in
    // bench order (0: any free ports), for the clients `allow` names; the
    // port of one that cannot be opened refuses connections and is not
    // among Ports(). False with the reason if one fails.
    bool Start(const sockaddr_in& address, unsigned short firstPort, const AllowList& allow, std::string& error);
    void Stop();

    struct Port {
        std::string resource;
        unsigned short port;
    };
    const std::vector<Port>& Ports() const { return m_ports; }

private:
    class Connection;

    const DeviceDirectory& m_devices;
    Log& m_log;
    const ServerLimits m_limits;
    std::vector<net::Fd> m_listeners;
    std::vector<net::Fd> m_held;                                // ports of instruments that cannot be opened
    std::vector<std::shared_ptr<visasim::SimDevice>> m_served;  // by listener
    std::vector<Port> m_ports;
    std::unique_ptr<ConnectionLoop> m_loop;
};

}  // namespace benchserver
