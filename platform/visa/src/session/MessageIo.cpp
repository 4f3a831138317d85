#include "session/MessageIo.h"

#include "session/Library.h"
#include "sim/ScpiParser.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace visasim {
namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    ViUInt32 timeout;
    bool sendEnd;
    bool suppressEnd;
    bool termCharEnabled;
    char termChar;
};

Settings Read(Session& s)
{
    std::lock_guard lock(s.mutex);
    return {s.timeout, s.sendEnd, s.suppressEnd, s.termCharEnabled, static_cast<char>(s.termChar)};
}

Clock::time_point Deadline(ViUInt32 timeout)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(Library::Instance().TimeoutSpan(timeout));
}

// Where the last complete program message of `text` ends; 0 when none is.
std::size_t CompleteMessages(std::string_view text)
{
    const auto messages = SplitProgramMessages(text);
    if (messages.empty())
        return 0;
    const std::string_view last = messages.back();
    return last.back() == '\n' ? text.size() : text.size() - last.size();
}

void Consume(Session& s, std::size_t n)
{
    s.pending.erase(0, n);
    for (auto& e : s.pendingEnds)
        e -= n;
    while (!s.pendingEnds.empty() && s.pendingEnds.front() == 0)
        s.pendingEnds.pop_front();
}

}  // namespace

lan::IoSetup LanIo(Session& s, bool end)
{
    std::lock_guard lock(s.mutex);
    return lan::IoSetup{s.timeout, s.termCharEnabled, s.termChar, end, s.suppressEnd};
}

ViStatus SendBytes(Session& s, std::string_view bytes, bool end)
{
    if (s.lan) {  // the link carries END itself
        ViUInt32 written = 0;
        return s.lan->Write(reinterpret_cast<const ViByte*>(bytes.data()), static_cast<ViUInt32>(bytes.size()),
                            LanIo(s, end), written);
    }
    std::string message;
    {
        std::lock_guard lock(s.mutex);
        s.unsent.append(bytes);
        const std::size_t complete = end ? s.unsent.size() : CompleteMessages(s.unsent);
        if (complete == 0)
            return VI_SUCCESS;
        message = s.unsent.substr(0, complete);
        s.unsent.erase(0, complete);
    }
    Device::WriteResult result = s.device->Write(message);
    if (result.timedOut) {
        std::this_thread::sleep_until(Deadline(Read(s).timeout));
        return VI_ERROR_TMO;
    }
    std::lock_guard lock(s.mutex);
    // A new message drops an answer nobody read.
    s.pending = std::move(result.reply);
    s.pendingEnds.assign(result.replyEnds.begin(), result.replyEnds.end());
    if (s.pendingEnds.empty() && !s.pending.empty())
        s.pendingEnds.push_back(s.pending.size());
    return VI_SUCCESS;
}

ViStatus ReceiveBytes(Session& s, char* buffer, std::size_t count, std::size_t& got)
{
    got = 0;
    if (s.lan) {
        ViUInt32 n = 0;
        const ViStatus status =
            s.lan->Read(reinterpret_cast<ViByte*>(buffer), static_cast<ViUInt32>(count), LanIo(s, true), n);
        got = n;
        return status;
    }
    const Settings settings = Read(s);
    const auto deadline = Deadline(settings.timeout);
    if (s.device->ReadTimesOut()) {
        std::lock_guard lock(s.mutex);
        s.pending.clear();  // the reply is lost with the time-out
        s.pendingEnds.clear();
    } else {
        for (;;) {
            {
                std::lock_guard lock(s.mutex);
                while (got < count && !s.pending.empty()) {
                    const char c = s.pending.front();
                    const bool end = !s.pendingEnds.empty() && s.pendingEnds.front() == 1;
                    buffer[got++] = c;
                    Consume(s, 1);
                    // END and the termination character on one byte: END.
                    if (end && !settings.suppressEnd)
                        return VI_SUCCESS;
                    if (settings.termCharEnabled && c == settings.termChar)
                        return VI_SUCCESS_TERM_CHAR;
                }
                if (got == count)
                    return VI_SUCCESS_MAX_CNT;
            }
            auto late = s.device->AwaitLateReply(deadline);
            if (!late)
                break;
            std::lock_guard lock(s.mutex);
            s.pending += *late;
            s.pendingEnds.push_back(s.pending.size());
        }
    }
    std::this_thread::sleep_until(deadline);
    return VI_ERROR_TMO;
}

ViStatus DropMessages(Session& s)
{
    const ViStatus status = s.lan ? s.lan->Clear(LanIo(s, true)) : (s.device->Clear(), VI_SUCCESS);
    std::lock_guard lock(s.mutex);
    s.unsent.clear();
    s.pending.clear();
    s.pendingEnds.clear();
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
            const std::size_t room = s.formatWriteSize - std::min(s.formatWriteSize, s.formatWrite.size());
            const std::size_t n = std::min(room, bytes.size());
            s.formatWrite.append(bytes.substr(0, n));
            bytes.remove_prefix(n);
            if (s.formatWrite.size() < s.formatWriteSize)
                return VI_SUCCESS;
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
    {
        std::lock_guard lock(s.mutex);
        data.swap(s.formatWrite);
    }
    if (data.empty())  // nothing to send: no empty message either
        return VI_SUCCESS;
    return SendBytes(s, data, Read(s).sendEnd);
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
    s.formatReadEnded = status != VI_SUCCESS_MAX_CNT;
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
        ended = s.formatReadEnded;
        s.formatReadEnded = true;
    }
    if (!untilEnd || ended)
        return;
    char sink[256];
    std::size_t got = 0;
    while (ReceiveBytes(s, sink, sizeof sink, got) == VI_SUCCESS_MAX_CNT) {}
}

}  // namespace visasim
