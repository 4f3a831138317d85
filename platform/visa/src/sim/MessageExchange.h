// One client's conversation with a simulated instrument, the same however
// the client reaches it (in-process, VXI-11, raw socket): bytes are
// collected until END, or until a line feed ends a program message as an
// IEEE 488.2 device also takes it; the instrument's reply waits to be read
// with END after each response; a read ends at END, the termination
// character or the count (the rest stays for the next read); a time-out
// fault of the bench costs the caller its whole time-out.
#pragma once

#include "sim/Device.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace visasim {

class MessageExchange {
public:
    using Clock = std::chrono::steady_clock;
    // Asked while a call waits; true ends the wait at once (an abort).
    using Aborted = std::function<bool()>;

    enum class Outcome {
        Done,      // written, or read up to END
        TermChar,  // read up to the termination character
        Count,     // read the count asked for; more is left
        TimedOut,
        Aborted,
    };

    struct ReadSetup {
        std::optional<char> termChar;
        bool suppressEnd = false;  // END does not end the read
    };

    explicit MessageExchange(std::shared_ptr<Device> device);

    Device& Instrument() { return *m_device; }

    // Takes `bytes`; with `end` the message is complete and goes to the
    // instrument, without it every program message a line feed ends does.
    Outcome Write(std::string_view bytes, bool end, Clock::time_point deadline, const Aborted& aborted = {});
    // What was written without END so far goes as one message with END.
    Outcome Flush(Clock::time_point deadline, const Aborted& aborted = {});
    // Reads at most `count` bytes; `got` counts them in every case.
    Outcome Read(char* buffer, std::size_t count, const ReadSetup& setup, Clock::time_point deadline, std::size_t& got,
                 const Aborted& aborted = {});

    // For a stream, which has no reads: moves the whole reply into `out`,
    // with a late one that has come by now; true when there was one. Each
    // counts as a read for the bench's read faults (a faulted one is lost).
    bool Deliver(std::string& out);
    // Bytes written without END, not taken yet.
    std::size_t Unsent();

    // A serial poll, with MAV (bit 4) set while a reply waits to be read.
    std::uint8_t StatusByte();
    // Device clear: unfinished input and the unread reply go.
    void Clear();
    void Trigger();
    void DiscardInput();
    void DiscardOutput();
    bool ReplyWaiting();

private:
    // Sends one complete message; called without m_mutex.
    Outcome Send(std::string_view message, Clock::time_point deadline, const Aborted& aborted);
    void TakeLocked(std::size_t n);

    const std::shared_ptr<Device> m_device;
    std::mutex m_mutex;              // guards everything below
    std::string m_unsent;            // bytes of a message whose END has not come
    std::string m_reply;             // reply bytes, read up to m_replyAt
    std::size_t m_replyAt = 0;       // a read takes its span from here, moving nothing
    std::deque<std::size_t> m_ends;  // where END comes in m_reply (one past), ascending, all past m_replyAt
};

// Waits until `deadline` unless `aborted` says so first: false then.
bool WaitUntil(MessageExchange::Clock::time_point deadline, const MessageExchange::Aborted& aborted);

}  // namespace visasim
