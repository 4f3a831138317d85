// Small POSIX socket helpers both LAN ends share; every wait is bounded.
#pragma once

#include <chrono>
#include <netinet/in.h>
#include <optional>
#include <string>

namespace visasim::net {

// Owns one file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : m_fd(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_fd = other.Release();
        }
        return *this;
    }
    int Get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset();

private:
    int m_fd = -1;
};

// An IPv4 address of a host name or dotted address; nullopt when it cannot
// be resolved. The port is given in host order.
std::optional<sockaddr_in> Resolve(const std::string& host, unsigned short port);

// Connects within `timeout`; on failure errno tells why (ETIMEDOUT for the
// time-out). The socket is left blocking.
Fd ConnectWithin(const sockaddr_in& address, std::chrono::milliseconds timeout);

// A listening TCP socket on `address`:`port` (0: any free port).
Fd Listen(const sockaddr_in& address);
unsigned short LocalPort(int fd);

// Waits for `fd` to become readable (or writable) within `timeout`; true
// when it did.
bool WaitReadable(int fd, std::chrono::milliseconds timeout);
bool WaitWritable(int fd, std::chrono::milliseconds timeout);

std::string Describe(const sockaddr_in& address);

// Sends small writes at once (no Nagle delay): every RPC and SCPI message
// is one write that waits for its answer.
void SetNoDelay(int fd);

}  // namespace visasim::net
