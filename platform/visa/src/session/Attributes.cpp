#include "session/Attributes.h"

#include "session/Library.h"

#include <algorithm>
#include <cstring>

namespace visasim {
namespace {

constexpr const char* kManufacturer = "cvs7316 simulated bench";
constexpr ViUInt16 kManufacturerId = 0xFFF;
constexpr ViUInt32 kImplVersion = 0x00100000;  // 1.0
constexpr ViUInt32 kSpecVersion = 0x00500800;  // 5.8

template <typename T>
ViStatus Put(void* out, T value)
{
    std::memcpy(out, &value, sizeof value);
    return VI_SUCCESS;
}

ViStatus PutText(void* out, const std::string& text)
{
    CopyText(text, static_cast<ViChar*>(out));
    return VI_SUCCESS;
}

// An event context: its type, and what a completed transfer reports.
ViStatus GetEvent(const EventRecord& e, ViAttr attribute, void* out)
{
    if (attribute == VI_ATTR_EVENT_TYPE)
        return Put<ViEventType>(out, e.type);
    if (e.type == VI_EVENT_EXCEPTION) {
        if (attribute == VI_ATTR_STATUS)
            return Put<ViStatus>(out, e.status);
        if (attribute == VI_ATTR_OPER_NAME)
            return PutText(out, e.operation);
        return VI_ERROR_NSUP_ATTR;
    }
    if (e.type != VI_EVENT_IO_COMPLETION)
        return VI_ERROR_NSUP_ATTR;
    switch (attribute) {
    case VI_ATTR_STATUS:
        return Put<ViStatus>(out, e.status);
    case VI_ATTR_JOB_ID:
        return Put<ViUInt32>(out, e.jobId);
    case VI_ATTR_RET_COUNT_32:
        return Put<ViUInt32>(out, static_cast<ViUInt32>(e.returnCount));
    case VI_ATTR_RET_COUNT_64:
        return Put<ViUInt64>(out, e.returnCount);
    case VI_ATTR_BUFFER:
        return Put<ViBuf>(out, e.buffer);
    case VI_ATTR_OPER_NAME:
        return PutText(out, e.operation);
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

// Attributes every session answers: the library's own identity.
ViStatus GetCommon(Session& s, ViAttr attribute, void* out)
{
    switch (attribute) {
    case VI_ATTR_RSRC_MANF_NAME:
        return PutText(out, kManufacturer);
    case VI_ATTR_RSRC_MANF_ID:
        return Put<ViUInt16>(out, kManufacturerId);
    case VI_ATTR_RSRC_IMPL_VERSION:
        return Put<ViUInt32>(out, kImplVersion);
    case VI_ATTR_RSRC_SPEC_VERSION:
        return Put<ViUInt32>(out, kSpecVersion);
    case VI_ATTR_RSRC_LOCK_STATE:
        return Put<ViUInt32>(out, VI_NO_LOCK);
    case VI_ATTR_USER_DATA_32:
        return Put<ViUInt32>(out, static_cast<ViUInt32>(s.userData));
    case VI_ATTR_USER_DATA_64:
        return Put<ViUInt64>(out, static_cast<ViUInt64>(s.userData));
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

ViStatus GetInstrument(Session& s, ViAttr attribute, void* out)
{
    if (attribute == VI_ATTR_RSRC_LOCK_STATE)
        return Put<ViUInt32>(out, LocksOf(s).State());
    Link& link = *s.link;
    // The far end's identity and transport first: a LAN link names its own
    // class and protocol.
    if (const ViStatus status = link.GetAttribute(attribute, out); status != VI_ERROR_NSUP_ATTR)
        return status;
    switch (attribute) {
    case VI_ATTR_RSRC_CLASS:
        return PutText(out, "INSTR");
    case VI_ATTR_TMO_VALUE:
        return Put<ViUInt32>(out, s.timeout);
    case VI_ATTR_MAX_QUEUE_LENGTH:
        return Put<ViUInt32>(out, s.maxQueueLength);
    default:
        break;
    }
    if (link.IsMessageBased()) {
        switch (attribute) {
        case VI_ATTR_TERMCHAR:
            return Put<ViUInt8>(out, s.termChar);
        case VI_ATTR_TERMCHAR_EN:
            return Put<ViBoolean>(out, s.termCharEnabled);
        case VI_ATTR_SEND_END_EN:
            return Put<ViBoolean>(out, s.sendEnd);
        case VI_ATTR_SUPPRESS_END_EN:
            return Put<ViBoolean>(out, s.suppressEnd);
        case VI_ATTR_IO_PROT:
            return Put<ViUInt16>(out, s.ioProtocol);
        case VI_ATTR_FILE_APPEND_EN:
            return Put<ViBoolean>(out, s.fileAppend);
        case VI_ATTR_TRIG_ID:
            return Put<ViInt16>(out, s.triggerId);
        case VI_ATTR_WR_BUF_OPER_MODE:
            return Put<ViUInt16>(out, s.writeBufferMode);
        case VI_ATTR_RD_BUF_OPER_MODE:
            return Put<ViUInt16>(out, s.readBufferMode);
        case VI_ATTR_WR_BUF_SIZE:
            return Put<ViUInt32>(out, static_cast<ViUInt32>(s.formatWriteSize));
        case VI_ATTR_RD_BUF_SIZE:
            return Put<ViUInt32>(out, static_cast<ViUInt32>(s.formatReadSize));
        default:
            break;
        }
    }
    if (link.HasRegisters()) {
        if (attribute == VI_ATTR_SRC_INCREMENT)
            return Put<ViInt32>(out, s.sourceIncrement);
        if (attribute == VI_ATTR_DEST_INCREMENT)
            return Put<ViInt32>(out, s.destinationIncrement);
    }
    return GetCommon(s, attribute, out);
}

// Normal transfers everywhere; HS488 on GPIB, fast data channel on VXI
// and GPIB-VXI, 488.2 strings on a LAN instrument.
bool ProtocolAllowed(const std::string& name, ViAttrState value)
{
    if (value == VI_PROT_NORMAL)
        return true;
    if (name.rfind("GPIB-VXI", 0) == 0 || name.rfind("VXI", 0) == 0)
        return value == VI_PROT_FDC;
    if (name.rfind("GPIB", 0) == 0)
        return value == VI_PROT_HS488;
    if (name.rfind("TCPIP", 0) == 0)
        return value == VI_PROT_4882_STRS;
    return false;
}

// Events kept per session at most.
constexpr ViAttrState kMaxQueueLength = 1000;

ViStatus SetBoolean(bool& target, ViAttrState value)
{
    if (value != VI_TRUE && value != VI_FALSE)
        return VI_ERROR_NSUP_ATTR_STATE;
    target = value == VI_TRUE;
    return VI_SUCCESS;
}

bool IsReadOnly(ViAttr attribute)
{
    switch (attribute) {
    case VI_ATTR_RSRC_CLASS:
    case VI_ATTR_RSRC_NAME:
    case VI_ATTR_RSRC_IMPL_VERSION:
    case VI_ATTR_RSRC_LOCK_STATE:
    case VI_ATTR_RSRC_SPEC_VERSION:
    case VI_ATTR_RSRC_MANF_NAME:
    case VI_ATTR_RSRC_MANF_ID:
    case VI_ATTR_INTF_TYPE:
    case VI_ATTR_INTF_NUM:
    case VI_ATTR_INTF_INST_NAME:
    case VI_ATTR_MAX_QUEUE_LENGTH:
    case VI_ATTR_CV_MACRO_EN:
    case VI_ATTR_CV_OPEN_SESSIONS:
    case VI_ATTR_GPIB_PRIMARY_ADDR:
    case VI_ATTR_GPIB_SECONDARY_ADDR:
    case VI_ATTR_MANF_ID:
    case VI_ATTR_MODEL_CODE:
    case VI_ATTR_VXI_LA:
    case VI_ATTR_MAINFRAME_LA:
    case VI_ATTR_MEM_SPACE:
    case VI_ATTR_SLOT:
    case VI_ATTR_RD_BUF_SIZE:  // viSetBuf sets them
    case VI_ATTR_WR_BUF_SIZE:
        return true;
    default:
        return false;
    }
}

}  // namespace

ViStatus GetAttribute(Session& s, ViAttr attribute, void* out)
{
    if (!out)
        return VI_ERROR_USER_BUF;
    std::lock_guard lock(s.mutex);
    switch (s.kind) {
    case SessionKind::Instrument:
        return GetInstrument(s, attribute, out);
    case SessionKind::ResourceManager:
        if (attribute == VI_ATTR_CV_OPEN_SESSIONS)
            return Put<ViUInt32>(out, static_cast<ViUInt32>(Library::Instance().Sessions().Count()));
        return GetCommon(s, attribute, out);
    case SessionKind::FindList:
        return GetCommon(s, attribute, out);
    case SessionKind::Event:
        return GetEvent(s.event, attribute, out);
    }
    return VI_ERROR_NSUP_ATTR;
}

ViStatus SetAttribute(Session& s, ViAttr attribute, ViAttrState value)
{
    std::lock_guard lock(s.mutex);
    if (attribute == VI_ATTR_USER_DATA_32 || attribute == VI_ATTR_USER_DATA_64) {
        s.userData = value;
        return VI_SUCCESS;
    }
    if (s.kind == SessionKind::Instrument) {
        Link& link = *s.link;
        if (const ViStatus status = link.SetAttribute(attribute, value); status != VI_ERROR_NSUP_ATTR)
            return status;
        const bool message = link.IsMessageBased();
        switch (attribute) {
        case VI_ATTR_TMO_VALUE:
            s.timeout = value == VI_TMO_IMMEDIATE ? link.ShortestTimeout() : static_cast<ViUInt32>(value);
            return VI_SUCCESS;
        case VI_ATTR_TERMCHAR:
            if (!message)
                break;
            if (value > 0xFF)
                return VI_ERROR_NSUP_ATTR_STATE;
            s.termChar = static_cast<ViUInt8>(value);
            return VI_SUCCESS;
        case VI_ATTR_TERMCHAR_EN:
            if (!message)
                break;
            return SetBoolean(s.termCharEnabled, value);
        case VI_ATTR_SEND_END_EN:
            if (!message)
                break;
            return SetBoolean(s.sendEnd, value);
        case VI_ATTR_SUPPRESS_END_EN:
            if (!message)
                break;
            return SetBoolean(s.suppressEnd, value);
        case VI_ATTR_IO_PROT:
            if (!message)
                break;
            if (!ProtocolAllowed(link.Name(), value))
                return VI_ERROR_NSUP_ATTR_STATE;
            s.ioProtocol = static_cast<ViUInt16>(value);
            return VI_SUCCESS;
        case VI_ATTR_FILE_APPEND_EN:
            if (!message)
                break;
            return SetBoolean(s.fileAppend, value);
        case VI_ATTR_TRIG_ID:
            if (!message)
                break;
            // No trigger lines here: a software trigger (viAssertTrigger) only.
            return static_cast<ViInt16>(value) == VI_TRIG_SW ? VI_SUCCESS : VI_ERROR_NSUP_ATTR_STATE;
        case VI_ATTR_SRC_INCREMENT:
        case VI_ATTR_DEST_INCREMENT:
            if (!link.HasRegisters())
                break;
            if (value != 0 && value != 1)
                return VI_ERROR_NSUP_ATTR_STATE;
            (attribute == VI_ATTR_SRC_INCREMENT ? s.sourceIncrement : s.destinationIncrement) =
                static_cast<ViInt32>(value);
            return VI_SUCCESS;
        case VI_ATTR_WR_BUF_OPER_MODE:
            if (!message)
                break;
            if (value != VI_FLUSH_ON_ACCESS && value != VI_FLUSH_WHEN_FULL)
                return VI_ERROR_NSUP_ATTR_STATE;
            s.writeBufferMode = static_cast<ViUInt16>(value);
            return VI_SUCCESS;
        case VI_ATTR_RD_BUF_OPER_MODE:
            if (!message)
                break;
            if (value != VI_FLUSH_ON_ACCESS && value != VI_FLUSH_DISABLE)
                return VI_ERROR_NSUP_ATTR_STATE;
            s.readBufferMode = static_cast<ViUInt16>(value);
            return VI_SUCCESS;
        case VI_ATTR_MAX_QUEUE_LENGTH:
            if (value == 0 || value > kMaxQueueLength)
                return VI_ERROR_NSUP_ATTR_STATE;
            s.maxQueueLength = static_cast<ViUInt32>(value);
            return VI_SUCCESS;
        default:
            break;
        }
    }
    // An attribute the session answers but cannot change is read-only;
    // anything else it does not support at all.
    char probe[VI_FIND_BUFLEN];
    const ViStatus readable = s.kind == SessionKind::Instrument ? GetInstrument(s, attribute, probe)
                              : attribute == VI_ATTR_CV_OPEN_SESSIONS && s.kind == SessionKind::ResourceManager
                                  ? VI_SUCCESS
                                  : GetCommon(s, attribute, probe);
    if (readable == VI_SUCCESS && IsReadOnly(attribute))
        return VI_ERROR_ATTR_READONLY;
    return VI_ERROR_NSUP_ATTR;
}

}  // namespace visasim
