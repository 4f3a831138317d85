// ONC RPC record marking on TCP, with our own bounds: a record is one or
// more fragments, each after a four-byte header (high bit: last fragment,
// low 31 bits: its length). libtirpc's record streams restart their wait on
// every byte and reserve whatever a peer declares; this reader never waits
// itself, checks each declared length against a limit before it reserves
// anything, and caps the fragments of a record.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace visasim::rpc {

using Clock = std::chrono::steady_clock;

struct RecordLimits {
    std::size_t maxLength = 1 << 20;  // bytes of one record, all fragments
    // Fragments of a record beyond one per KiB it holds so far: peers cut
    // records into fragments of their stream buffer's size (glibc's RPC
    // about 4,000 bytes), so a long record has many, while empty or tiny
    // fragments run out at once.
    std::size_t maxFragments = 64;
};

enum class RecordState {
    Complete,   // Take() gives the record
    NeedMore,   // more bytes must come
    TooLong,    // a declared length passes the limit
    Malformed,  // too many fragments
};

// Assembles records from the bytes of one stream, one connection each.
class RecordReader {
public:
    explicit RecordReader(RecordLimits limits = {}) : m_limits(limits) {}

    // Receives what the socket holds without waiting, straight into the
    // record when the middle of a long fragment is due. 0 when the peer
    // closed, -1 with errno when nothing came (EAGAIN) or it failed.
    long ReceiveFrom(int fd);
    // Parses what has been received; Complete when a whole record is there.
    RecordState Next();
    // The completed record; the reader goes on with the bytes after it.
    std::vector<char> Take();
    // Bytes of the record seen so far (its xid is the first four).
    const std::vector<char>& Partial() const { return m_record; }
    const RecordLimits& Limits() const { return m_limits; }
    // The record's first word (its xid) once it has come; false before.
    bool FirstWord(std::uint32_t& word) const;

private:
    RecordLimits m_limits;
    std::string m_in;  // received, not parsed yet
    std::size_t m_inUsed = 0;
    std::vector<char> m_record;
    std::size_t m_fragmentLeft = 0;
    std::size_t m_fragments = 0;
    bool m_inFragment = false;
    bool m_last = false;
    bool m_complete = false;
};

// The record `body` with its one fragment header in front: what goes on
// the wire. `body` must leave its first four bytes free for the header.
void MarkRecord(std::vector<char>& wire);

// Sends every byte before `deadline` (the socket may be blocking or not);
// false when the time ran out or the connection failed.
bool SendAll(int fd, const char* data, std::size_t size, Clock::time_point deadline);

// Reads one record from `fd` before `deadline`.
enum class ReadResult { Record, TimedOut, Closed, Refused };
ReadResult ReadRecord(int fd, RecordReader& reader, Clock::time_point deadline, std::vector<char>& record);

// Big-endian 32-bit word at `at` of `bytes` (the caller checks the size).
std::uint32_t WordAt(const std::vector<char>& bytes, std::size_t at);

}  // namespace visasim::rpc
