/*
 * Moves message bytes between a session and its link, directly or through the formatted I/O
 * buffers. Each transfer ends in SendBytes or ReceiveBytes, and BufferWrite, FlushWrite and Fill
 * move whole buffers through these two. The session's mutex covers only the buffer accesses and is
 * released around each transfer, since LinkIo locks it again. Buffer state can therefore change
 * between two locked steps unless the caller keeps other transfers off the session.
 */
#include "session/MessageIo.h"

#include "session/Session.h"

#include <algorithm>

namespace visasim {

IoSetup LinkIo(Session& s, bool end)
{
    std::lock_guard lock(s.mutex);
    return IoOf(s, end);
}

ViStatus SendBytes(Session& s, std::string_view bytes, bool end)
{
    ViUInt32 written = 0;
    return s.link->Write(reinterpret_cast<const ViByte*>(bytes.data()), static_cast<ViUInt32>(bytes.size()),
                         LinkIo(s, end), written);
}

ViStatus ReceiveBytes(Session& s, char* buffer, std::size_t count, std::size_t& got)
{
    ViUInt32 n = 0;
    const ViStatus status =
        s.link->Read(reinterpret_cast<ViByte*>(buffer), static_cast<ViUInt32>(count), LinkIo(s, true), n);
    got = n;
    return status;
}

ViStatus DropMessages(Session& s)
{
    // The buffers are emptied even when the link's clear fails. Marking the response as ended
    // keeps a later DiscardRead from reading for a rest.
    const ViStatus status = s.link->Clear(LinkIo(s, true));
    std::lock_guard lock(s.mutex);
    s.formatWrite.clear();
    s.formatRead.clear();
    s.formatReadEnded = true;
    return status;
}

ViStatus BufferWrite(Session& s, std::string_view bytes)
{
    for (;;) {
        std::string full;
        {
            std::lock_guard lock(s.mutex);
            // The inner min keeps the unsigned subtraction from wrapping when the buffer already
            // holds more than its size. With size 4096 and 4000 bytes held, 200 new bytes give
            // room for 96: 4096 go out and the next round keeps 104.
            const std::size_t room = s.formatWriteSize - std::min(s.formatWriteSize, s.formatWrite.size());
            const std::size_t n = std::min(room, bytes.size());
            s.formatWrite.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
            if (s.formatWrite.size() < s.formatWriteSize)
                return VI_SUCCESS;
            // Emptied before the send, so bytes of a failed send are not sent again by a later
            // flush.
            full.swap(s.formatWrite);
        }
        if (const ViStatus status = SendBytes(s, full, false); status != VI_SUCCESS)
            return status;
        if (bytes.empty())
            return VI_SUCCESS;
    }
}

ViStatus FlushWrite(Session& s)
{
    std::string data;
    bool end;
    {
        std::lock_guard lock(s.mutex);
        data.swap(s.formatWrite);
        end = s.sendEnd;
    }
    if (data.empty())  // nothing to send: no empty message either
        return VI_SUCCESS;
    return SendBytes(s, data, end);
}

namespace {

// One device read into the empty read buffer.
ViStatus Fill(Session& s)
{
    std::size_t size;
    {
        std::lock_guard lock(s.mutex);
        size = s.formatReadSize;
    }
    std::string data(size, '\0');
    std::size_t got = 0;
    const ViStatus status = ReceiveBytes(s, data.data(), size, got);
    data.resize(got);
    std::lock_guard lock(s.mutex);
    s.formatRead = std::move(data);
    // VI_SUCCESS_MAX_CNT means the buffer filled up before the response ended; any other status,
    // errors included, marks it as ended.
    s.formatReadEnded = status != VI_SUCCESS_MAX_CNT;
    // Bytes that came outrank the status: a time-out after 10 bytes gives VI_SUCCESS with those 10
    // buffered.
    return got > 0 ? VI_SUCCESS : status;
}

}  // namespace

ViStatus BufferRead(Session& s, char* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    bool empty;
    {
        std::lock_guard lock(s.mutex);
        empty = s.formatRead.empty();
    }
    if (empty)
        if (const ViStatus status = Fill(s); status < VI_SUCCESS)
            return status;
    std::lock_guard lock(s.mutex);
    got = std::min(count, s.formatRead.size());
    std::copy_n(s.formatRead.begin(), got, buffer);
    s.formatRead.erase(0, got);
    // Ten buffered bytes that include the END, taken four at a time, give VI_SUCCESS_MAX_CNT
    // twice, then VI_SUCCESS with two.
    return s.formatRead.empty() && s.formatReadEnded ? VI_SUCCESS : VI_SUCCESS_MAX_CNT;
}

bool BufferPeek(Session& s, char& c, ViStatus& status, bool mayFill)
{
    status = VI_SUCCESS;
    {
        std::lock_guard lock(s.mutex);
        if (!s.formatRead.empty()) {
            c = s.formatRead.front();
            return true;
        }
        if (!mayFill)
            return false;
    }
    status = Fill(s);
    if (status < VI_SUCCESS)
        return false;
    std::lock_guard lock(s.mutex);
    // A read may succeed without bytes, so false with a non-negative `status` means no data rather
    // than an error.
    if (s.formatRead.empty())
        return false;
    c = s.formatRead.front();
    return true;
}

bool BufferTake(Session& s, std::size_t n)
{
    std::lock_guard lock(s.mutex);
    s.formatRead.erase(0, std::min(n, s.formatRead.size()));
    return s.formatRead.empty() && s.formatReadEnded;
}

void DiscardRead(Session& s, bool untilEnd)
{
    bool ended;
    {
        std::lock_guard lock(s.mutex);
        s.formatRead.clear();
        // Saved before the reset, as it decides whether a rest must still be read.
        ended = s.formatReadEnded;
        s.formatReadEnded = true;
    }
    if (!untilEnd || ended)
        return;
    char sink[256];
    std::size_t got = 0;
    // A rest of 600 bytes takes reads of 256, 256 and 88; the last one, or an error, stops the
    // loop.
    while (ReceiveBytes(s, sink, sizeof sink, got) == VI_SUCCESS_MAX_CNT) {}
}

}  // namespace visasim
