#include "SocketServer.h"

#include "lan/RpcRecord.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace benchserver {
namespace {

using Clock = std::chrono::steady_clock;

// Often enough for a reply that comes late (a slow instrument) to go out
// without a wait anyone notices.
constexpr std::chrono::milliseconds kTick{20};
constexpr std::size_t kReceiveChunk = 64 * 1024;
constexpr std::chrono::milliseconds kSendTimeout{2000};

// A port bound and never listened on: a connect to it is refused, and no
// other server can take it.
net::Fd Hold(const sockaddr_in& address)
{
    net::Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return {};
    const int on = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return {};
    return fd;
}

}  // namespace

class SocketServer::Connection final : public LoopSession {
public:
    Connection(net::Fd fd, const sockaddr_in& peer, std::shared_ptr<visasim::SimDevice> device, Log& log,
               std::size_t maxLine)
        : LoopSession(std::move(fd), peer), m_device(std::move(device)), m_log(log), m_maxLine(maxLine)
    {
    }

    bool Readable() override
    {
        // The buffer grows (to the longest line) but is not filled anew at
        // every piece: each recv takes as much as the socket holds.
        if (m_input.size() - m_used < kReceiveChunk)
            m_input.resize(std::min(std::max(2 * m_input.size(), m_used + kReceiveChunk), m_maxLine + kReceiveChunk));
        const ssize_t n = ::recv(Fd(), m_input.data() + m_used, m_input.size() - m_used, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;  // the client went away
        const std::size_t old = m_used;
        m_used += n > 0 ? static_cast<std::size_t>(n) : 0;
        return TakeLines(old);
    }

    // A reply that came after its write.
    bool Resume() override { return !m_exchange.Deliver(m_reply) || Send(m_reply); }

private:
    // Runs every whole line; only the bytes from `from` on are new, so only
    // they are searched for the line feed. Each line is one message to the
    // exchange (shared with the library's in-process sessions); its reply
    // goes back at once. A stream has no reads to count, so each reply
    // delivered counts as one for the bench's read faults.
    bool TakeLines(std::size_t from)
    {
        const std::string_view input(m_input.data(), m_used);
        std::size_t start = 0;
        for (;;) {
            const void* found = std::memchr(input.data() + from, '\n', input.size() - from);
            if (!found)
                break;
            const std::size_t end = static_cast<const char*>(found) - input.data() + 1;
            if (m_dropping) {
                m_dropping = false;  // the end of a line that was too long
            } else {
                // A message the device does not take costs the client its
                // time-out; the server has none of its own and goes on.
                m_exchange.Write(input.substr(start, end - start), true, Clock::now());
                if (m_exchange.Deliver(m_reply) && !Send(m_reply))
                    return false;
            }
            start = from = end;
        }
        std::memmove(m_input.data(), input.data() + start, m_used - start);
        m_used -= start;
        if (m_used > m_maxLine) {
            if (!m_dropping)
                m_log.Line("socket from " + net::Describe(Peer()) + ": a line longer than " +
                           std::to_string(m_maxLine) + " bytes, dropped");
            m_dropping = true;
            m_used = 0;
        }
        return true;
    }

    bool Send(const std::string& bytes)
    {
        return visasim::rpc::SendAll(Fd(), bytes.data(), bytes.size(), Clock::now() + kSendTimeout);
    }

    const std::shared_ptr<visasim::SimDevice> m_device;
    visasim::MessageExchange m_exchange{m_device};
    std::string m_reply;  // the one being sent
    Log& m_log;
    const std::size_t m_maxLine;
    std::string m_input;      // bytes of lines not ended yet, then room for more
    std::size_t m_used = 0;   // how many of m_input were received
    bool m_dropping = false;  // inside a line that passed the limit
};

SocketServer::SocketServer(const DeviceDirectory& devices, Log& log, ServerLimits limits)
    : m_devices(devices), m_log(log), m_limits(limits)
{
}

SocketServer::~SocketServer()
{
    Stop();
}

bool SocketServer::Start(const sockaddr_in& address, unsigned short firstPort, const AllowList& allow,
                         std::string& error)
{
    unsigned port = firstPort;
    for (const auto& device : m_devices.All()) {
        if (!device->IsMessageBased())
            continue;
        if (firstPort != 0 && port > 65535) {
            error = "no socket port left for " + device->Config().name.Canonical();
            return false;
        }
        sockaddr_in at = address;
        at.sin_port = htons(static_cast<unsigned short>(firstPort ? port : 0));
        // An instrument that cannot be opened (the bench's fail_open) is
        // not found this way either, as viOpen in-process and a VXI-11
        // create_link find it not: its port refuses every connect, and the
        // ports after it keep their numbers.
        if (device->Open() != VI_SUCCESS) {
            net::Fd held = Hold(at);
            if (!held) {
                error = "cannot hold " + net::Describe(at) + " for " + device->Config().name.Canonical() + ": " +
                        std::strerror(errno);
                return false;
            }
            m_log.Line("socket " + device->Config().name.Canonical() + "=" +
                       std::to_string(net::LocalPort(held.Get())) +
                       " refuses connections: the instrument cannot be opened");
            m_held.push_back(std::move(held));
            ++port;
            continue;
        }
        net::Fd fd = net::Listen(at);
        if (!fd) {
            error = "cannot listen on " + net::Describe(at) + " for " + device->Config().name.Canonical() + ": " +
                    std::strerror(errno);
            return false;
        }
        m_ports.push_back({device->Config().name.Canonical(), net::LocalPort(fd.Get())});
        m_listeners.push_back(std::move(fd));
        m_served.push_back(device);
        ++port;
    }
    m_loop = std::make_unique<ConnectionLoop>(
        m_log, allow, m_limits.maxConnections, kTick, [this](int tag, net::Fd fd, const sockaddr_in& peer) {
            const auto i = static_cast<std::size_t>(tag);
            m_log.Line("socket from " + net::Describe(peer) + " to " + m_served[i]->Config().name.Canonical() +
                       " (port " + std::to_string(m_ports[i].port) + ")");
            return std::make_shared<Connection>(std::move(fd), peer, m_served[i], m_log, m_limits.maxMessage);
        });
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
        m_loop->Listen(m_listeners[i].Get(), static_cast<int>(i));
    m_loop->Start();
    return true;
}

void SocketServer::Stop()
{
    m_loop.reset();
    m_listeners.clear();
    m_held.clear();
}

}  // namespace benchserver
