// One thread that accepts and reads every connection of one kind (VXI-11,
// raw sockets) with poll: a slow or silent client costs a table entry, not a
// thread, and the loop looks at its stop flag at every tick. It refuses
// addresses the allow list does not name, and at its connection cap closes
// the connection idle longest to make room.
#pragma once

#include "AllowList.h"
#include "Log.h"
#include "lan/Net.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace benchserver {

namespace net = visasim::net;

// One accepted connection; its file descriptor is non-blocking.
class LoopSession {
public:
    LoopSession(net::Fd fd, const sockaddr_in& peer) : m_fd(std::move(fd)), m_peer(peer) {}
    virtual ~LoopSession() = default;
    LoopSession(const LoopSession&) = delete;
    LoopSession& operator=(const LoopSession&) = delete;

    // Takes what the socket holds; false closes the connection.
    virtual bool Readable() = 0;
    // At every turn of the loop (a wake or a tick); false closes.
    virtual bool Resume() { return true; }
    // While busy the loop neither reads nor closes the connection.
    virtual bool Busy() const { return false; }
    // The connection ends.
    virtual void Closed() {}

    int Fd() const { return m_fd.Get(); }
    const sockaddr_in& Peer() const { return m_peer; }

private:
    net::Fd m_fd;
    const sockaddr_in m_peer;
};

class ConnectionLoop {
public:
    using Make = std::function<std::shared_ptr<LoopSession>(int tag, net::Fd fd, const sockaddr_in& peer)>;

    ConnectionLoop(Log& log, AllowList allow, std::size_t maxConnections, std::chrono::milliseconds tick, Make make);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Accepts on `fd` (listening), calling `make` with `tag`; before Start.
    void Listen(int fd, int tag);
    void Start();
    // Ends the loop and closes every connection that is not busy; the
    // caller ends what keeps the others busy first.
    void Stop();
    // Has the loop take another turn soon; from any thread.
    void Wake();

private:
    struct Open {
        std::shared_ptr<LoopSession> session;
        std::chrono::steady_clock::time_point active;
    };
    void Run();
    void Accept(int listener, int tag);
    void Close(int fd);
    bool MakeRoom();

    Log& m_log;
    const AllowList m_allow;
    const std::size_t m_maxConnections;
    const std::chrono::milliseconds m_tick;
    const Make m_make;
    std::vector<std::pair<int, int>> m_listeners;  // fd, tag
    std::map<int, Open> m_open;                    // by fd; the loop's thread only
    net::Fd m_wake;                                // an eventfd
    std::atomic<bool> m_stop{false};
    std::size_t m_refused = 0;
    std::thread m_thread;
};

}  // namespace benchserver
