// One resource of the bench as the library runs it: its SCPI answers, its
// cards, error queue and fault counters, and the A16 registers of a
// register-based card. State lasts for the library's life; every method
// takes the device's own lock.
#pragma once

#include "Bench.h"
#include "EchoInstrument.h"
#include "RelayCard.h"
#include "ScpiParser.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace visasim {

class SimDevice {
public:
    explicit SimDevice(BenchResource config);

    const BenchResource& Config() const { return m_config; }
    // The canonical resource name, made once: every search reads it.
    const std::string& Name() const { return m_name; }
    bool IsMessageBased() const { return m_config.kind != DeviceKind::VxiDevice; }
    bool HasRegisters() const { return m_config.kind == DeviceKind::R7316 || m_config.kind == DeviceKind::VxiDevice; }

    struct WriteResult {
        bool timedOut = false;  // the message was not taken
        std::string reply;      // bytes the instrument has to send, possibly none
    };
    WriteResult Write(std::string_view message);
    // Counts the read; true when this is the read a fault makes time out.
    bool ReadTimesOut();
    std::uint8_t StatusByte();

    // Replies that come later than the write that asked for them (the echo
    // instrument's slow reply): waits until `deadline`, nullopt when none.
    std::optional<std::string> AwaitLateReply(std::chrono::steady_clock::time_point deadline);
    // Device clear: drops what the instrument holds of unfinished messages.
    void Clear();
    // Called on the device's own thread when it requests service.
    void SetServiceRequestHandler(std::function<void()> handler);

    // Register access at an offset of the card's A16 page. Width 1, 2 or 4.
    // Returns a VISA status.
    std::int32_t ReadRegister(std::uint32_t offset, int width, std::uint32_t& value);
    std::int32_t WriteRegister(std::uint32_t offset, int width, std::uint32_t value);

    struct CardState {
        int cardNumber;
        std::vector<int> closed;                            // channel numbers
        std::vector<std::pair<int, std::uint32_t>> cycles;  // channel, count
        std::vector<QueuedError> errors;
        std::uint32_t resets = 0;  // *RST commands and register resets received
    };
    std::vector<CardState> Snapshot();

private:
    static constexpr std::size_t kQueueLength = 100;

    std::optional<std::string> Execute(const ScpiCommand& cmd);
    std::optional<std::string> Route(const ScpiCommand& cmd, bool close);
    std::optional<std::string> QueryRoute(const ScpiCommand& cmd);
    std::string CardType(const ScpiCommand& cmd);
    std::string NextError();
    void QueueError(int code, const std::string& message);
    RelayCard* FindCard(int number);
    std::string FormatReply(std::string text, bool garbled) const;

    std::optional<std::uint16_t> ReadRegister16(std::uint32_t offset);
    bool WriteRegister16(std::uint32_t offset, std::uint16_t value);

    const BenchResource m_config;
    const std::string m_name;
    std::mutex m_mutex;
    std::vector<RelayCard> m_cards;
    std::deque<QueuedError> m_errors;
    std::uint16_t m_scratch = 0;
    unsigned long m_reads = 0;
    unsigned long m_writes = 0;
    std::unique_ptr<EchoInstrument> m_echo;  // echo type only
};

}  // namespace visasim
