#include "sim/EchoInstrument.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace visasim {
namespace {

constexpr std::uint8_t kMessageAvailable = 0x10;
constexpr std::uint8_t kRequestService = 0x40;

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

EchoInstrument::EchoInstrument(std::string idn) : m_idn(std::move(idn)), m_timer([this] { RunTimer(); }) {}

EchoInstrument::~EchoInstrument()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_timer.join();
}

// Lines are taken from `bytes` as they are; only a line not ended yet waits
// in m_partial, so stored data is copied once, into what is stored.
std::string EchoInstrument::Write(std::string_view bytes)
{
    std::lock_guard lock(m_mutex);
    std::string joined;
    if (!m_partial.empty()) {
        joined = std::exchange(m_partial, {}).append(bytes);
        bytes = joined;
    }
    std::string reply;
    for (;;) {
        const auto end = bytes.find('\n');
        // A command needs no line feed of its own: the end of the message
        // ends it. Data to store ends only at a line feed.
        if (end == std::string_view::npos && (m_mode != Mode::Command || bytes.empty()))
            break;
        const std::size_t length = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(0, length);
        bytes.remove_prefix(length);
        switch (m_mode) {
        case Mode::Receive:
            m_stored.assign(line);
            m_mode = Mode::Command;
            break;
        case Mode::ReceiveSlow:
            m_slowStored.assign(line);
            m_mode = Mode::Command;
            break;
        case Mode::Command:
            if (reply.empty())
                reply = Command(line);  // a stored megabyte moves on uncopied
            else
                reply += Command(line);
            break;
        }
    }
    m_partial.assign(bytes);
    return reply;
}

std::string EchoInstrument::Command(std::string_view line)
{
    const std::string command = Trimmed(line);
    if (command == "RECEIVE") {
        m_mode = Mode::Receive;
    } else if (command == "SEND") {
        return std::exchange(m_stored, {});
    } else if (command == "RCVSLOWSRQ") {
        m_mode = Mode::ReceiveSlow;
    } else if (command == "SENDSLOWSRQ") {
        m_slowDue = std::chrono::steady_clock::now() + kSlowDelay;
        m_changed.notify_all();
    } else if (command == "*IDN?") {
        return m_idn + "\n";
    } else if (command == "*STB?") {
        const std::uint8_t stb =
            static_cast<std::uint8_t>((m_late ? kMessageAvailable : 0) | (m_requesting ? kRequestService : 0));
        return std::to_string(stb) + "\n";
    } else if (command == "*CLS") {
        m_requesting = false;
    } else if (command == "*RST") {
        m_stored.clear();
        m_slowStored.clear();
        m_slowDue.reset();
        m_late.reset();
        m_requesting = false;
    } else if (command == "*OPC?") {
        return "1\n";
    }
    return {};
}

std::optional<std::string> EchoInstrument::AwaitLateReply(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_until(lock, deadline, [this] { return m_late.has_value() || m_stop; });
    std::optional<std::string> reply;
    reply.swap(m_late);
    return reply;
}

bool EchoInstrument::HasLateReply()
{
    std::lock_guard lock(m_mutex);
    return m_late.has_value();
}

std::uint8_t EchoInstrument::StatusByte(bool serialPoll)
{
    std::lock_guard lock(m_mutex);
    const std::uint8_t stb =
        static_cast<std::uint8_t>((m_late ? kMessageAvailable : 0) | (m_requesting ? kRequestService : 0));
    if (serialPoll)
        m_requesting = false;
    return stb;
}

void EchoInstrument::Clear()
{
    std::lock_guard lock(m_mutex);
    m_partial.clear();
    m_mode = Mode::Command;
    m_stored.clear();
    m_slowStored.clear();
    m_slowDue.reset();
    m_late.reset();
    m_requesting = false;
}

void EchoInstrument::SetServiceRequestHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(handler);
}

// Delivers each slow reply when it is due, then calls the handler outside
// the lock, so the handler may ask the status byte.
void EchoInstrument::RunTimer()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_slowDue) {
            m_changed.wait(lock);
            continue;
        }
        if (m_changed.wait_until(lock, *m_slowDue) != std::cv_status::timeout)
            continue;
        if (!m_slowDue || std::chrono::steady_clock::now() < *m_slowDue)
            continue;
        m_slowDue.reset();
        m_late = std::exchange(m_slowStored, {});
        m_requesting = true;
        const std::function<void()> handler = m_handler;
        m_changed.notify_all();
        lock.unlock();
        if (handler)
            handler();
        lock.lock();
    }
}

}  // namespace visasim
