// One resource of the bench as the library runs it: its SCPI answers, its
// cards, error queue, its faults (FaultInjector) and the A16 registers of a
// register-based card. State lasts for the library's life; every method
// takes the device's own lock.
#pragma once

#include "sim/Bench.h"
#include "sim/Device.h"
#include "sim/EchoInstrument.h"
#include "sim/FaultInjector.h"
#include "sim/LazyQueue.h"
#include "sim/RelayCard.h"
#include "sim/ScpiParser.h"
#include "sim/StatusRegisters.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace visasim {

class SimDevice : public Device {
public:
    explicit SimDevice(BenchResource config);

    const BenchResource& Config() const { return m_config; }
    // Made once: every search reads it.
    const std::string& Name() const override { return m_name; }
    bool IsMessageBased() const override { return m_config.kind != DeviceKind::VxiDevice; }
    bool HasRegisters() const override
    {
        return m_config.kind == DeviceKind::R7316 || m_config.kind == DeviceKind::VxiDevice;
    }
    ViStatus Open() override;
    ViStatus GetAttribute(ViAttr attribute, void* value) const override;

    // A message may hold several program messages, each ended by a line
    // feed; the replies of each come as one response.
    WriteResult Write(std::string_view message) override;
    bool ReadTimesOut() override;
    std::uint8_t StatusByte(bool serialPoll) override;
    // Drops what the instrument holds of unfinished messages.
    void Clear() override;
    void Trigger() override;
    ViStatus ControlRen(ViUInt16 mode) override;
    void SetServiceRequestHandler(std::function<void()> handler) override;

    // A reply that comes later than the write that asked for it (the echo
    // instrument's slow reply): waits until `deadline`.
    std::optional<std::string> AwaitLateReply(std::chrono::steady_clock::time_point deadline) override;

    // Register access at an offset of the card's A16 page.
    ViStatus ReadRegister(std::uint32_t offset, int width, std::uint32_t& value) override;
    ViStatus WriteRegister(std::uint32_t offset, int width, std::uint32_t value) override;

    std::optional<ViStatus> MacroFault() const override { return m_faults.MacroFault(); }

    // What reached the instrument, for tests: triggers, and REN state.
    enum class RemoteState { Local, Remote, Lockout };
    unsigned long Triggers();
    RemoteState Remote();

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
    // After a change of the status: SRQ when a new request arose. Called
    // with m_mutex held; returns the handler to call once it is released.
    std::function<void()> ServiceRequestIfRaised();
    void CallOutside(std::unique_lock<std::mutex>& lock, const std::function<void()>& handler);

    std::optional<std::uint16_t> ReadRegister16(std::uint32_t offset);
    bool WriteRegister16(std::uint32_t offset, std::uint16_t value);

    const BenchResource m_config;
    const std::string m_name;
    std::mutex m_mutex;
    std::vector<RelayCard> m_cards;
    LazyQueue<QueuedError> m_errors;
    FaultInjector m_faults;  // its counters under m_mutex
    std::uint16_t m_scratch = 0;
    std::unique_ptr<EchoInstrument> m_echo;  // echo type only
    unsigned long m_triggers = 0;
    std::string m_memory;  // MEM:DATA, kept as sent
    RemoteState m_remote = RemoteState::Local;
    StatusRegisters m_status;
    std::function<void()> m_serviceRequest;
};

}  // namespace visasim
