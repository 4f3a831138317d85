/*
 * Carries one session's operations to a simulated instrument and turns the results into VISA
 * statuses. Message traffic runs through the session's own m_exchange, while registers, REN
 * control and attributes go straight to the shared device. Writes, reads and flushes get a
 * deadline and the abort check, and StatusOf translates their outcome. Nothing here resets the
 * abort flag, so after Abort() the check stays true for the life of the link.
 */
#include "sim/SimLink.h"

namespace visasim {

ViStatus StatusOf(MessageExchange::Outcome outcome)
{
    switch (outcome) {
    case MessageExchange::Outcome::Done:
        return VI_SUCCESS;
    case MessageExchange::Outcome::TermChar:
        return VI_SUCCESS_TERM_CHAR;
    case MessageExchange::Outcome::Count:
        return VI_SUCCESS_MAX_CNT;
    case MessageExchange::Outcome::TimedOut:
        return VI_ERROR_TMO;
    case MessageExchange::Outcome::Aborted:
        return VI_ERROR_ABORT;
    }
    return VI_ERROR_SYSTEM_ERROR;
}

// m_exchange is built from the member m_device, as the parameter has been moved from by then; this
// relies on m_device being declared first. The abort check captures this, so it reads the flag of
// this very object.
SimLink::SimLink(std::shared_ptr<Device> device, TimeoutSpan span)
    : m_device(std::move(device)), m_span(std::move(span)), m_exchange(m_device),
      m_abortedCheck([this] { return m_aborted.load(); })
{
}

// The time-out becomes a fixed point in time, so all waits inside one operation share one budget.
MessageExchange::Clock::time_point SimLink::Deadline(const IoSetup& io) const
{
    return MessageExchange::Clock::now() + m_span(io.timeout);
}

ViStatus SimLink::Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written)
{
    written = 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), data ? count : 0);
    const ViStatus status = StatusOf(m_exchange.Write(bytes, io.sendEnd, Deadline(io), m_abortedCheck));
    // The count is all or nothing: any outcome but Done leaves written at 0.
    if (status == VI_SUCCESS)
        written = count;
    return status;
}

ViStatus SimLink::Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got)
{
    MessageExchange::ReadSetup setup;
    if (io.termCharEnabled)
        setup.termChar = static_cast<char>(io.termChar);
    setup.suppressEnd = io.suppressEnd;
    std::size_t n = 0;
    const auto outcome = m_exchange.Read(reinterpret_cast<char*>(data), count, setup, Deadline(io), n, m_abortedCheck);
    // Set for every outcome, so a read that times out or is aborted still reports the bytes
    // counted in n.
    got = static_cast<ViUInt32>(n);
    return StatusOf(outcome);
}

ViStatus SimLink::FlushOutput(const IoSetup& io)
{
    return StatusOf(m_exchange.Flush(Deadline(io), m_abortedCheck));
}

ViStatus SimLink::ReadStatusByte(const IoSetup&, ViUInt16& stb)
{
    stb = m_exchange.StatusByte();
    return VI_SUCCESS;
}

ViStatus SimLink::Clear(const IoSetup&)
{
    m_exchange.Clear();
    return VI_SUCCESS;
}

ViStatus SimLink::Trigger(const IoSetup&)
{
    m_exchange.Trigger();
    return VI_SUCCESS;
}

ViStatus SimLink::ControlRen(ViUInt16 mode, const IoSetup&)
{
    return m_device->ControlRen(mode);
}

ViStatus SimLink::ReadRegister(std::uint32_t offset, int width, std::uint32_t& value)
{
    return m_device->HasRegisters() ? m_device->ReadRegister(offset, width, value) : VI_ERROR_NSUP_OPER;
}

ViStatus SimLink::WriteRegister(std::uint32_t offset, int width, std::uint32_t value)
{
    return m_device->HasRegisters() ? m_device->WriteRegister(offset, width, value) : VI_ERROR_NSUP_OPER;
}

}  // namespace visasim
