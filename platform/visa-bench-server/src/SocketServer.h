// The raw socket side of the server: one TCP port per instrument, each
// line a client sends (ended by a line feed) is one message, and every
// reply goes back on the same connection.
#pragma once

#include "DeviceDirectory.h"
#include "Log.h"
#include "lan/Net.h"

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace benchserver {

namespace net = visasim::net;

class SocketServer {
public:
    SocketServer(const DeviceDirectory& devices, Log& log);
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Message-based instruments get ports firstPort, firstPort + 1, ... in
    // bench order (0: any free ports). False with the reason if one fails.
    bool Start(const sockaddr_in& address, unsigned short firstPort, std::string& error);
    void Stop();

    struct Port {
        std::string resource;
        unsigned short port;
    };
    const std::vector<Port>& Ports() const { return m_ports; }

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };
    void AcceptLoop(int listenFd, std::shared_ptr<visasim::SimDevice> device, unsigned short port);
    void Serve(int fd, const std::shared_ptr<visasim::SimDevice>& device);

    const DeviceDirectory& m_devices;
    Log& m_log;
    std::vector<net::Fd> m_listeners;
    std::vector<Port> m_ports;
    std::vector<std::thread> m_acceptors;
    std::mutex m_workersMutex;
    std::list<Worker> m_workers;
    std::atomic<bool> m_stop{false};
};

}  // namespace benchserver
