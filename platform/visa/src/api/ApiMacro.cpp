// viCVMacro: the library's own macro path. It takes the same records as the
// register macro library (record 0 a header holding the session in
// `value`), runs them on that session and stops at the first access that
// fails. A bench's `macro_status` makes it return that status instead.
#include "api/ApiSupport.h"
#include "api/Trace.h"

#include <chrono>
#include <thread>

using namespace visasim;

namespace {

#if UINTPTR_MAX > 0xFFFFFFFFu
using RecordValue = ViUInt64;
#else
using RecordValue = ViUInt32;
#endif

// The layout of the macro library's records: 16 bytes on a 32-bit build,
// 32 on a 64-bit one, where address and value carry whole pointers.
struct Record {
    ViUInt16 opcode;
    ViUInt16 reserved;
    ViAddr address;
    RecordValue value;
    ViUInt32 value2;
};
static_assert(sizeof(Record) == (sizeof(void*) == 8 ? 32 : 16));

enum Opcode : ViUInt16 {
    kWait = 1,
    kPoll16 = 16,
    kPoke8 = 32,
    kPoke16 = 33,
    kPoke32 = 34,
    kRmw16 = 48,
    kPeek8 = 64,
    kPeek16 = 65,
    kPeek32 = 66,
};

template <typename T>
T* Destination(const Record& r)
{
    return reinterpret_cast<T*>(static_cast<std::uintptr_t>(r.value));
}

ViStatus Poll(ViSession s, const Record& r)
{
    ViUInt32 timeout = 2000;
    viGetAttribute(s, VI_ATTR_TMO_VALUE, &timeout);
    const auto mask = static_cast<ViUInt16>(r.value);
    const auto expected = static_cast<ViUInt16>(r.value2);
    // The bench's time-out rule, so that an infinite time-out ends too.
    const auto span =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(Library::Instance().TimeoutSpan(timeout));
    const auto deadline = std::chrono::steady_clock::now() + span;
    for (;;) {
        ViUInt16 reg = 0;
        if (const ViStatus status = viPeek16(s, r.address, &reg); status != VI_SUCCESS)
            return status;
        if ((reg & mask) == expected)
            return VI_SUCCESS;
        if (std::chrono::steady_clock::now() >= deadline)
            return VI_ERROR_TMO;
    }
}

ViStatus Run(ViSession s, const Record& r)
{
    switch (r.opcode) {
    case kWait:
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<ViUInt32>(r.value)));
        return VI_SUCCESS;
    case kPoll16:
        return Poll(s, r);
    case kPoke8:
        return viPoke8(s, r.address, static_cast<ViUInt8>(r.value));
    case kPoke16:
        return viPoke16(s, r.address, static_cast<ViUInt16>(r.value));
    case kPoke32:
        return viPoke32(s, r.address, static_cast<ViUInt32>(r.value));
    case kRmw16: {
        ViUInt16 reg = 0;
        if (const ViStatus status = viPeek16(s, r.address, &reg); status != VI_SUCCESS)
            return status;
        return viPoke16(s, r.address, static_cast<ViUInt16>((reg & r.value) | (r.value2 & 0xFFFFu)));
    }
    case kPeek8:
        return viPeek8(s, r.address, Destination<ViUInt8>(r));
    case kPeek16:
        return viPeek16(s, r.address, Destination<ViUInt16>(r));
    case kPeek32:
        return viPeek32(s, r.address, Destination<ViUInt32>(r));
    default:
        return VI_SUCCESS;  // unknown codes are skipped
    }
}

}  // namespace

static ViStatus viCVMacroCall(ViSession vi, void* records, ViUInt32 count)
{
    const auto session = FindSession(vi, SessionKind::Instrument);
    if (!session)
        return VI_ERROR_INV_OBJECT;
    if (const auto status = session->link->MacroFault())
        return *status;
    if (count <= 1)
        return VI_SUCCESS;
    if (!records)
        return VI_ERROR_USER_BUF;
    const auto* list = static_cast<const Record*>(records);
    const auto target = static_cast<ViSession>(list[0].value);
    for (ViUInt32 i = 1; i < count; ++i)
        if (const ViStatus status = Run(target, list[i]); status < VI_SUCCESS)
            return status;
    return VI_SUCCESS;
}

// The accesses the records make are entry points of their own, traced each.
extern "C" VI_API ViStatus viCVMacro(ViSession vi, void* records, ViUInt32 count)
{
    return trace::Logged<viCVMacroCall>(vi, "viCVMacro", vi, records, count);
}
