// The far end of an in-process session on the simulated bench: the
// session's own exchange with the bench's instrument (shared by every
// session on it).
#pragma once

#include "link/Link.h"
#include "sim/MessageExchange.h"

#include <atomic>
#include <functional>
#include <memory>

namespace visasim {

class SimLink final : public Link {
public:
    // How long a session's time-out lasts on this bench.
    using TimeoutSpan = std::function<MessageExchange::Clock::duration(ViUInt32 milliseconds)>;

    SimLink(std::shared_ptr<Device> device, TimeoutSpan span);

    const std::string& Name() const override { return m_device->Name(); }
    bool IsMessageBased() const override { return m_device->IsMessageBased(); }
    bool HasRegisters() const override { return m_device->HasRegisters(); }

    ViStatus Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written) override;
    ViStatus Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got) override;
    ViStatus FlushOutput(const IoSetup& io) override;
    void DiscardOutput() override { m_exchange.DiscardOutput(); }
    void DiscardInput() override { m_exchange.DiscardInput(); }
    ViStatus ReadStatusByte(const IoSetup& io, ViUInt16& stb) override;
    ViStatus Clear(const IoSetup& io) override;
    ViStatus Trigger(const IoSetup& io) override;
    ViStatus ControlRen(ViUInt16 mode, const IoSetup& io) override;
    // The bench calls every session on the device itself (the library's
    // service request fan-out), so there is nothing to set up here.
    ViStatus SetServiceRequestHandler(std::function<void()>) override { return VI_SUCCESS; }
    void Abort() override { m_aborted = true; }

    ViStatus ReadRegister(std::uint32_t offset, int width, std::uint32_t& value) override;
    ViStatus WriteRegister(std::uint32_t offset, int width, std::uint32_t value) override;
    std::optional<ViStatus> MacroFault() const override { return m_device->MacroFault(); }
    ViStatus GetAttribute(ViAttr attribute, void* out) override { return m_device->GetAttribute(attribute, out); }

private:
    MessageExchange::Clock::time_point Deadline(const IoSetup& io) const;

    const std::shared_ptr<Device> m_device;
    const TimeoutSpan m_span;
    MessageExchange m_exchange;
    std::atomic<bool> m_aborted{false};
    const MessageExchange::Aborted m_abortedCheck;
};

// The VISA status of an exchange's outcome.
ViStatus StatusOf(MessageExchange::Outcome outcome);

}  // namespace visasim
