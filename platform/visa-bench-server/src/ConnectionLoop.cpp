/*
 * Runs one poll loop over a wake descriptor, the listening sockets and the open connections.
 * Accept turns a new client into a session through m_make, and Run then drives that session with
 * Readable and Resume until one returns false and Close drops it. The loop's thread owns m_open
 * while it runs; other threads reach it through the atomic stop flag and the eventfd. Listeners
 * are added before Start, as m_listeners has no lock.
 */
#include "ConnectionLoop.h"

#include <arpa/inet.h>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace benchserver {

using Clock = std::chrono::steady_clock;

ConnectionLoop::ConnectionLoop(Log& log, AllowList allow, std::size_t maxConnections, std::chrono::milliseconds tick,
                               Make make)
    : m_log(log), m_allow(std::move(allow)), m_maxConnections(maxConnections), m_tick(tick), m_make(std::move(make)),
      m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

ConnectionLoop::~ConnectionLoop()
{
    // Joins the thread before the members it uses go away; destroying a joinable std::thread would
    // end the process.
    Stop();
}

void ConnectionLoop::Listen(int fd, int tag)
{
    m_listeners.emplace_back(fd, tag);
}

void ConnectionLoop::Start()
{
    m_thread = std::thread([this] { Run(); });
}

void ConnectionLoop::Stop()
{
    // The flag is set before the wake, so the woken turn sees it. After the join m_open belongs to
    // the calling thread, and a second Stop finds nothing left to do.
    m_stop = true;
    Wake();
    if (m_thread.joinable())
        m_thread.join();
    while (!m_open.empty())
        Close(m_open.begin()->first);
}

void ConnectionLoop::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake.Get(), &one, sizeof one);
}

void ConnectionLoop::Run()
{
    std::vector<pollfd> polled;
    while (!m_stop) {
        polled.clear();
        // The order is fixed: index 0 is the wake descriptor, the listeners follow from 1, then
        // the connections. The loops below rely on these offsets.
        polled.push_back({m_wake.Get(), POLLIN, 0});
        for (const auto& [fd, tag] : m_listeners)
            polled.push_back({fd, POLLIN, 0});
        for (const auto& [fd, open] : m_open)
            polled.push_back({fd, static_cast<short>(open.session->Busy() ? 0 : POLLIN), 0});
        if (::poll(polled.data(), polled.size(), static_cast<int>(m_tick.count())) < 0 && errno != EINTR)
            break;
        if (polled[0].revents) {
            // Reading resets the eventfd's counter, so several wakes before this point cost one
            // turn.
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_wake.Get(), &count, sizeof count);
        }
        for (std::size_t i = 0; i < m_listeners.size(); ++i)
            if (polled[1 + i].revents & POLLIN)
                Accept(m_listeners[i].first, m_listeners[i].second);
        const auto now = Clock::now();
        // Walks the polled copy, not m_open, because Close erases entries. The lookup is repeated
        // because Accept may just have closed a connection to make room.
        for (std::size_t i = 1 + m_listeners.size(); i < polled.size(); ++i) {
            const int fd = polled[i].fd;
            const auto found = m_open.find(fd);
            if (found == m_open.end() || found->second.session->Busy())
                continue;
            bool keep = true;
            // Any event counts, not POLLIN alone, so a hang-up or error also reaches the session.
            if (polled[i].revents) {
                found->second.active = now;
                keep = found->second.session->Readable();
            }
            // Asked again because Readable may have made the session busy.
            if (keep && !found->second.session->Busy())
                keep = found->second.session->Resume();
            if (!keep)
                Close(fd);
        }
    }
}

void ConnectionLoop::Accept(int listener, int tag)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    net::Fd fd(::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!fd)
        return;
    // Checked before the cap, so a refused address never costs another client its connection.
    if (!m_allow.Allows(ntohl(peer.sin_addr.s_addr))) {
        // Said once in a hundred: a client that keeps trying fills no disk.
        if (m_refused++ % 100 == 0)
            m_log.Line("refused " + net::Describe(peer) + ": not an allowed address");
        return;
    }
    if (m_open.size() >= m_maxConnections && !MakeRoom()) {
        if (m_refused++ % 100 == 0)
            m_log.Line("refused " + net::Describe(peer) + ": " + std::to_string(m_maxConnections) +
                       " connections are open and busy");
        return;
    }
    net::SetNoDelay(fd.Get());
    // Read before the move below, which empties fd.
    const int raw = fd.Get();
    if (auto session = m_make(tag, std::move(fd), peer))
        m_open[raw] = Open{std::move(session), Clock::now()};
}

// Closes the connection with the oldest activity among those not busy; false when all are busy.
bool ConnectionLoop::MakeRoom()
{
    auto oldest = m_open.end();
    for (auto it = m_open.begin(); it != m_open.end(); ++it)
        if (!it->second.session->Busy() && (oldest == m_open.end() || it->second.active < oldest->second.active))
            oldest = it;
    if (oldest == m_open.end())
        return false;
    Close(oldest->first);
    return true;
}

void ConnectionLoop::Close(int fd)
{
    const auto found = m_open.find(fd);
    if (found == m_open.end())
        return;
    // Held locally and taken out of the map first, so the session outlives its own Closed call.
    const std::shared_ptr<LoopSession> session = std::move(found->second.session);
    m_open.erase(found);
    session->Closed();
}

}  // namespace benchserver
