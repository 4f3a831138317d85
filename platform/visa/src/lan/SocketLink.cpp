/*
 * Carries a VISA session over a plain TCP connection. Open() resolves, connects and builds the
 * link; after that the operations on the socket take m_mutex and keep it while they wait, so they
 * run one after another, except Abort(), which ends a wait from outside. Reads serve m_input, the
 * surplus of an earlier read, before the socket. Once m_lost is set it stays set: writes fail at
 * once, and reads fail after handing over what was buffered.
 */
#include "lan/SocketLink.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace visasim::lan {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kQuiet{50};

milliseconds Left(Clock::time_point deadline)
{
    return std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

// A time-out of 0 gives a deadline that has already come, so Left() yields 0 for each wait.
Clock::time_point DeadlineOf(ViUInt32 timeout)
{
    // An infinite time-out still ends, a day later, so no loop runs for ever.
    return Clock::now() + (timeout == VI_TMO_INFINITE ? milliseconds(24 * 3600 * 1000) : milliseconds(timeout));
}

bool SetFlag(int fd, int level, int option, bool on)
{
    const int value = on ? 1 : 0;
    return ::setsockopt(fd, level, option, &value, sizeof value) == 0;
}

}  // namespace

ViStatus SocketLink::Open(const LanResourceName& name, milliseconds timeout, std::unique_ptr<LanLink>& out)
{
    const auto peer = net::Resolve(name.host, name.port);
    if (!peer)
        return VI_ERROR_RSRC_NFOUND;
    net::Fd fd = net::ConnectWithin(*peer, timeout);
    if (!fd)
        return errno == ETIMEDOUT ? VI_ERROR_TMO : VI_ERROR_RSRC_NFOUND;
    SetFlag(fd.Get(), IPPROTO_TCP, TCP_NODELAY, true);
    out.reset(new SocketLink(name, std::move(fd), *peer));
    return VI_SUCCESS;
}

// The base class is initialised first, so it gets the name before that is moved into m_name.
SocketLink::SocketLink(LanResourceName name, net::Fd fd, sockaddr_in peer)
    : LanLink(name), m_name(std::move(name)), m_fd(std::move(fd)), m_peer(peer)
{
}

// The caller holds m_mutex. `sent` also counts the bytes of a failed call, so a time-out can leave
// part of a message on its way; the link stays usable then, while a failed send() marks it lost.
ViStatus SocketLink::SendAll(const char* data, std::size_t count, ViUInt32 timeout, ViUInt32& sent)
{
    sent = 0;
    if (m_lost)
        return VI_ERROR_CONN_LOST;
    const auto deadline = DeadlineOf(timeout);
    while (sent < count) {
        // The socket's buffer mostly has room: the wait comes only when not.
        const ssize_t n = ::send(m_fd.Get(), data + sent, count - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (!net::WaitWritable(m_fd.Get(), Left(deadline)))
                return VI_ERROR_TMO;
            continue;
        }
        if (n <= 0) {
            m_lost = true;
            return VI_ERROR_CONN_LOST;
        }
        sent += static_cast<ViUInt32>(n);
    }
    return VI_SUCCESS;
}

ViStatus SocketLink::Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written)
{
    std::lock_guard lock(m_mutex);
    return SendAll(reinterpret_cast<const char*>(data), count, io.timeout, written);
}

ViStatus SocketLink::Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got)
{
    std::lock_guard lock(m_mutex);
    return ReadLocked(data, count, io, got);
}

// A stream has no END: a read ends at the term character (when enabled),
// at the count, or with the time-out, handing over what came until then.
// Bytes come straight into the caller's buffer, each looked at once for
// the term character; only what came past it waits in m_input for the
// next read.
ViStatus SocketLink::ReadLocked(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got)
{
    got = 0;
    const auto deadline = DeadlineOf(io.timeout);
    char* const out = reinterpret_cast<char*>(data);
    const auto termIn = [&](const char* from, std::size_t n) -> const char* {
        return io.termCharEnabled ? static_cast<const char*>(std::memchr(from, static_cast<char>(io.termChar), n))
                                  : nullptr;
    };
    {
        // The search stops at the count, so a term character beyond it is left for a later read.
        // With 12, a newline and 34 waiting and a count of 10, this takes 3 bytes and leaves 34.
        const std::size_t n = std::min<std::size_t>(m_input.size(), count);
        const char* term = termIn(m_input.data(), n);
        const std::size_t take = term ? static_cast<std::size_t>(term - m_input.data()) + 1 : n;
        std::memcpy(out, m_input.data(), take);
        m_input.erase(0, take);
        got = static_cast<ViUInt32>(take);
        if (term)
            return VI_SUCCESS_TERM_CHAR;
    }
    // m_input is empty from here on unless the count was reached.
    while (got < count) {
        // Checked only after m_input was used, so bytes that came before the loss can still be
        // read; `got` counts them beside the error.
        if (m_lost)
            return VI_ERROR_CONN_LOST;
        if (!net::WaitReadable(m_fd.Get(), Left(deadline)))
            return VI_ERROR_TMO;
        // Asks for no more than the caller has room for, so surplus past the count stays in the
        // socket and m_input gets only what follows a term character.
        const ssize_t n = ::recv(m_fd.Get(), out + got, count - got, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            m_lost = true;  // the peer closed or reset the connection
            continue;
        }
        const std::size_t end = got + static_cast<std::size_t>(n);
        if (const char* term = termIn(out + got, static_cast<std::size_t>(n))) {
            const std::size_t length = static_cast<std::size_t>(term - out) + 1;
            // If 8 bytes arrive in an empty buffer with the term character third, length is 3 and
            // the other 5 go to m_input.
            m_input.assign(out + length, end - length);
            got = static_cast<ViUInt32>(length);
            return VI_SUCCESS_TERM_CHAR;
        }
        got = static_cast<ViUInt32>(end);
    }
    // Also the result for a count of 0, without touching the socket.
    return VI_SUCCESS_MAX_CNT;
}

void SocketLink::DrainLocked()
{
    m_input.clear();
    char buffer[65536];
    while (!m_lost) {
        const ssize_t n = ::recv(m_fd.Get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (n < 0 && errno != EAGAIN))
            m_lost = true;
        if (n <= 0)
            break;
    }
}

// The waiting call wakes, finds the connection closed and sets m_lost itself. The shutdown is
// final, so the link cannot carry data afterwards.
void SocketLink::Abort()
{
    ::shutdown(m_fd.Get(), SHUT_RDWR);  // no lock: the waiting call holds it
}

void SocketLink::DiscardInput()
{
    std::lock_guard lock(m_mutex);
    DrainLocked();
}

// A socket carries no device clear: what is left of earlier replies goes,
// also what is still on its way, until the line has been quiet a moment
// (at most the session's time-out).
ViStatus SocketLink::Clear(const IoSetup& io)
{
    std::lock_guard lock(m_mutex);
    const auto deadline = DeadlineOf(io.timeout);
    DrainLocked();
    // New input restarts the 50 ms wait, so replies 30 ms apart keep the loop going until a longer
    // gap or the deadline. Reaching the deadline still counts as success.
    while (!m_lost && Clock::now() < deadline && net::WaitReadable(m_fd.Get(), std::min(kQuiet, Left(deadline))))
        DrainLocked();
    return m_lost ? VI_ERROR_CONN_LOST : VI_SUCCESS;
}

ViStatus SocketLink::ReadStatusByte(const IoSetup& io, ViUInt16& stb)
{
    std::lock_guard lock(m_mutex);
    if (m_ioProt != VI_PROT_4882_STRS)
        return VI_ERROR_NSUP_OPER;
    static constexpr char kQuery[] = "*STB?\n";
    ViUInt32 sent = 0;
    // sizeof counts the string's closing zero byte, which must not go to the instrument.
    if (const ViStatus status = SendAll(kQuery, sizeof kQuery - 1, io.timeout, sent); status != VI_SUCCESS)
        return status;
    IoSetup line = io;
    // The answer ends at a newline whatever the session has set; the change is made in a copy, so
    // the session's own setup stays as it is.
    line.termCharEnabled = true;
    line.termChar = '\n';
    ViByte reply[64];
    ViUInt32 got = 0;
    const ViStatus status = ReadLocked(reply, sizeof reply - 1, line, got);
    // VISA errors are negative; ending at the term character or with a full buffer gives a
    // positive success code.
    if (status < 0)
        return status;
    reply[got] = '\0';
    char* end = nullptr;
    const long value = std::strtol(reinterpret_cast<char*>(reply), &end, 10);
    // `end` still at the start means that there was no number at all. An answer of 64 passes,
    // while 256 does not fit a status byte.
    if (end == reinterpret_cast<char*>(reply) || value < 0 || value > 255)
        return VI_ERROR_IO;
    stb = static_cast<ViUInt16>(value);
    return VI_SUCCESS;
}

ViStatus SocketLink::Trigger(const IoSetup& io)
{
    std::lock_guard lock(m_mutex);
    if (m_ioProt != VI_PROT_4882_STRS)
        return VI_ERROR_NSUP_OPER;
    static constexpr char kTrigger[] = "*TRG\n";
    ViUInt32 sent = 0;
    return SendAll(kTrigger, sizeof kTrigger - 1, io.timeout, sent);
}

ViStatus SocketLink::GetTransportAttribute(ViAttr attribute, void* out)
{
    std::lock_guard lock(m_mutex);
    // `out` needs room for up to VI_FIND_BUFLEN bytes: longer text is cut to leave space for the
    // terminator.
    const auto text = [out](const std::string& value) {
        const std::size_t n = std::min<std::size_t>(value.size(), VI_FIND_BUFLEN - 1);
        std::memcpy(out, value.data(), n);
        static_cast<char*>(out)[n] = '\0';
        return VI_SUCCESS;
    };
    const auto put16 = [out](ViUInt16 value) {
        std::memcpy(out, &value, sizeof value);
        return VI_SUCCESS;
    };
    const auto putBool = [out](bool value) {
        const ViBoolean b = value ? VI_TRUE : VI_FALSE;
        std::memcpy(out, &b, sizeof b);
        return VI_SUCCESS;
    };
    switch (attribute) {
    case VI_ATTR_TCPIP_ADDR: {
        char dotted[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &m_peer.sin_addr, dotted, sizeof dotted);
        return text(dotted);
    }
    case VI_ATTR_TCPIP_HOSTNAME:
        return text(m_name.host);
    case VI_ATTR_TCPIP_PORT:
        return put16(m_name.port);
    // The two flags come from the members, not from the socket, so SetTransportAttribute() has to
    // keep them current.
    case VI_ATTR_TCPIP_NODELAY:
        return putBool(m_noDelay);
    case VI_ATTR_TCPIP_KEEPALIVE:
        return putBool(m_keepAlive);
    case VI_ATTR_IO_PROT:
        return put16(m_ioProt);
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

ViStatus SocketLink::SetTransportAttribute(ViAttr attribute, ViAttrState value)
{
    std::lock_guard lock(m_mutex);
    switch (attribute) {
    case VI_ATTR_TCPIP_NODELAY:
    case VI_ATTR_TCPIP_KEEPALIVE: {
        if (value != VI_TRUE && value != VI_FALSE)
            return VI_ERROR_NSUP_ATTR_STATE;
        const bool noDelay = attribute == VI_ATTR_TCPIP_NODELAY;
        // The member changes only once the socket took the option, so a failed call does not alter
        // the value reported later.
        if (!SetFlag(m_fd.Get(), noDelay ? IPPROTO_TCP : SOL_SOCKET, noDelay ? TCP_NODELAY : SO_KEEPALIVE,
                     value == VI_TRUE))
            return VI_ERROR_NSUP_ATTR_STATE;
        (noDelay ? m_noDelay : m_keepAlive) = value == VI_TRUE;
        return VI_SUCCESS;
    }
    case VI_ATTR_IO_PROT:
        if (value != VI_PROT_NORMAL && value != VI_PROT_4882_STRS)
            return VI_ERROR_NSUP_ATTR_STATE;
        // Changes whether ReadStatusByte() and Trigger() are supported; Read() and Write() pass
        // data on the same way in both modes.
        m_ioProt = static_cast<ViUInt16>(value);
        return VI_SUCCESS;
    case VI_ATTR_TCPIP_ADDR:
    case VI_ATTR_TCPIP_HOSTNAME:
    case VI_ATTR_TCPIP_PORT:
        return VI_ERROR_ATTR_READONLY;
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

}  // namespace visasim::lan
