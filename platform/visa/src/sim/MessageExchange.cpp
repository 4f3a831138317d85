#include "sim/MessageExchange.h"

#include "sim/ScpiParser.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

namespace visasim {
namespace {

constexpr std::uint8_t kMessageAvailable = 0x10;
// Waits look at `aborted` this often.
constexpr std::chrono::milliseconds kSlice{20};

// Where the last complete program message of `text` ends; 0 when none is.
std::size_t CompleteMessages(std::string_view text)
{
    // With no string and no block in it every line feed ends a message: the
    // last one found at the speed of memrchr, not of the splitting.
    if (!std::memchr(text.data(), '"', text.size()) && !std::memchr(text.data(), '#', text.size())) {
        const void* last = ::memrchr(text.data(), '\n', text.size());
        return last ? static_cast<std::size_t>(static_cast<const char*>(last) - text.data()) + 1 : 0;
    }
    const auto messages = SplitProgramMessages(text);
    if (messages.empty())
        return 0;
    const std::string_view last = messages.back();
    return last.back() == '\n' ? text.size() : text.size() - last.size();
}

}  // namespace

bool WaitUntil(MessageExchange::Clock::time_point deadline, const MessageExchange::Aborted& aborted)
{
    using Clock = MessageExchange::Clock;
    if (!aborted) {
        std::this_thread::sleep_until(deadline);
        return true;
    }
    while (Clock::now() < deadline) {
        if (aborted())
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(deadline - Clock::now(), kSlice));
    }
    return !aborted();
}

MessageExchange::MessageExchange(std::shared_ptr<Device> device) : m_device(std::move(device)) {}

MessageExchange::Outcome MessageExchange::Send(std::string_view message, Clock::time_point deadline,
                                               const Aborted& aborted)
{
    Device::WriteResult result = m_device->Write(message);
    if (result.timedOut)
        return WaitUntil(deadline, aborted) ? Outcome::TimedOut : Outcome::Aborted;
    std::lock_guard lock(m_mutex);
    // A new message drops an answer nobody read.
    m_reply = std::move(result.reply);
    m_replyAt = 0;
    m_ends.assign(result.replyEnds.begin(), result.replyEnds.end());
    if (m_ends.empty() && !m_reply.empty())
        m_ends.push_back(m_reply.size());
    return Outcome::Done;
}

MessageExchange::Outcome MessageExchange::Write(std::string_view bytes, bool end, Clock::time_point deadline,
                                                const Aborted& aborted)
{
    std::string message;
    bool whole = false;  // a whole message in one write (most writes, every line of a stream): sent uncopied
    {
        std::lock_guard lock(m_mutex);
        if (end && m_unsent.empty()) {
            whole = true;
        } else {
            m_unsent.append(bytes);
            // Only a line feed ends a program message, and what was here
            // before ended none: a long message in pieces is looked through
            // once, at the piece with its line feed.
            const bool newEnd = end || std::memchr(bytes.data(), '\n', bytes.size()) != nullptr;
            const std::size_t complete = !newEnd ? 0 : end ? m_unsent.size() : CompleteMessages(m_unsent);
            if (complete == 0)
                return Outcome::Done;
            if (complete == m_unsent.size()) {
                message.swap(m_unsent);
            } else {
                message = m_unsent.substr(0, complete);
                m_unsent.erase(0, complete);
            }
        }
    }
    return Send(whole ? bytes : std::string_view(message), deadline, aborted);
}

MessageExchange::Outcome MessageExchange::Flush(Clock::time_point deadline, const Aborted& aborted)
{
    std::string message;
    {
        std::lock_guard lock(m_mutex);
        if (m_unsent.empty())
            return Outcome::Done;
        message.swap(m_unsent);
    }
    return Send(message, deadline, aborted);
}

void MessageExchange::TakeLocked(std::size_t n)
{
    m_replyAt += n;
    while (!m_ends.empty() && m_ends.front() <= m_replyAt)
        m_ends.pop_front();
    if (m_replyAt == m_reply.size()) {
        m_reply.clear();
        m_replyAt = 0;
    }
}

MessageExchange::Outcome MessageExchange::Read(char* buffer, std::size_t count, const ReadSetup& setup,
                                               Clock::time_point deadline, std::size_t& got, const Aborted& aborted)
{
    got = 0;
    if (m_device->ReadTimesOut()) {
        DiscardInput();  // the reply is lost with the time-out
        return WaitUntil(deadline, aborted) ? Outcome::TimedOut : Outcome::Aborted;
    }
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            while (got < count && m_replyAt < m_reply.size()) {
                // One span: up to the count, END (unless suppressed) or
                // the termination character, whichever comes first.
                const char* const from = m_reply.data() + m_replyAt;
                std::size_t n = std::min(count - got, m_reply.size() - m_replyAt);
                if (!setup.suppressEnd && !m_ends.empty())
                    n = std::min(n, m_ends.front() - m_replyAt);
                bool term = false;
                if (setup.termChar)
                    if (const void* at = std::memchr(from, *setup.termChar, n)) {
                        n = static_cast<std::size_t>(static_cast<const char*>(at) - from) + 1;
                        term = true;
                    }
                const bool end = !m_ends.empty() && m_ends.front() - m_replyAt == n;
                std::memcpy(buffer + got, from, n);
                got += n;
                TakeLocked(n);
                // END and the termination character on one byte: END.
                if (end && !setup.suppressEnd)
                    return Outcome::Done;
                if (term)
                    return Outcome::TermChar;
            }
            if (got == count)
                return Outcome::Count;
        }
        // Only a slow reply can still come; look for it in short slices,
        // so an abort is seen.
        const auto slice = std::min(deadline, Clock::now() + kSlice);
        if (auto late = m_device->AwaitLateReply(slice)) {
            std::lock_guard lock(m_mutex);
            m_reply += *late;
            m_ends.push_back(m_reply.size());
            continue;
        }
        if (aborted && aborted())
            return Outcome::Aborted;
        if (Clock::now() >= deadline)
            return Outcome::TimedOut;
        std::this_thread::sleep_until(slice);  // a device without late replies answers at once
    }
}

bool MessageExchange::Deliver(std::string& out)
{
    out.clear();
    if (auto late = m_device->AwaitLateReply(Clock::now())) {
        std::lock_guard lock(m_mutex);
        m_reply += *late;
        m_ends.push_back(m_reply.size());
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_replyAt == m_reply.size())
            return false;
        out.swap(m_reply);
        out.erase(0, std::exchange(m_replyAt, 0));
        m_ends.clear();
    }
    if (m_device->ReadTimesOut()) {
        out.clear();
        return false;
    }
    return true;
}

std::size_t MessageExchange::Unsent()
{
    std::lock_guard lock(m_mutex);
    return m_unsent.size();
}

std::uint8_t MessageExchange::StatusByte()
{
    std::uint8_t stb = m_device->StatusByte(true);
    if (ReplyWaiting())
        stb |= kMessageAvailable;
    return stb;
}

void MessageExchange::Clear()
{
    {
        std::lock_guard lock(m_mutex);
        m_unsent.clear();
        m_reply.clear();
        m_replyAt = 0;
        m_ends.clear();
    }
    m_device->Clear();
}

void MessageExchange::Trigger()
{
    m_device->Trigger();
}

void MessageExchange::DiscardInput()
{
    std::lock_guard lock(m_mutex);
    m_reply.clear();
    m_replyAt = 0;
    m_ends.clear();
}

void MessageExchange::DiscardOutput()
{
    std::lock_guard lock(m_mutex);
    m_unsent.clear();
}

bool MessageExchange::ReplyWaiting()
{
    std::lock_guard lock(m_mutex);
    return m_replyAt < m_reply.size();
}

}  // namespace visasim
