/*
 * Cuts a TCP byte stream into RPC records and sends buffers out, with poll() bounding each wait by
 * a deadline. ReadRecord() alternates between Next(), which parses buffered bytes, and
 * ReceiveFrom(), which makes one non-blocking recv(); both advance the same fragment state, so
 * bytes received straight into the record count as parsed. Take() resets the record but keeps
 * surplus bytes, which may already belong to the next one.
 */
#include "lan/RpcRecord.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace visasim::rpc {
namespace {

constexpr std::size_t kReceiveChunk = 64 * 1024;
// A long fragment is received into the record in steps of this much.
constexpr std::size_t kDirectChunk = 256 * 1024;
constexpr std::uint32_t kLastFragment = 0x80000000u;

int MsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Rounded up, so a wait never ends just before its deadline.
    return static_cast<int>(std::clamp<long long>(left + 1, 0, 0x7FFFFFFF));
}

// Also true on an error or hang-up, which the following send() or recv() then reports. A signal
// restarts the wait with the time that is left.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MsLeft(deadline));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

std::uint32_t WordAt(const std::vector<char>& bytes, std::size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

long RecordReader::ReceiveFrom(int fd)
{
    if (m_inUsed == m_in.size()) {
        m_in.clear();
        m_inUsed = 0;
        // Only with m_in fully parsed, or older bytes would land behind newer ones. Asking for no
        // more than the rest of the fragment leaves the next header in the socket.
        if (m_inFragment && m_fragmentLeft >= kReceiveChunk) {
            const std::size_t old = m_record.size();
            const std::size_t want = std::min(m_fragmentLeft, kDirectChunk);
            m_record.resize(old + want);
            const ssize_t n = ::recv(fd, m_record.data() + old, want, MSG_DONTWAIT);
            const std::size_t got = n > 0 ? static_cast<std::size_t>(n) : 0;
            m_record.resize(old + got);
            m_fragmentLeft -= got;
            if (m_fragmentLeft == 0) {
                m_inFragment = false;
                // Next() does not see these bytes, so the end of the fragment is handled here just
                // as it is there.
                m_complete = m_last;
            }
            return n;
        }
    } else if (m_inUsed > 0) {
        // Moves an unparsed rest, such as half a header, to the front so that the buffer does not
        // keep growing.
        m_in.erase(0, m_inUsed);
        m_inUsed = 0;
    }
    const std::size_t old = m_in.size();
    m_in.resize(old + kReceiveChunk);
    const ssize_t n = ::recv(fd, m_in.data() + old, kReceiveChunk, MSG_DONTWAIT);
    m_in.resize(old + (n > 0 ? static_cast<std::size_t>(n) : 0));
    return n;
}

RecordState RecordReader::Next()
{
    while (!m_complete) {
        const std::size_t available = m_in.size() - m_inUsed;
        if (!m_inFragment) {
            if (available < 4)
                return RecordState::NeedMore;
            const auto* p = reinterpret_cast<const unsigned char*>(m_in.data() + m_inUsed);
            const std::uint32_t header =
                (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
            m_inUsed += 4;
            const std::size_t length = header & ~kLastFragment;
            // With the default limit the 65th fragment of a still empty record is refused, while a
            // record holding 100 KiB may have 164.
            if (++m_fragments > m_limits.maxFragments + m_record.size() / 1024)
                return RecordState::Malformed;
            // Each accepted length fits in what is left, so the subtraction cannot wrap. After a
            // refusal the header is consumed but its body is not, so the reader cannot go on with
            // this stream.
            if (length > m_limits.maxLength - m_record.size())
                return RecordState::TooLong;
            m_last = (header & kLastFragment) != 0;
            m_fragmentLeft = length;
            m_inFragment = length > 0;
            m_record.reserve(m_record.size() + length);
            // An empty last fragment ends the record; an empty earlier one just leads to the next
            // header.
            m_complete = !m_inFragment && m_last;
            continue;
        }
        if (available == 0)
            return RecordState::NeedMore;
        const std::size_t n = std::min(available, m_fragmentLeft);
        m_record.insert(m_record.end(), m_in.data() + m_inUsed, m_in.data() + m_inUsed + n);
        m_inUsed += n;
        m_fragmentLeft -= n;
        if (m_fragmentLeft == 0) {
            m_inFragment = false;
            m_complete = m_last;
        }
    }
    return RecordState::Complete;
}

bool RecordReader::FirstWord(std::uint32_t& word) const
{
    if (m_record.size() >= 4) {
        word = WordAt(m_record, 0);
        return true;
    }
    // Refused at its first header, the record's bytes are still unparsed.
    if (m_record.empty() && m_in.size() - m_inUsed >= 4) {
        std::vector<char> head(m_in.begin() + static_cast<std::ptrdiff_t>(m_inUsed),
                               m_in.begin() + static_cast<std::ptrdiff_t>(m_inUsed) + 4);
        word = WordAt(head, 0);
        return true;
    }
    return false;
}

std::vector<char> RecordReader::Take()
{
    std::vector<char> out;
    out.swap(m_record);
    m_fragments = 0;
    m_last = false;
    m_complete = false;
    return out;
}

void MarkRecord(std::vector<char>& wire)
{
    // The length leaves out the header: a 52-byte buffer gives 48, sent as 80 00 00 30 in hex.
    // With fewer than four bytes the subtraction would wrap.
    const std::uint32_t header = kLastFragment | static_cast<std::uint32_t>(wire.size() - 4);
    for (int i = 0; i < 4; ++i)
        wire[static_cast<std::size_t>(i)] = static_cast<char>(header >> (24 - 8 * i));
}

bool SendAll(int fd, const char* data, std::size_t size, Clock::time_point deadline)
{
    std::size_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL turns a closed connection into an error instead of SIGPIPE; MSG_DONTWAIT
        // leaves the waiting to WaitFor(), even on a blocking socket.
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Clock::now() < deadline &&
            WaitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

ReadResult ReadRecord(int fd, RecordReader& reader, Clock::time_point deadline, std::vector<char>& record)
{
    for (;;) {
        // Parsing comes before waiting: a whole record may already be buffered, and poll() would
        // not report it. After a time-out the reader keeps the partial record for a later call.
        switch (reader.Next()) {
        case RecordState::Complete:
            record = reader.Take();
            return ReadResult::Record;
        case RecordState::TooLong:
        case RecordState::Malformed:
            return ReadResult::Refused;
        case RecordState::NeedMore:
            break;
        }
        if (Clock::now() >= deadline || !WaitFor(fd, POLLIN, deadline))
            return ReadResult::TimedOut;
        const long n = reader.ReceiveFrom(fd);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return ReadResult::Closed;
    }
}

}  // namespace visasim::rpc
