// The status reporting of an IEEE 488.2 instrument: the standard event
// status register with its enable mask (*ESR?, *ESE), the service request
// enable mask (*SRE) and the status byte with its summary bit. A service
// request (RQS) is raised when the summary bit comes on and stays until a
// serial poll reads it.
#pragma once

#include <cstdint>

namespace visasim {

class StatusRegisters {
public:
    static constexpr std::uint8_t kErrorAvailable = 0x04;     // bit 2: the error queue holds entries
    static constexpr std::uint8_t kEventSummary = 0x20;       // bit 5: ESR & ESE
    static constexpr std::uint8_t kServiceRequest = 0x40;     // bit 6: RQS (serial poll) / MSS (*STB?)
    static constexpr std::uint8_t kOperationComplete = 0x01;  // ESR bit 0
    static constexpr std::uint8_t kPowerOn = 0x80;            // ESR bit 7

    // The status byte as *STB? reads it: bit 6 is the master summary.
    std::uint8_t Summary(bool errorsQueued) const
    {
        const std::uint8_t byte = Byte(errorsQueued);
        return (byte & m_sre & ~kServiceRequest) ? byte | kServiceRequest : byte;
    }
    // A serial poll: bit 6 is RQS, which the poll clears.
    std::uint8_t SerialPoll(bool errorsQueued)
    {
        const std::uint8_t byte = Byte(errorsQueued) | (m_rqs ? kServiceRequest : 0);
        m_rqs = false;
        return byte;
    }
    // Re-evaluates the summary after any change; true when a new request
    // for service arises now.
    bool Update(bool errorsQueued)
    {
        const bool mss = (Summary(errorsQueued) & kServiceRequest) != 0;
        const bool rising = mss && !m_mss;
        m_mss = mss;
        if (rising && !m_rqs) {
            m_rqs = true;
            return true;
        }
        return false;
    }

    void SetEvents(std::uint8_t bits) { m_esr |= bits; }
    std::uint8_t TakeEvents()
    {
        const std::uint8_t esr = m_esr;
        m_esr = 0;
        return esr;
    }
    void SetEventEnable(std::uint8_t mask) { m_ese = mask; }
    std::uint8_t EventEnable() const { return m_ese; }
    // Bit 6 of the mask is ignored, as the standard says.
    void SetServiceEnable(std::uint8_t mask) { m_sre = mask & ~kServiceRequest; }
    std::uint8_t ServiceEnable() const { return m_sre; }
    // *CLS: the event register goes; the masks stay.
    void ClearEvents() { m_esr = 0; }

private:
    std::uint8_t Byte(bool errorsQueued) const
    {
        std::uint8_t byte = errorsQueued ? kErrorAvailable : 0;
        if (m_esr & m_ese)
            byte |= kEventSummary;
        return byte;
    }

    std::uint8_t m_esr = 0;
    std::uint8_t m_ese = 0;
    std::uint8_t m_sre = 0;
    bool m_mss = false;
    bool m_rqs = false;
};

}  // namespace visasim
