// Every fault of a bench resource (`Faults`, as the bench file gave them),
// applied in one place: the instrument asks at each hook below and does what
// the answer says, whoever talks to it (in-process, VXI-11, socket). The
// read and write counters live here; the instrument calls the counting
// hooks under its own lock.
//
// Two faults act through the card, not through a hook: `stuck` relays are a
// mask the card is built with (StuckRelays), since every change of a relay
// (ROUT, *RST, a register write) passes RelayCard::SetStates and holding
// them there is the only way none of those paths can miss one; `errors` are
// the card's error queue at start (ErrorsAtStart), which the instrument then
// runs as any other error.
#pragma once

#include "sim/Bench.h"
#include "visa/visa.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace visasim {

class FaultInjector {
public:
    // Keeps `faults` by reference: the instrument's own bench record, which
    // outlives the injector (a copy was a second record on every resource).
    explicit FaultInjector(const Faults& faults) : m_faults(faults) {}
    FaultInjector(Faults&&) = delete;

    // On open (viOpen, a VXI-11 create_link, a socket port): VI_SUCCESS or
    // the status the open fails with.
    ViStatus OpenStatus() const;

    // Before a whole message is taken: counts it as a write; true when it
    // is refused (it times out, not carried out).
    bool WriteTimesOut(std::string_view message);
    // On a read: counts it; true when it is the read that times out.
    bool ReadTimesOut();

    // On each command of a message taken: the error queued instead of
    // carrying it out, or nullptr.
    const QueuedError* ErrorInsteadOf(std::string_view command) const;
    // The errors the card's queue holds at start.
    const std::vector<QueuedError>& ErrorsAtStart() const { return m_faults.errors; }

    // On a reply being formed: whether the replies to `message` are
    // garbled, and one response as it leaves the instrument.
    bool GarblesRepliesTo(std::string_view message) const;
    std::string FormReply(std::string text, bool garbled) const;
    // SYST:CTYP? n: `card` is card n's text (nullptr: no card n), `another`
    // the text of some card of the instrument.
    std::string CardTypeReply(const std::string* card, const std::string& another) const;

    // On an attribute get: the status it fails with, if it does.
    std::optional<ViStatus> AttributeFault(ViAttr attribute) const;
    // On a macro (viCVMacro): the status returned instead of running it.
    std::optional<ViStatus> MacroFault() const { return m_faults.macroStatus; }

    // The relays of card `cardNumber` that never move, as bits by index.
    std::uint64_t StuckRelays(int cardNumber) const;

private:
    const Faults& m_faults;
    unsigned long m_reads = 0;
    unsigned long m_writes = 0;
};

}  // namespace visasim
