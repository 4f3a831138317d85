// Register-based I/O on the A16 page of a VXI or GPIB-VXI device: viIn and
// viOut by offset, viPeek and viPoke by an address of the session's mapped
// window. Those addresses are tokens the library decodes; it never reads or
// writes memory through them.
#include "api/ApiSupport.h"
#include "api/Trace.h"
#include "session/Events.h"

using namespace visasim;

namespace {

// The page size in bytes, and also the lowest invalid offset: the Ex forms below pass it on in
// place of any larger offset.
constexpr ViBusSize kPageSize = 0x40;

// Addresses of a window: a fixed prefix, the session id, the offset.
ViBusAddress TokenBase(ViSession id, ViBusAddress offset)
{
#if UINTPTR_MAX > 0xFFFFFFFFu
    // The id is widened before the shift so that none of its bits are lost. Id 5 with offset 0x10
    // gives 0xA16A000000050010: prefix from bit 48, id from bit 16, offset below, where 16 bits
    // are ample for a 64-byte page.
    return (ViBusAddress{0xA16A} << 48) | (ViBusAddress{id} << 16) | offset;
#else
    // A 32-bit address has room for a set top bit and 15 bits of the id: id 5 with offset 0x10
    // gives 0x80050010.
    return 0x80000000u | ((id & 0x7FFFu) << 16) | offset;
#endif
}

// The common entry check of the calls below. A device without registers is reported ahead of any
// other trouble UsableSession found, except an invalid object, for which there is no session to
// ask.
ViStatus RegisterSession(ViSession vi, std::shared_ptr<Session>& out)
{
    const ViStatus status = UsableSession(vi, out);
    if (status == VI_ERROR_INV_OBJECT)
        return status;
    // Relies on out being set for each status other than VI_ERROR_INV_OBJECT. The held-back status
    // is returned at the end.
    if (!out->link->HasRegisters())
        return VI_ERROR_NSUP_OPER;
    return status;
}

// Shared by the viIn forms of up to 32 bits. It returns the register in a 32-bit value whatever
// the width; InTo narrows it to the caller's type.
ViStatus In(ViSession vi, ViUInt16 space, ViBusAddress offset, int width, ViUInt32& value)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = RegisterSession(vi, s); status != VI_SUCCESS)
        return status;
    if (space != VI_A16_SPACE)
        return VI_ERROR_INV_SPACE;
    if (offset >= kPageSize)
        return VI_ERROR_INV_OFFSET;
    // The cast cannot lose bits, because the offset is known to be below 0x40 here.
    return s->link->ReadRegister(static_cast<std::uint32_t>(offset), width, value);
}

// The counterpart of In for writing, with the same order of errors: session, space, offset. The
// callers pass the width as a number, as the value arrives already widened to 32 bits.
ViStatus Out(ViSession vi, ViUInt16 space, ViBusAddress offset, int width, ViUInt32 value)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = RegisterSession(vi, s); status != VI_SUCCESS)
        return status;
    if (space != VI_A16_SPACE)
        return VI_ERROR_INV_SPACE;
    if (offset >= kPageSize)
        return VI_ERROR_INV_OFFSET;
    return s->link->WriteRegister(static_cast<std::uint32_t>(offset), width, value);
}

// The page offset an address of the session's window stands for.
ViStatus Decode(ViSession vi, ViAddr address, int width, std::shared_ptr<Session>& s, std::uint32_t& offset)
{
    if (const ViStatus status = RegisterSession(vi, s); status != VI_SUCCESS)
        return status;
    // Mapping and unmapping change the window under this mutex, so the whole decoding runs under
    // it as well. It is released before the caller accesses the register; by then the offset is a
    // copy and no longer depends on the window.
    std::lock_guard lock(s->mutex);
    if (!s->window)
        return VI_ERROR_WINDOW_NMAPPED;
    const auto token = static_cast<ViBusAddress>(reinterpret_cast<std::uintptr_t>(address));
    const MappedWindow& w = *s->window;
    // The order matters, as the subtraction is unsigned and makes sense only once the token is
    // known not to lie below the base. The last part demands room for the whole access: 6 bytes
    // into a window of 8, width 2 fits and width 4 does not.
    if (token < w.base || token - w.base >= w.size || w.size - (token - w.base) < static_cast<ViBusSize>(width))
        return VI_ERROR_INV_OFFSET;
    // The base already contains the mapped offset in its low bits, but the subtraction cancels it,
    // so it is added back once. In a window mapped at 0x20, the address 6 bytes on stands for page
    // offset 0x26.
    offset = static_cast<std::uint32_t>(w.offset + (token - w.base));
    return VI_SUCCESS;
}

// Reads through a window address, with T giving the width. The address is decoded before the
// pointer is tested, so an unmapped window or a bad address is reported ahead of a null value
// pointer.
template <typename T>
ViStatus Peek(ViSession vi, ViAddr address, T* value)
{
    std::shared_ptr<Session> s;
    std::uint32_t offset = 0;
    if (const ViStatus status = Decode(vi, address, sizeof(T), s, offset); status != VI_SUCCESS)
        return status;
    if (!value)
        return VI_ERROR_USER_BUF;
    ViUInt32 raw = 0;
    const ViStatus status = s->link->ReadRegister(offset, sizeof(T), raw);
    // The caller's variable is written only on plain VI_SUCCESS; after any other status it keeps
    // its old content.
    if (status == VI_SUCCESS)
        *value = static_cast<T>(raw);
    return status;
}

// Writes through a window address. Decode has already made sure that all of the width lies inside
// the window.
ViStatus Poke(ViSession vi, ViAddr address, int width, ViUInt32 value)
{
    std::shared_ptr<Session> s;
    std::uint32_t offset = 0;
    if (const ViStatus status = Decode(vi, address, width, s, offset); status != VI_SUCCESS)
        return status;
    return s->link->WriteRegister(offset, width, value);
}

// A 64-bit access: the session and space are checked as for any access,
// then the width is what the A16 page cannot serve.
ViStatus Wide(ViSession vi, ViUInt16 space, bool haveBuffer)
{
    // No path through here succeeds or reaches the link; the function only chooses which error to
    // report. The offset is not even a parameter, so an offset beyond the page still ends in the
    // width error.
    std::shared_ptr<Session> s;
    if (const ViStatus status = RegisterSession(vi, s); status != VI_SUCCESS)
        return status;
    if (space != VI_A16_SPACE)
        return VI_ERROR_INV_SPACE;
    // A null pointer is reported in preference to the width. Writes have no pointer to test and
    // pass true.
    return haveBuffer ? VI_ERROR_NSUP_WIDTH : VI_ERROR_USER_BUF;
}

// Adds the typed output to In. The null test comes first, so a null pointer is reported even when
// the session is invalid as well; in Peek and Wide the session is checked before the pointer.
template <typename T>
ViStatus InTo(ViSession vi, ViUInt16 space, ViBusAddress offset, T* value)
{
    if (!value)
        return VI_ERROR_USER_BUF;
    ViUInt32 raw = 0;
    const ViStatus status = In(vi, space, offset, sizeof(T), raw);
    if (status == VI_SUCCESS)
        *value = static_cast<T>(raw);
    return status;
}

}  // namespace

extern "C" {

// As with the block moves, each static ...Call does the work and the exported function of the same
// name runs it through trace::Traced. The pointer's type selects the width in InTo.
static ViStatus viIn8Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt8 val8)
{
    return InTo(vi, space, offset, val8);
}

VI_API ViStatus viIn8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt8 val8)
{
    return trace::Traced<viIn8Call>(vi, "viIn8", vi, space, offset, val8);
}
static ViStatus viIn16Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt16 val16)
{
    return InTo(vi, space, offset, val16);
}

VI_API ViStatus viIn16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt16 val16)
{
    return trace::Traced<viIn16Call>(vi, "viIn16", vi, space, offset, val16);
}
static ViStatus viIn32Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt32 val32)
{
    return InTo(vi, space, offset, val32);
}

VI_API ViStatus viIn32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt32 val32)
{
    return trace::Traced<viIn32Call>(vi, "viIn32", vi, space, offset, val32);
}
// The literal 1, 2 or 4 in the viOut calls is the access width in bytes. It must match the type of
// the value parameter, as Out sees just a 32-bit number.
static ViStatus viOut8Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt8 val8)
{
    return Out(vi, space, offset, 1, val8);
}

VI_API ViStatus viOut8(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt8 val8)
{
    return trace::Traced<viOut8Call>(vi, "viOut8", vi, space, offset, val8);
}
static ViStatus viOut16Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt16 val16)
{
    return Out(vi, space, offset, 2, val16);
}

VI_API ViStatus viOut16(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt16 val16)
{
    return trace::Traced<viOut16Call>(vi, "viOut16", vi, space, offset, val16);
}
static ViStatus viOut32Call(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt32 val32)
{
    return Out(vi, space, offset, 4, val32);
}

VI_API ViStatus viOut32(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt32 val32)
{
    return trace::Traced<viOut32Call>(vi, "viOut32", vi, space, offset, val32);
}

// Gives the session its one window and returns the window's token. The suggested address is
// ignored, since the token follows from session id and offset alone.
static ViStatus viMapAddressCall(ViSession vi, ViUInt16 mapSpace, ViBusAddress mapOffset, ViBusSize mapSize,
                                 ViBoolean access, ViAddr /*suggested*/, ViPAddr address)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = RegisterSession(vi, s); status != VI_SUCCESS)
        return status;
    // Tested before anything is mapped: otherwise a window could be left open whose address the
    // caller never received.
    if (!address)
        return VI_ERROR_USER_BUF;
    if (mapSpace != VI_A16_SPACE)
        return VI_ERROR_INV_SPACE;
    if (access != VI_FALSE)
        return VI_ERROR_INV_ACC_MODE;
    // Has to precede the size test, whose unsigned subtraction would wrap for an offset beyond the
    // page.
    if (mapOffset >= kPageSize)
        return VI_ERROR_INV_OFFSET;
    // The window must not be empty and must end within the page: from offset 0x30 at most 0x10
    // bytes can be mapped.
    if (mapSize == 0 || mapSize > kPageSize - mapOffset)
        return VI_ERROR_INV_SIZE;
    // One lock spans the test for an existing window and the storing of the new one, so of two
    // threads mapping at once only one succeeds. The other gets VI_ERROR_WINDOW_MAPPED until the
    // window is unmapped.
    std::lock_guard lock(s->mutex);
    if (s->window)
        return VI_ERROR_WINDOW_MAPPED;
    // Base, offset and size are what Decode later needs to turn an address back into a page
    // offset.
    s->window = MappedWindow{TokenBase(s->id, mapOffset), mapOffset, mapSize};
    *address = reinterpret_cast<ViAddr>(static_cast<std::uintptr_t>(s->window->base));
    return VI_SUCCESS;
}

VI_API ViStatus viMapAddress(ViSession vi, ViUInt16 mapSpace, ViBusAddress mapOffset, ViBusSize mapSize,
                             ViBoolean access, ViAddr suggested, ViPAddr address)
{
    return trace::Traced<viMapAddressCall>(vi, "viMapAddress", vi, mapSpace, mapOffset, mapSize, access, suggested,
                                           address);
}

static ViStatus viUnmapAddressCall(ViSession vi)
{
    std::shared_ptr<Session> s;
    if (const ViStatus status = RegisterSession(vi, s); status != VI_SUCCESS)
        return status;
    std::lock_guard lock(s->mutex);
    if (!s->window)
        return VI_ERROR_WINDOW_NMAPPED;
    // From here on addresses of the window fail in Decode with VI_ERROR_WINDOW_NMAPPED. Mapping
    // the same offset again in this session yields the same token, so an address kept from before
    // would then work again.
    s->window.reset();
    return VI_SUCCESS;
}

VI_API ViStatus viUnmapAddress(ViSession vi)
{
    return trace::Traced<viUnmapAddressCall>(vi, "viUnmapAddress", vi);
}

// The peek and poke calls take no space or offset: both are implied by the window, which
// viMapAddress allows on the A16 page alone.
static ViStatus viPeek8Call(ViSession vi, ViAddr address, ViPUInt8 val8)
{
    return Peek(vi, address, val8);
}

VI_API ViStatus viPeek8(ViSession vi, ViAddr address, ViPUInt8 val8)
{
    return trace::Traced<viPeek8Call>(vi, "viPeek8", vi, address, val8);
}
static ViStatus viPeek16Call(ViSession vi, ViAddr address, ViPUInt16 val16)
{
    return Peek(vi, address, val16);
}

VI_API ViStatus viPeek16(ViSession vi, ViAddr address, ViPUInt16 val16)
{
    return trace::Traced<viPeek16Call>(vi, "viPeek16", vi, address, val16);
}
static ViStatus viPeek32Call(ViSession vi, ViAddr address, ViPUInt32 val32)
{
    return Peek(vi, address, val32);
}

VI_API ViStatus viPeek32(ViSession vi, ViAddr address, ViPUInt32 val32)
{
    return trace::Traced<viPeek32Call>(vi, "viPeek32", vi, address, val32);
}
// As for viOut, the literal is the width in bytes that Decode checks against the window and the
// link then writes.
static ViStatus viPoke8Call(ViSession vi, ViAddr address, ViUInt8 val8)
{
    return Poke(vi, address, 1, val8);
}

VI_API ViStatus viPoke8(ViSession vi, ViAddr address, ViUInt8 val8)
{
    return trace::Traced<viPoke8Call>(vi, "viPoke8", vi, address, val8);
}
static ViStatus viPoke16Call(ViSession vi, ViAddr address, ViUInt16 val16)
{
    return Poke(vi, address, 2, val16);
}

VI_API ViStatus viPoke16(ViSession vi, ViAddr address, ViUInt16 val16)
{
    return trace::Traced<viPoke16Call>(vi, "viPoke16", vi, address, val16);
}
static ViStatus viPoke32Call(ViSession vi, ViAddr address, ViUInt32 val32)
{
    return Poke(vi, address, 4, val32);
}

VI_API ViStatus viPoke32(ViSession vi, ViAddr address, ViUInt32 val32)
{
    return trace::Traced<viPoke32Call>(vi, "viPoke32", vi, address, val32);
}

// The 64-bit forms: offsets of 64 bits (the page is far smaller, so a
// wider offset is simply out of it), and 64-bit data, which an A16 page
// cannot carry.
static ViStatus viIn8ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt8 val8)
{
    // Offsets from 0x40 up are replaced by kPageSize, which In rejects with VI_ERROR_INV_OFFSET.
    // The range error thus keeps its place after the session and space errors, and a value like
    // 0x100000010 cannot shrink to the valid 0x10 where ViBusAddress is narrower.
    return offset >= kPageSize ? InTo(vi, space, kPageSize, val8) : InTo(vi, space, offset, val8);
}

VI_API ViStatus viIn8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt8 val8)
{
    return trace::Traced<viIn8ExCall>(vi, "viIn8Ex", vi, space, offset, val8);
}
static ViStatus viIn16ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt16 val16)
{
    return offset >= kPageSize ? InTo(vi, space, kPageSize, val16) : InTo(vi, space, offset, val16);
}

VI_API ViStatus viIn16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt16 val16)
{
    return trace::Traced<viIn16ExCall>(vi, "viIn16Ex", vi, space, offset, val16);
}
static ViStatus viIn32ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt32 val32)
{
    return offset >= kPageSize ? InTo(vi, space, kPageSize, val32) : InTo(vi, space, offset, val32);
}

VI_API ViStatus viIn32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt32 val32)
{
    return trace::Traced<viIn32ExCall>(vi, "viIn32Ex", vi, space, offset, val32);
}
static ViStatus viOut8ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt8 val8)
{
    // The same clamping as in the viIn forms, done in the argument: the result is at most 0x40 and
    // so fits ViBusAddress.
    return Out(vi, space, offset >= kPageSize ? kPageSize : offset, 1, val8);
}

VI_API ViStatus viOut8Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt8 val8)
{
    return trace::Traced<viOut8ExCall>(vi, "viOut8Ex", vi, space, offset, val8);
}
static ViStatus viOut16ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt16 val16)
{
    return Out(vi, space, offset >= kPageSize ? kPageSize : offset, 2, val16);
}

VI_API ViStatus viOut16Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt16 val16)
{
    return trace::Traced<viOut16ExCall>(vi, "viOut16Ex", vi, space, offset, val16);
}
static ViStatus viOut32ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt32 val32)
{
    return Out(vi, space, offset >= kPageSize ? kPageSize : offset, 4, val32);
}

VI_API ViStatus viOut32Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt32 val32)
{
    return trace::Traced<viOut32ExCall>(vi, "viOut32Ex", vi, space, offset, val32);
}

// The offset is left unnamed because it has no influence on the result; see Wide for the errors
// returned.
static ViStatus viIn64Call(ViSession vi, ViUInt16 space, ViBusAddress /*offset*/, ViPUInt64 val64)
{
    return Wide(vi, space, val64 != nullptr);
}

VI_API ViStatus viIn64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViPUInt64 val64)
{
    return trace::Traced<viIn64Call>(vi, "viIn64", vi, space, offset, val64);
}
static ViStatus viOut64Call(ViSession vi, ViUInt16 space, ViBusAddress /*offset*/, ViUInt64 /*val64*/)
{
    return Wide(vi, space, true);
}

VI_API ViStatus viOut64(ViSession vi, ViUInt16 space, ViBusAddress offset, ViUInt64 val64)
{
    return trace::Traced<viOut64Call>(vi, "viOut64", vi, space, offset, val64);
}
static ViStatus viIn64ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 /*offset*/, ViPUInt64 val64)
{
    return Wide(vi, space, val64 != nullptr);
}

VI_API ViStatus viIn64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViPUInt64 val64)
{
    return trace::Traced<viIn64ExCall>(vi, "viIn64Ex", vi, space, offset, val64);
}
static ViStatus viOut64ExCall(ViSession vi, ViUInt16 space, ViBusAddress64 /*offset*/, ViUInt64 /*val64*/)
{
    return Wide(vi, space, true);
}

VI_API ViStatus viOut64Ex(ViSession vi, ViUInt16 space, ViBusAddress64 offset, ViUInt64 val64)
{
    return trace::Traced<viOut64ExCall>(vi, "viOut64Ex", vi, space, offset, val64);
}
// Unlike viIn64, this does check the address, and for the full 8 bytes. With fewer than 8 bytes
// left in the window the caller gets VI_ERROR_INV_OFFSET, not the width error.
static ViStatus viPeek64Call(ViSession vi, ViAddr address, ViPUInt64 val64)
{
    std::shared_ptr<Session> s;
    std::uint32_t offset = 0;
    if (const ViStatus status = Decode(vi, address, 8, s, offset); status != VI_SUCCESS)
        return status;
    return val64 ? VI_ERROR_NSUP_WIDTH : VI_ERROR_USER_BUF;
}

VI_API ViStatus viPeek64(ViSession vi, ViAddr address, ViPUInt64 val64)
{
    return trace::Traced<viPeek64Call>(vi, "viPeek64", vi, address, val64);
}
static ViStatus viPoke64Call(ViSession vi, ViAddr address, ViUInt64 /*val64*/)
{
    std::shared_ptr<Session> s;
    std::uint32_t offset = 0;
    if (const ViStatus status = Decode(vi, address, 8, s, offset); status != VI_SUCCESS)
        return status;
    // Reached only with a mapped window and a fitting address; nothing is written.
    return VI_ERROR_NSUP_WIDTH;
}

VI_API ViStatus viPoke64(ViSession vi, ViAddr address, ViUInt64 val64)
{
    return trace::Traced<viPoke64Call>(vi, "viPoke64", vi, address, val64);
}

static ViStatus viMapAddressExCall(ViSession vi, ViUInt16 mapSpace, ViBusAddress64 mapOffset, ViBusSize mapSize,
                                   ViBoolean access, ViAddr suggested, ViPAddr address)
{
    // Clamps the offset as the other Ex forms do, then calls the static function, not the exported
    // one, so the request goes through trace::Traced once, under the Ex name.
    return viMapAddressCall(vi, mapSpace, mapOffset >= kPageSize ? kPageSize : mapOffset, mapSize, access, suggested,
                            address);
}

VI_API ViStatus viMapAddressEx(ViSession vi, ViUInt16 mapSpace, ViBusAddress64 mapOffset, ViBusSize mapSize,
                               ViBoolean access, ViAddr suggested, ViPAddr address)
{
    return trace::Traced<viMapAddressExCall>(vi, "viMapAddressEx", vi, mapSpace, mapOffset, mapSize, access, suggested,
                                             address);
}

}  // extern "C"
