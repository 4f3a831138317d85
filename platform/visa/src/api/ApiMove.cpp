// Block moves between the A16 page of a register-based device and local
// memory (viMoveIn*, viMoveOut*), and between any two places (viMove),
// with 32- and 64-bit offsets. Register by register, each access as
// viIn/viOut would make it; the first access that fails ends the move.
#include "api/ApiSupport.h"
#include "api/Trace.h"
#include "session/Events.h"

#include <cstring>

using namespace visasim;

namespace {

// The page is 0x40 (64) bytes, so offsets 0 to 0x3F are valid. The 64-bit type lets offsets of the
// Ex calls be compared in full, without being cut to 32 bits first.
constexpr ViBusAddress64 kPageSize = 0x40;

// What one move works with. The shared pointer keeps the session object alive until the move ends,
// even if its handle is closed meanwhile, and the steps are copies that Prepare replaces with the
// session's increments when it succeeds.
struct Mover {
    std::shared_ptr<Session> session;
    ViInt32 sourceStep = 1;
    ViInt32 destinationStep = 1;
};

// Fills the Mover in a fixed order of errors: an invalid object first, then a device without
// registers, then whatever else UsableSession reported. That last status is held back on purpose,
// so VI_ERROR_NSUP_OPER wins over it.
ViStatus Prepare(ViSession vi, Mover& m)
{
    const ViStatus status = UsableSession(vi, m.session);
    if (status == VI_ERROR_INV_OBJECT)
        return status;
    // This dereference relies on UsableSession having set the session for each status other than
    // VI_ERROR_INV_OBJECT, which is why that one status is returned above.
    if (!m.session->link->HasRegisters())
        return VI_ERROR_NSUP_OPER;
    if (status != VI_SUCCESS)
        return status;
    // The mutex is held just long enough to copy both increments as a pair. The register accesses
    // come after it is released, so a change of the attributes during a long move does not alter
    // that move.
    std::lock_guard lock(m.session->mutex);
    m.sourceStep = m.session->sourceIncrement;
    m.destinationStep = m.session->destinationIncrement;
    return VI_SUCCESS;
}

// Width 8 is a real VISA width and gets its own error; a width such as 3 is invalid as such.
// Callers run this before looking at the length, so even an empty 64-bit move is refused.
ViStatus CheckWidth(int width)
{
    if (width == 8)
        return VI_ERROR_NSUP_WIDTH;  // the A16 page carries no 64-bit data
    return width == 1 || width == 2 || width == 4 ? VI_SUCCESS : VI_ERROR_INV_WIDTH;
}

// A move reading one register (a FIFO) may be long, but not endless.
constexpr ViBusSize kMaxFifoMove = 1 << 20;

// Checks the bus side of a move before any register is touched. The length counts elements, not
// bytes, and the step matters only as zero (one register over and over) or non-zero (consecutive
// registers).
ViStatus CheckRange(ViUInt16 space, ViBusAddress64 offset, ViBusSize length, int width, ViInt32 step)
{
    if (space != VI_A16_SPACE)
        return VI_ERROR_INV_SPACE;
    // Must come before the subtractions below: they are unsigned, and an offset beyond the page
    // would wrap to a huge remaining room.
    if (offset >= kPageSize)
        return VI_ERROR_INV_OFFSET;
    // With step 0 each element goes to the same register, so just one element has to fit in the
    // page. At offset 0x3E, 2 bytes remain: width 2 passes with any length up to kMaxFifoMove,
    // width 4 fails.
    if (step == 0)
        return length > kMaxFifoMove || static_cast<ViBusAddress64>(width) > kPageSize - offset ? VI_ERROR_INV_LENGTH
                                                                                                : VI_SUCCESS;
    // The length is compared on its own first so that the product cannot overflow: past that test
    // it is at most 64 * 4 = 256. Example: at offset 0x38 with width 4 there are 8 bytes left, so
    // 2 elements pass and 3 (12 bytes) fail.
    if (length > kPageSize || length * static_cast<ViBusAddress64>(width) > kPageSize - offset)
        return VI_ERROR_INV_LENGTH;
    return VI_SUCCESS;
}

// Reads registers into the caller's array, with T giving the access width. The tests run in the
// order session, width, zero length, buffer, range, and the first that fails decides the status
// returned.
template <typename T>
ViStatus MoveIn(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, T* buf)
{
    Mover m;
    if (const ViStatus status = Prepare(vi, m); status != VI_SUCCESS)
        return status;
    // For the 64-bit instantiation this returns in each case, so the loop below is compiled for it
    // but never run.
    if (const ViStatus status = CheckWidth(sizeof(T)); status != VI_SUCCESS)
        return status;
    // An empty move succeeds here, before the buffer, space and offset are looked at; a null
    // buffer with length 0 is therefore no error.
    if (length == 0)
        return VI_SUCCESS;
    if (!buf)
        return VI_ERROR_USER_BUF;
    if (const ViStatus status = CheckRange(space, offset, length, sizeof(T), m.sourceStep); status != VI_SUCCESS)
        return status;
    // If a read fails at element i, elements 0 to i - 1 have already been stored in buf and stay
    // there; the status does not tell how many.
    for (ViBusSize i = 0; i < length; ++i) {
        ViUInt32 value = 0;
        // Elements lie sizeof(T) bytes apart: for 16-bit data from offset 0x10, element 3 is at
        // 0x16, or still at 0x10 with step 0. The narrowing cast loses nothing, since CheckRange
        // has kept the address inside the page.
        const auto at = static_cast<std::uint32_t>(offset + (m.sourceStep ? i * sizeof(T) : 0));
        if (const ViStatus status = m.session->link->ReadRegister(at, sizeof(T), value); status != VI_SUCCESS)
            return status;
        buf[i] = static_cast<T>(value);
    }
    return VI_SUCCESS;
}

// The mirror of MoveIn, with the same order of checks, but governed by the destination increment,
// because here the bus is the destination. Registers written before a failing access keep their
// new values.
template <typename T>
ViStatus MoveOut(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, const T* buf)
{
    Mover m;
    if (const ViStatus status = Prepare(vi, m); status != VI_SUCCESS)
        return status;
    if (const ViStatus status = CheckWidth(sizeof(T)); status != VI_SUCCESS)
        return status;
    if (length == 0)
        return VI_SUCCESS;
    if (!buf)
        return VI_ERROR_USER_BUF;
    if (const ViStatus status = CheckRange(space, offset, length, sizeof(T), m.destinationStep); status != VI_SUCCESS)
        return status;
    for (ViBusSize i = 0; i < length; ++i) {
        const auto at = static_cast<std::uint32_t>(offset + (m.destinationStep ? i * sizeof(T) : 0));
        // Narrower elements are widened with zeros to 32 bits; sizeof(T) tells the link how many
        // of the bytes count.
        if (const ViStatus status = m.session->link->WriteRegister(at, sizeof(T), static_cast<ViUInt32>(buf[i]));
            status != VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

// viMove: each side is the bus (A16) or local memory (VI_LOCAL_SPACE, the
// offset then being an address of the caller's).
ViStatus Move(ViSession vi, ViUInt16 srcSpace, ViBusAddress64 srcOffset, ViUInt16 srcWidth, ViUInt16 destSpace,
              ViBusAddress64 destOffset, ViUInt16 destWidth, ViBusSize length)
{
    Mover m;
    if (const ViStatus status = Prepare(vi, m); status != VI_SUCCESS)
        return status;
    // The source width is checked first, so its error wins: widths 3 and 8 give
    // VI_ERROR_INV_WIDTH, 8 and 3 give VI_ERROR_NSUP_WIDTH. This applies to a purely local copy
    // too.
    for (const ViUInt16 width : {srcWidth, destWidth})
        if (const ViStatus status = CheckWidth(width); status != VI_SUCCESS)
            return status;
    if (srcWidth != destWidth)
        return VI_ERROR_INV_WIDTH;  // both sides move the same elements
    // As in MoveIn, an empty move succeeds before spaces, offsets or null addresses are examined.
    if (length == 0)
        return VI_SUCCESS;
    // Anything but VI_LOCAL_SPACE counts as the bus here; CheckRange then turns down spaces other
    // than A16.
    const bool fromBus = srcSpace != VI_LOCAL_SPACE;
    const bool toBus = destSpace != VI_LOCAL_SPACE;
    // Each bus side is checked with its own increment, the source first. A local side has no known
    // extent, so the caller must provide length * width bytes there.
    if (fromBus)
        if (const ViStatus status = CheckRange(srcSpace, srcOffset, length, srcWidth, m.sourceStep);
            status != VI_SUCCESS)
            return status;
    if (toBus)
        if (const ViStatus status = CheckRange(destSpace, destOffset, length, destWidth, m.destinationStep);
            status != VI_SUCCESS)
            return status;
    // Offset 0 is a null pointer on a local side but a valid register on the bus, hence the test
    // by side. It comes after the range checks, so a bad bus offset is reported first.
    if ((!fromBus && srcOffset == 0) || (!toBus && destOffset == 0))
        return VI_ERROR_USER_BUF;
    // Both pointers are formed in any case, but each is used only when its side is local; for a
    // bus side it is a mere page offset and must not be dereferenced.
    auto* localSource = reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(srcOffset));
    auto* localDestination = reinterpret_cast<unsigned char*>(static_cast<std::uintptr_t>(destOffset));
    // Each element is read and then written before the next one is read. A failure thus leaves the
    // earlier elements moved, and on a bus-to-bus move reads and writes alternate.
    for (ViBusSize i = 0; i < length; ++i) {
        ViUInt32 value = 0;
        if (fromBus) {
            const auto at = static_cast<std::uint32_t>(srcOffset + (m.sourceStep ? i * srcWidth : 0));
            if (const ViStatus status = m.session->link->ReadRegister(at, srcWidth, value); status != VI_SUCCESS)
                return status;
        } else {
            // The increments do not apply to local memory, which advances by one width each time.
            // memcpy is used because the caller's address need not be aligned. On a little-endian
            // host the bytes 34 12 give 0x1234, the upper half staying zero.
            std::memcpy(&value, localSource + i * srcWidth, srcWidth);  // the host's own order
        }
        if (toBus) {
            const auto at = static_cast<std::uint32_t>(destOffset + (m.destinationStep ? i * destWidth : 0));
            if (const ViStatus status = m.session->link->WriteRegister(at, destWidth, value); status != VI_SUCCESS)
                return status;
        } else {
            std::memcpy(localDestination + i * destWidth, &value, destWidth);
        }
    }
    return VI_SUCCESS;
}

}  // namespace

extern "C" {

// The exported functions below come in pairs: a static ...Call with the real work, and the public
// entry that runs it through trace::Traced under its VISA name. T, and with it the width, is
// deduced from the buffer's type.
static ViStatus viMoveIn8Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt8 buf8)
{
    return MoveIn(vi, space, offset, length, buf8);
}

VI_API ViStatus viMoveIn8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt8 buf8)
{
    return trace::Traced<viMoveIn8Call>(vi, "viMoveIn8", vi, space, offset, length, buf8);
}
static ViStatus viMoveIn16Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt16 buf16)
{
    return MoveIn(vi, space, offset, length, buf16);
}

VI_API ViStatus viMoveIn16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt16 buf16)
{
    return trace::Traced<viMoveIn16Call>(vi, "viMoveIn16", vi, space, offset, length, buf16);
}
static ViStatus viMoveIn32Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt32 buf32)
{
    return MoveIn(vi, space, offset, length, buf32);
}

VI_API ViStatus viMoveIn32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt32 buf32)
{
    return trace::Traced<viMoveIn32Call>(vi, "viMoveIn32", vi, space, offset, length, buf32);
}
// Reports session errors like the narrower forms, then VI_ERROR_NSUP_WIDTH from CheckWidth; the
// buffer is never touched.
static ViStatus viMoveIn64Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt64 buf64)
{
    return MoveIn(vi, space, offset, length, buf64);
}

VI_API ViStatus viMoveIn64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt64 buf64)
{
    return trace::Traced<viMoveIn64Call>(vi, "viMoveIn64", vi, space, offset, length, buf64);
}
static ViStatus viMoveOut8Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt8 buf8)
{
    return MoveOut(vi, space, offset, length, buf8);
}

VI_API ViStatus viMoveOut8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt8 buf8)
{
    return trace::Traced<viMoveOut8Call>(vi, "viMoveOut8", vi, space, offset, length, buf8);
}
static ViStatus viMoveOut16Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt16 buf16)
{
    return MoveOut(vi, space, offset, length, buf16);
}

VI_API ViStatus viMoveOut16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt16 buf16)
{
    return trace::Traced<viMoveOut16Call>(vi, "viMoveOut16", vi, space, offset, length, buf16);
}
static ViStatus viMoveOut32Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt32 buf32)
{
    return MoveOut(vi, space, offset, length, buf32);
}

VI_API ViStatus viMoveOut32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt32 buf32)
{
    return trace::Traced<viMoveOut32Call>(vi, "viMoveOut32", vi, space, offset, length, buf32);
}
static ViStatus viMoveOut64Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt64 buf64)
{
    return MoveOut(vi, space, offset, length, buf64);
}

VI_API ViStatus viMoveOut64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViBusSize length, ViAUInt64 buf64)
{
    return trace::Traced<viMoveOut64Call>(vi, "viMoveOut64", vi, space, offset, length, buf64);
}
// The Ex forms hand their 64-bit offset on uncut. An offset of 0x100000010 is therefore out of
// range, where cutting it to 32 bits would have made it the valid 0x10.
static ViStatus viMoveIn8ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt8 buf8)
{
    return MoveIn(vi, space, offset, length, buf8);
}

VI_API ViStatus viMoveIn8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt8 buf8)
{
    return trace::Traced<viMoveIn8ExCall>(vi, "viMoveIn8Ex", vi, space, offset, length, buf8);
}
static ViStatus viMoveIn16ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt16 buf16)
{
    return MoveIn(vi, space, offset, length, buf16);
}

VI_API ViStatus viMoveIn16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt16 buf16)
{
    return trace::Traced<viMoveIn16ExCall>(vi, "viMoveIn16Ex", vi, space, offset, length, buf16);
}
static ViStatus viMoveIn32ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt32 buf32)
{
    return MoveIn(vi, space, offset, length, buf32);
}

VI_API ViStatus viMoveIn32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt32 buf32)
{
    return trace::Traced<viMoveIn32ExCall>(vi, "viMoveIn32Ex", vi, space, offset, length, buf32);
}
static ViStatus viMoveIn64ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt64 buf64)
{
    return MoveIn(vi, space, offset, length, buf64);
}

VI_API ViStatus viMoveIn64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt64 buf64)
{
    return trace::Traced<viMoveIn64ExCall>(vi, "viMoveIn64Ex", vi, space, offset, length, buf64);
}
static ViStatus viMoveOut8ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt8 buf8)
{
    return MoveOut(vi, space, offset, length, buf8);
}

VI_API ViStatus viMoveOut8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt8 buf8)
{
    return trace::Traced<viMoveOut8ExCall>(vi, "viMoveOut8Ex", vi, space, offset, length, buf8);
}
static ViStatus viMoveOut16ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                  ViAUInt16 buf16)
{
    return MoveOut(vi, space, offset, length, buf16);
}

VI_API ViStatus viMoveOut16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt16 buf16)
{
    return trace::Traced<viMoveOut16ExCall>(vi, "viMoveOut16Ex", vi, space, offset, length, buf16);
}
static ViStatus viMoveOut32ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                  ViAUInt32 buf32)
{
    return MoveOut(vi, space, offset, length, buf32);
}

VI_API ViStatus viMoveOut32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt32 buf32)
{
    return trace::Traced<viMoveOut32ExCall>(vi, "viMoveOut32Ex", vi, space, offset, length, buf32);
}
static ViStatus viMoveOut64ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length,
                                  ViAUInt64 buf64)
{
    return MoveOut(vi, space, offset, length, buf64);
}

VI_API ViStatus viMoveOut64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViBusSize length, ViAUInt64 buf64)
{
    return trace::Traced<viMoveOut64ExCall>(vi, "viMoveOut64Ex", vi, space, offset, length, buf64);
}
// The offsets widen to 64 bits on the way into Move, so both forms of viMove share one set of
// checks. srcLength counts elements for both sides.
static ViStatus viMoveCall(ViSession vi, ViUInt16 srcSpace, ViBusAddress srcOffset, ViUInt16 srcWidth,
                           ViUInt16 destSpace, ViBusAddress destOffset, ViUInt16 destWidth, ViBusSize srcLength)
{
    return Move(vi, srcSpace, srcOffset, srcWidth, destSpace, destOffset, destWidth, srcLength);
}

VI_API ViStatus viMove(ViSession vi, ViUInt16 srcSpace, ViBusAddress srcOffset, ViUInt16 srcWidth, ViUInt16 destSpace,
                       ViBusAddress destOffset, ViUInt16 destWidth, ViBusSize srcLength)
{
    return trace::Traced<viMoveCall>(vi, "viMove", vi, srcSpace, srcOffset, srcWidth, destSpace, destOffset, destWidth,
                                     srcLength);
}
static ViStatus viMoveExCall(ViSession vi, ViUInt16 srcSpace, ViBusAddress64 srcOffset, ViUInt16 srcWidth,
                             ViUInt16 destSpace, ViBusAddress64 destOffset, ViUInt16 destWidth, ViBusSize srcLength)
{
    return Move(vi, srcSpace, srcOffset, srcWidth, destSpace, destOffset, destWidth, srcLength);
}

VI_API ViStatus viMoveEx(ViSession vi, ViUInt16 srcSpace, ViBusAddress64 srcOffset, ViUInt16 srcWidth,
                         ViUInt16 destSpace, ViBusAddress64 destOffset, ViUInt16 destWidth, ViBusSize srcLength)
{
    return trace::Traced<viMoveExCall>(vi, "viMoveEx", vi, srcSpace, srcOffset, srcWidth, destSpace, destOffset,
                                       destWidth, srcLength);
}

}  // extern "C"
