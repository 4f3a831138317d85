#include "MacroInterpreter.h"

#include <chrono>
#include <cstdint>

namespace regmacro {
namespace {

// Poll bound when the header session's time-out cannot be read.
constexpr ViUInt32 kDefaultTimeoutMs = 2000;

// Whether every VISA function the opcode calls is bound. Opcodes outside the
// set are skipped and need nothing.
bool CanRun(const VisaEntryPoints& visa, ViUInt16 opcode)
{
    switch (opcode) {
    case MACRO_OP_POLL16:
    case MACRO_OP_PEEK16:
        return visa.peek16 != nullptr;
    case MACRO_OP_RMW16:
        return visa.peek16 != nullptr && visa.poke16 != nullptr;
    case MACRO_OP_POKE8:
        return visa.poke8 != nullptr;
    case MACRO_OP_POKE16:
        return visa.poke16 != nullptr;
    case MACRO_OP_POKE32:
        return visa.poke32 != nullptr;
    case MACRO_OP_PEEK8:
        return visa.peek8 != nullptr;
    case MACRO_OP_PEEK32:
        return visa.peek32 != nullptr;
    default:
        return true;
    }
}

// The caller's destination of a read opcode, carried in `value`.
template <typename T>
T* Destination(const MacroRecord& record)
{
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(record.value));
}

ViUInt32 SessionTimeout(const VisaEntryPoints& visa, ViSession session)
{
    ViUInt32 timeout = 0;
    if (visa.getAttribute == nullptr || visa.getAttribute(session, VI_ATTR_TMO_VALUE, &timeout) < 0) {
        return kDefaultTimeoutMs;
    }
    return timeout;
}

// Reads until (register & mask) == expected; false when the session's
// time-out passed first. Reads follow each other with no pause.
bool Poll(const VisaEntryPoints& visa, ViSession session, const MacroRecord& record)
{
    using Clock = std::chrono::steady_clock;
    const auto mask = static_cast<ViUInt16>(record.value);
    const auto expected = static_cast<ViUInt16>(record.value2);
    const ViUInt32 timeout = SessionTimeout(visa, session);
    const bool bounded = timeout != VI_TMO_INFINITE;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(bounded ? timeout : 0);
    for (;;) {
        ViUInt16 reg = 0;
        visa.peek16(session, record.address, &reg);
        if ((reg & mask) == expected)
            return true;
        if (bounded && Clock::now() >= deadline)
            return false;
    }
}

// One operation. Peek and poke statuses are deliberately not examined: a
// failed access neither stops the list nor changes its result.
ViStatus Execute(const MacroServices& services, ViSession session, const MacroRecord& record)
{
    const VisaEntryPoints& visa = *services.visa;
    switch (record.opcode) {
    case MACRO_OP_WAIT:
        services.waitMilliseconds(static_cast<ViUInt32>(record.value) / 1000);
        break;
    case MACRO_OP_POLL16:
        if (!Poll(visa, session, record))
            return VI_ERROR_TMO;
        break;
    case MACRO_OP_POKE8:
        visa.poke8(session, record.address, static_cast<ViUInt8>(record.value));
        break;
    case MACRO_OP_POKE16:
        visa.poke16(session, record.address, static_cast<ViUInt16>(record.value));
        break;
    case MACRO_OP_POKE32:
        visa.poke32(session, record.address, static_cast<ViUInt32>(record.value));
        break;
    case MACRO_OP_RMW16: {
        ViUInt16 reg = 0;
        visa.peek16(session, record.address, &reg);
        visa.poke16(session, record.address, static_cast<ViUInt16>((reg & record.value) | record.value2));
        break;
    }
    case MACRO_OP_PEEK8:
        visa.peek8(session, record.address, Destination<ViUInt8>(record));
        break;
    case MACRO_OP_PEEK16:
        visa.peek16(session, record.address, Destination<ViUInt16>(record));
        break;
    case MACRO_OP_PEEK32:
        visa.peek32(session, record.address, Destination<ViUInt32>(record));
        break;
    default:
        break;
    }
    return VI_SUCCESS;
}

}  // namespace

ViStatus RunMacroList(const MacroServices& services, ViSession vi, MacroRecord* records, ViUInt32 count)
{
    const VisaEntryPoints& visa = *services.visa;
    if (!visa.loaded)
        return VI_ERROR_NSUP_OPER;

    // Asked at every call, even with no vendor function to hand the list to.
    ViUInt32 vendorEnabled = 0;
    const ViStatus query =
        visa.getAttribute != nullptr ? visa.getAttribute(vi, VI_ATTR_CV_MACRO_EN, &vendorEnabled) : VI_ERROR_NSUP_OPER;
    if (visa.cvMacro != nullptr && query >= VI_SUCCESS && vendorEnabled != 0) {
        return visa.cvMacro(vi, records, count);
    }

    if (count <= 1)
        return VI_SUCCESS_SYNC;
    if (records == nullptr)
        return VI_ERROR_USER_BUF;
    // Refuse the whole list up front rather than stop half-way through it.
    for (ViUInt32 i = 1; i < count; ++i) {
        if (!CanRun(visa, records[i].opcode))
            return VI_ERROR_NSUP_OPER;
    }

    const auto session = static_cast<ViSession>(records[0].value);
    for (ViUInt32 i = 1; i < count; ++i) {
        const ViStatus status = Execute(services, session, records[i]);
        if (status < VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS_SYNC;
}

}  // namespace regmacro
