/*
 * Wraps the POSIX calls for IPv4 TCP sockets: resolving, connecting, listening and waiting.
 * Connecting and both public waits rest on WaitFor, which measures against a deadline fixed at its
 * start. Sockets are returned in an owning Fd, so an early return on failure closes what was
 * opened.
 */
#include "lan/Net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace visasim::net {
namespace {

bool WaitFor(int fd, short events, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Worked out again on each pass, so a signal does not restart the full time-out. A rest
        // below zero is raised to 0, because poll takes a negative time-out as no limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
        // poll also reports errors and hang-ups, so true means the next call will not wait, not
        // that it will succeed.
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

void Fd::Reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marks the descriptor as gone, so that a second Reset or the destructor does not close a
    // number the system may have given out again.
    m_fd = -1;
}

std::optional<sockaddr_in> Resolve(const std::string& host, unsigned short port)
{
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    // A dotted address needs no lookup; anything else goes to the resolver, whose first IPv4
    // answer is used.
    if (::inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1)
        return out;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    out.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return out;
}

Fd ConnectWithin(const sockaddr_in& address, std::chrono::milliseconds timeout)
{
    // Non-blocking, so that connect returns at once and the wait can be bounded.
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return {};
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            return {};
        if (!WaitWritable(fd.Get(), timeout)) {
            errno = ETIMEDOUT;
            return {};
        }
        // Writable only says the attempt has ended. SO_ERROR holds its outcome, such as
        // ECONNREFUSED, which is passed on in errno.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            errno = error ? error : errno;
            return {};
        }
    }
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

Fd Listen(const sockaddr_in& address)
{
    Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return {};
    const int on = 1;
    ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.Get(), 128) != 0)
        return {};
    return fd;
}

unsigned short LocalPort(int fd)
{
    // Zeroed first, so a failed query reads as port 0.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
}

bool WaitReadable(int fd, std::chrono::milliseconds timeout)
{
    return WaitFor(fd, POLLIN, timeout);
}

bool WaitWritable(int fd, std::chrono::milliseconds timeout)
{
    return WaitFor(fd, POLLOUT, timeout);
}

std::string Describe(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = "?";
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

void SetNoDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace visasim::net
