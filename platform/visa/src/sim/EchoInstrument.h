// A test instrument that gives back what it is sent: RECEIVE stores the
// next line, SEND returns it; RCVSLOWSRQ and SENDSLOWSRQ do the same, but
// the line comes back a while later with a service request, as a slow
// measurement would. Lines end at a line feed, so a line may arrive in
// several writes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace visasim {

class EchoInstrument {
public:
    // How long a slow reply takes.
    static constexpr std::chrono::milliseconds kSlowDelay{200};

    explicit EchoInstrument(std::string idn);
    ~EchoInstrument();
    EchoInstrument(const EchoInstrument&) = delete;
    EchoInstrument& operator=(const EchoInstrument&) = delete;

    // Takes bytes of a message; returns the reply they ask for at once,
    // possibly none.
    std::string Write(std::string_view bytes);

    // Waits until `deadline` for a slow reply; nullopt when none came.
    std::optional<std::string> AwaitLateReply(std::chrono::steady_clock::time_point deadline);
    bool HasLateReply();

    // IEEE 488.2: bit 4 (MAV) while a slow reply waits, bit 6 (RQS) from the
    // service request until a serial poll reads it.
    std::uint8_t StatusByte(bool serialPoll);

    // Device clear: drops partial input, stored and late replies, and the
    // service request.
    void Clear();

    // Called on the instrument's own thread when it requests service.
    void SetServiceRequestHandler(std::function<void()> handler);

private:
    enum class Mode { Command, Receive, ReceiveSlow };

    std::string Command(std::string_view line);
    void RunTimer();

    const std::string m_idn;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_partial;  // a line not yet ended
    Mode m_mode = Mode::Command;
    std::string m_stored;
    std::string m_slowStored;
    std::optional<std::chrono::steady_clock::time_point> m_slowDue;
    std::optional<std::string> m_late;  // a slow reply that has come
    bool m_requesting = false;
    bool m_stop = false;
    std::function<void()> m_handler;
    std::thread m_timer;
};

}  // namespace visasim
