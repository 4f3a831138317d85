/*
 * Carries out a session's reads, writes and control operations on one linux-gpib device
 * descriptor. Most operations first run Configure, which sends the descriptor just the settings
 * that differ from the cached ones, then make the library call and translate its outcome through
 * StatusOf. The cached values must match what the descriptor really holds, so they start from the
 * arguments given to ibdev and change only after a successful ibconfig. The shared library pointer
 * keeps the code loaded until the destructor has closed the descriptor.
 */
#include "gpib/GpibLink.h"

#include "gpib/GpibTimeout.h"
#include "link/AttributeOut.h"

#include <algorithm>
#include <chrono>

namespace visasim::gpib {
namespace {

// A read that gets nothing and no error more often than this in a row is
// not going anywhere.
constexpr int kEmptyReadsAllowed = 3;

}  // namespace

// The time-out bit is tested before the error code, so a failed call that has both kTimo and EABO
// gives VI_ERROR_TMO, not VI_ERROR_ABORT.
ViStatus StatusOf(const CallStatus& status)
{
    if (!status.Failed())
        return VI_SUCCESS;
    if (status.sta & kTimo)
        return VI_ERROR_TMO;
    switch (status.err) {
    case ENOL:
        return VI_ERROR_NLISTENERS;
    case ECIC:
        return VI_ERROR_NCIC;
    case EABO:
        return VI_ERROR_ABORT;
    case ENEB:
    case EDVR:
        return VI_ERROR_INTF_NUM_NCONFIG;
    case EARG:
        return VI_ERROR_INV_PARAMETER;
    default:
        return VI_ERROR_IO;
    }
}

// On failure `out` is left untouched. On success the link owns the descriptor and closes it when
// destroyed.
ViStatus GpibLink::Open(std::shared_ptr<const GpibLibrary> library, const ResourceName& name, ViUInt32 timeout,
                        std::shared_ptr<Link>& out)
{
    const int code = TimeoutCode(timeout);
    CallStatus status;
    // Clients write every GPIB name with a secondary address, 0 when the
    // device has none (pyvisa does): 0 is taken as none, as on the bench.
    const int secondary = name.secondary == 0 ? -1 : name.secondary;
    const int ud = library->Device(name.board, name.address, secondary, code, status);
    if (ud < 0)
        return VI_ERROR_RSRC_NFOUND;
    // The time-out code goes along to seed the cache, so the first operation with the same
    // time-out needs no ibconfig. The link keeps the name as given, including a secondary address
    // of 0.
    out.reset(new GpibLink(std::move(library), name, ud, code));
    return VI_SUCCESS;
}

GpibLink::GpibLink(std::shared_ptr<const GpibLibrary> library, const ResourceName& name, int ud, int timeoutCode)
    : m_library(std::move(library)), m_name(name), m_canonical(name.Canonical()), m_ud(ud), m_timeoutCode(timeoutCode)
{
}

GpibLink::~GpibLink()
{
    m_library->Close(m_ud);
}

// Skips the library call when the descriptor already has the value. A failed call leaves `cached`
// alone, so the next operation tries again; a cache of -1 equals no setting used here and forces
// the first call.
ViStatus GpibLink::Set(int option, int setting, int& cached)
{
    if (cached == setting)
        return VI_SUCCESS;
    const CallStatus status = m_library->Config(m_ud, option, setting);
    if (status.Failed())
        return StatusOf(status);
    cached = setting;
    return VI_SUCCESS;
}

// Stops at the first setting that fails. An empty `eoi` leaves the EOI setting as it was, since
// only writes depend on it, and the end-of-string settings are touched for reads alone.
ViStatus GpibLink::Configure(const IoSetup& io, std::optional<bool> eoi, bool forRead)
{
    if (const ViStatus s = Set(IbcTMO, TimeoutCode(io.timeout), m_timeoutCode); s != VI_SUCCESS)
        return s;
    if (eoi)
        if (const ViStatus s = Set(IbcEOT, *eoi ? 1 : 0, m_eot); s != VI_SUCCESS)
            return s;
    if (!forRead)
        return VI_SUCCESS;
    // The character is set before matching is switched on below, so a read never matches against
    // an earlier character. With matching off, the old character stays in the descriptor unused.
    if (io.termCharEnabled)
        if (const ViStatus s = Set(IbcEOSchar, io.termChar, m_eosChar); s != VI_SUCCESS)
            return s;
    return Set(IbcEOSrd, io.termCharEnabled ? 1 : 0, m_eosRead);
}

ViStatus GpibLink::Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written)
{
    written = 0;
    if (const ViStatus s = Configure(io, io.sendEnd, false); s != VI_SUCCESS)
        return s;
    const CallStatus status = m_library->Write(m_ud, data, count);
    // Set even when the call failed, so the caller learns how much of a partial write went out.
    // The clamp keeps a negative count from turning into a huge unsigned one.
    written = static_cast<ViUInt32>(std::clamp<long>(status.count, 0, count));
    return StatusOf(status);
}

// Returns VI_SUCCESS for END, VI_SUCCESS_TERM_CHAR for the termination character and
// VI_SUCCESS_MAX_CNT for a full buffer. `got` is valid for errors too.
ViStatus GpibLink::Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got)
{
    got = 0;
    if (const ViStatus s = Configure(io, std::nullopt, true); s != VI_SUCCESS)
        return s;
    // One call reads to EOI, the end-of-string character or the count; with
    // END suppressed, EOI alone does not end the read, so it goes on until
    // the count, the termination character or the time-out, which then
    // spans the whole read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(io.timeout);
    int empty = 0;
    // A count of 0 makes no bus call and ends as VI_SUCCESS_MAX_CNT.
    while (got < count) {
        const CallStatus status = m_library->Read(m_ud, data + got, count - got);
        // Limited to the room left, so `got` cannot pass `count` and the next pointer stays within
        // the buffer.
        const long n = std::clamp<long>(status.count, 0, count - got);
        // Added before the failure check, so bytes that arrived ahead of a time-out are still
        // reported.
        got += static_cast<ViUInt32>(n);
        if (status.Failed())
            return StatusOf(status);
        // Tested before END: a last byte that is the termination character and also carries EOI
        // gives VI_SUCCESS_TERM_CHAR. The `got > 0` test keeps the index valid after an empty
        // read.
        const bool termChar = io.termCharEnabled && got > 0 && data[got - 1] == io.termChar;
        if (termChar)
            return VI_SUCCESS_TERM_CHAR;
        if ((status.sta & kEnd) && !io.suppressEnd)
            return VI_SUCCESS;
        // Any byte resets the count. With three empty reads allowed, the fourth in a row gives
        // VI_ERROR_IO, which keeps an infinite time-out from looping forever.
        empty = n == 0 ? empty + 1 : 0;
        if (empty > kEmptyReadsAllowed)
            return VI_ERROR_IO;
        // VI_TMO_INFINITE needs its own test, because as a number of milliseconds it would put the
        // deadline only about 49 days ahead.
        if (io.timeout != VI_TMO_INFINITE && std::chrono::steady_clock::now() >= deadline)
            return VI_ERROR_TMO;
    }
    return VI_SUCCESS_MAX_CNT;
}

ViStatus GpibLink::ReadStatusByte(const IoSetup& io, ViUInt16& stb)
{
    if (const ViStatus s = Configure(io, std::nullopt, false); s != VI_SUCCESS)
        return s;
    char byte = 0;
    const CallStatus status = m_library->SerialPoll(m_ud, byte);
    if (status.Failed())
        return StatusOf(status);
    // Through unsigned char, so a status byte with the top bit set is not sign-extended: 0xC0
    // becomes 0x00C0, not 0xFFC0.
    stb = static_cast<unsigned char>(byte);
    return VI_SUCCESS;
}

ViStatus GpibLink::Clear(const IoSetup& io)
{
    if (const ViStatus s = Configure(io, std::nullopt, false); s != VI_SUCCESS)
        return s;
    return StatusOf(m_library->Clear(m_ud));
}

ViStatus GpibLink::Trigger(const IoSetup& io)
{
    if (const ViStatus s = Configure(io, std::nullopt, false); s != VI_SUCCESS)
        return s;
    return StatusOf(m_library->Trigger(m_ud));
}

// REN is a line of the whole board, so asserting or dropping it here affects every device on that
// board, while go-to-local addresses this descriptor's device.
ViStatus GpibLink::ControlRen(ViUInt16 mode, const IoSetup& io)
{
    if (const ViStatus s = Configure(io, std::nullopt, false); s != VI_SUCCESS)
        return s;
    const auto remote = [this](bool on) {
        const CallStatus status = m_library->RemoteEnable(m_name.board, on);
        // Remembered only on success; VI_ATTR_GPIB_REN_STATE reports this value.
        if (!status.Failed())
            m_ren = on ? VI_STATE_ASSERTED : VI_STATE_UNASSERTED;
        return StatusOf(status);
    };
    switch (mode) {
    case VI_GPIB_REN_DEASSERT:
        return remote(false);
    case VI_GPIB_REN_ASSERT:
    case VI_GPIB_REN_ASSERT_ADDRESS:  // the device goes remote when next addressed
        return remote(true);
    case VI_GPIB_REN_DEASSERT_GTL:
        // Go-to-local comes first, and if it fails REN is left as it was.
        if (const ViStatus s = StatusOf(m_library->GoToLocal(m_ud)); s != VI_SUCCESS)
            return s;
        return remote(false);
    case VI_GPIB_REN_ADDRESS_GTL:
        return StatusOf(m_library->GoToLocal(m_ud));
    case VI_GPIB_REN_ASSERT_LLO:
    case VI_GPIB_REN_ASSERT_ADDRESS_LLO:
        return VI_ERROR_NSUP_OPER;  // local lockout is a board-wide command linux-gpib's descriptors lack
    default:
        return VI_ERROR_INV_MODE;
    }
}

// Meant to be called while another thread waits in a transfer; without ibstop it does nothing.
void GpibLink::Abort()
{
    m_library->Stop(m_ud);
}

ViStatus GpibLink::GetAttribute(ViAttr attribute, void* out)
{
    switch (attribute) {
    case VI_ATTR_RSRC_NAME:
        return PutText(out, m_canonical);
    case VI_ATTR_INTF_TYPE:
        return Put<ViUInt16>(out, VI_INTF_GPIB);
    case VI_ATTR_INTF_NUM:
        return Put<ViUInt16>(out, m_name.board);
    case VI_ATTR_INTF_INST_NAME:
        return PutText(out, "GPIB" + std::to_string(m_name.board) + " (linux-gpib)");
    case VI_ATTR_GPIB_PRIMARY_ADDR:
        return Put<ViUInt16>(out, static_cast<ViUInt16>(m_name.address));
    case VI_ATTR_GPIB_SECONDARY_ADDR:
        // A negative secondary address means none and is reported as VI_NO_SEC_ADDR.
        return Put<ViUInt16>(out,
                             m_name.secondary < 0 ? ViUInt16{VI_NO_SEC_ADDR} : static_cast<ViUInt16>(m_name.secondary));
    case VI_ATTR_GPIB_REN_STATE:
        // The state this link last set, not one read from the bus: VI_STATE_UNKNOWN until
        // ControlRen succeeds, and blind to changes made by other sessions.
        return Put<ViInt16>(out, m_ren);
    case VI_ATTR_DMA_ALLOW_EN:
        return Put<ViBoolean>(out, m_dmaAllowed ? VI_TRUE : VI_FALSE);
    case VI_ATTR_GPIB_READDR_EN:
    case VI_ATTR_GPIB_UNADDR_EN: {
        int value = 0;
        // Asked of the descriptor rather than taken from the cache, which holds -1 until the
        // attribute is first set.
        const CallStatus status =
            m_library->Ask(m_ud, attribute == VI_ATTR_GPIB_READDR_EN ? IbcREADDR : IbcUnAddr, value);
        if (status.Failed())
            return StatusOf(status);
        return Put<ViBoolean>(out, value ? VI_TRUE : VI_FALSE);
    }
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

ViStatus GpibLink::SetAttribute(ViAttr attribute, ViAttrState value)
{
    switch (attribute) {
    case VI_ATTR_GPIB_READDR_EN:
    case VI_ATTR_GPIB_UNADDR_EN:
        if (value != VI_TRUE && value != VI_FALSE)
            return VI_ERROR_NSUP_ATTR_STATE;
        return attribute == VI_ATTR_GPIB_READDR_EN ? Set(IbcREADDR, value == VI_TRUE, m_readdr)
                                                   : Set(IbcUnAddr, value == VI_TRUE, m_unaddr);
    case VI_ATTR_DMA_ALLOW_EN:
        if (value != VI_TRUE && value != VI_FALSE)
            return VI_ERROR_NSUP_ATTR_STATE;
        // Only stored for GetAttribute to return; it does not change how transfers are made.
        m_dmaAllowed = value == VI_TRUE;
        return VI_SUCCESS;
    // Attributes that GetAttribute knows but that cannot be set get their own error, apart from
    // unknown ones.
    case VI_ATTR_RSRC_NAME:
    case VI_ATTR_INTF_TYPE:
    case VI_ATTR_INTF_NUM:
    case VI_ATTR_INTF_INST_NAME:
    case VI_ATTR_GPIB_PRIMARY_ADDR:
    case VI_ATTR_GPIB_SECONDARY_ADDR:
    case VI_ATTR_GPIB_REN_STATE:
        return VI_ERROR_ATTR_READONLY;
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

}  // namespace visasim::gpib
