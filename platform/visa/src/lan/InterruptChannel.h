// The library's end of a VXI-11 interrupt channel: a small RPC server the
// instrument server connects back to, which runs a handler for each
// service request it is sent.
#pragma once

#include "lan/Net.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace visasim::lan {

class InterruptChannel {
public:
    // Listens on `local` (the address the server reaches this host by), on
    // any free port, for connections from `server`'s address only; nullptr
    // when it cannot.
    static std::unique_ptr<InterruptChannel> Listen(const sockaddr_in& local, const sockaddr_in& server);
    ~InterruptChannel();
    InterruptChannel(const InterruptChannel&) = delete;
    InterruptChannel& operator=(const InterruptChannel&) = delete;

    const sockaddr_in& Address() const { return m_address; }
    void SetHandler(std::function<void()> handler);
    // Runs the handler; called for each request that arrives.
    void Fire();

private:
    InterruptChannel(net::Fd listener, sockaddr_in address, sockaddr_in server);
    void Run();

    net::Fd m_listener;
    sockaddr_in m_address;
    sockaddr_in m_server;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;  // guards the handler
    std::function<void()> m_handler;
    std::thread m_thread;
};

}  // namespace visasim::lan
