/*
 * Maps attribute ids and event types to their names through constant tables that need no set-up
 * and hold no changing state. An attribute's row also carries the kind of its value, from which
 * the clause compiler derives width and signedness, and its name is the spelling that a search
 * clause must use. Both lookups return pointers to static data, so callers may keep them and must
 * not free them, and both answer null for an unknown value.
 */
#include "names/AttributeText.h"

#include "visa/visa.h"

namespace visasim {

// The header's attributes, each with its name as the header spells it and
// the type it gives it (ViString and ViChar[] are text, ViBuf a pointer, a
// ViVersion or ViJobId 32 bits).
const AttributeInfo* FindAttribute(ViAttr id)
{
    using enum AttributeKind;
    // The kind has to agree with the type visa.h gives the attribute, since readers of the value
    // rely on it: VI_ATTR_VXI_LA is I16, so a search asks for it as a signed number of 2 bytes,
    // while VI_ATTR_MANF_ID is U16 and is asked for as unsigned. An attribute named in
    // AttributeClause's kSearchable must keep its row here.
    static constexpr AttributeInfo kAttributes[] = {
        {VI_ATTR_RSRC_CLASS, "VI_ATTR_RSRC_CLASS", Text},
        {VI_ATTR_RSRC_NAME, "VI_ATTR_RSRC_NAME", Text},
        {VI_ATTR_RSRC_IMPL_VERSION, "VI_ATTR_RSRC_IMPL_VERSION", U32},
        {VI_ATTR_RSRC_LOCK_STATE, "VI_ATTR_RSRC_LOCK_STATE", U32},
        {VI_ATTR_MAX_QUEUE_LENGTH, "VI_ATTR_MAX_QUEUE_LENGTH", U32},
        {VI_ATTR_RD_BUF_OPER_MODE, "VI_ATTR_RD_BUF_OPER_MODE", U16},
        {VI_ATTR_RD_BUF_SIZE, "VI_ATTR_RD_BUF_SIZE", U32},
        {VI_ATTR_WR_BUF_OPER_MODE, "VI_ATTR_WR_BUF_OPER_MODE", U16},
        {VI_ATTR_WR_BUF_SIZE, "VI_ATTR_WR_BUF_SIZE", U32},
        {VI_ATTR_SRC_INCREMENT, "VI_ATTR_SRC_INCREMENT", I32},
        {VI_ATTR_DEST_INCREMENT, "VI_ATTR_DEST_INCREMENT", I32},
        {VI_ATTR_EVENT_TYPE, "VI_ATTR_EVENT_TYPE", EventType},
        {VI_ATTR_STATUS, "VI_ATTR_STATUS", Status},
        {VI_ATTR_JOB_ID, "VI_ATTR_JOB_ID", U32},
        {VI_ATTR_RET_COUNT_32, "VI_ATTR_RET_COUNT_32", U32},
        {VI_ATTR_RET_COUNT_64, "VI_ATTR_RET_COUNT_64", U64},
        {VI_ATTR_BUFFER, "VI_ATTR_BUFFER", Pointer},
        {VI_ATTR_OPER_NAME, "VI_ATTR_OPER_NAME", Text},
        {VI_ATTR_GPIB_REN_STATE, "VI_ATTR_GPIB_REN_STATE", I16},
        {VI_ATTR_GPIB_READDR_EN, "VI_ATTR_GPIB_READDR_EN", Boolean},
        {VI_ATTR_GPIB_UNADDR_EN, "VI_ATTR_GPIB_UNADDR_EN", Boolean},
        {VI_ATTR_FILE_APPEND_EN, "VI_ATTR_FILE_APPEND_EN", Boolean},
        {VI_ATTR_USER_DATA_32, "VI_ATTR_USER_DATA_32", U32},
        {VI_ATTR_USER_DATA_64, "VI_ATTR_USER_DATA_64", U64},
        {VI_ATTR_SEND_END_EN, "VI_ATTR_SEND_END_EN", Boolean},
        {VI_ATTR_TERMCHAR, "VI_ATTR_TERMCHAR", U8},
        {VI_ATTR_TMO_VALUE, "VI_ATTR_TMO_VALUE", U32},
        {VI_ATTR_IO_PROT, "VI_ATTR_IO_PROT", U16},
        {VI_ATTR_DMA_ALLOW_EN, "VI_ATTR_DMA_ALLOW_EN", Boolean},
        {VI_ATTR_SUPPRESS_END_EN, "VI_ATTR_SUPPRESS_END_EN", Boolean},
        {VI_ATTR_TERMCHAR_EN, "VI_ATTR_TERMCHAR_EN", Boolean},
        {VI_ATTR_MAINFRAME_LA, "VI_ATTR_MAINFRAME_LA", I16},
        {VI_ATTR_MANF_NAME, "VI_ATTR_MANF_NAME", Text},
        {VI_ATTR_MODEL_NAME, "VI_ATTR_MODEL_NAME", Text},
        {VI_ATTR_VXI_LA, "VI_ATTR_VXI_LA", I16},
        {VI_ATTR_MANF_ID, "VI_ATTR_MANF_ID", U16},
        {VI_ATTR_MEM_SPACE, "VI_ATTR_MEM_SPACE", U16},
        {VI_ATTR_MODEL_CODE, "VI_ATTR_MODEL_CODE", U16},
        {VI_ATTR_SLOT, "VI_ATTR_SLOT", I16},
        {VI_ATTR_INTF_INST_NAME, "VI_ATTR_INTF_INST_NAME", Text},
        {VI_ATTR_RSRC_SPEC_VERSION, "VI_ATTR_RSRC_SPEC_VERSION", U32},
        {VI_ATTR_INTF_TYPE, "VI_ATTR_INTF_TYPE", U16},
        {VI_ATTR_GPIB_PRIMARY_ADDR, "VI_ATTR_GPIB_PRIMARY_ADDR", U16},
        {VI_ATTR_GPIB_SECONDARY_ADDR, "VI_ATTR_GPIB_SECONDARY_ADDR", U16},
        {VI_ATTR_RSRC_MANF_NAME, "VI_ATTR_RSRC_MANF_NAME", Text},
        {VI_ATTR_RSRC_MANF_ID, "VI_ATTR_RSRC_MANF_ID", U16},
        {VI_ATTR_INTF_NUM, "VI_ATTR_INTF_NUM", U16},
        {VI_ATTR_TRIG_ID, "VI_ATTR_TRIG_ID", I16},
        {VI_ATTR_TCPIP_ADDR, "VI_ATTR_TCPIP_ADDR", Text},
        {VI_ATTR_TCPIP_HOSTNAME, "VI_ATTR_TCPIP_HOSTNAME", Text},
        {VI_ATTR_TCPIP_PORT, "VI_ATTR_TCPIP_PORT", U16},
        {VI_ATTR_TCPIP_DEVICE_NAME, "VI_ATTR_TCPIP_DEVICE_NAME", Text},
        {VI_ATTR_TCPIP_HISLIP_OVERLAP_EN, "VI_ATTR_TCPIP_HISLIP_OVERLAP_EN", Boolean},
        {VI_ATTR_TCPIP_HISLIP_VERSION, "VI_ATTR_TCPIP_HISLIP_VERSION", U32},
        {VI_ATTR_TCPIP_HISLIP_MAX_MESSAGE_KB, "VI_ATTR_TCPIP_HISLIP_MAX_MESSAGE_KB", U32},
        {VI_ATTR_TCPIP_IS_HISLIP, "VI_ATTR_TCPIP_IS_HISLIP", Boolean},
        {VI_ATTR_TCPIP_NODELAY, "VI_ATTR_TCPIP_NODELAY", Boolean},
        {VI_ATTR_TCPIP_KEEPALIVE, "VI_ATTR_TCPIP_KEEPALIVE", Boolean},
        {VI_ATTR_CV_MACRO_EN, "VI_ATTR_CV_MACRO_EN", U32},
        {VI_ATTR_CV_OPEN_SESSIONS, "VI_ATTR_CV_OPEN_SESSIONS", U32},
    };
    // A linear scan, so the order of the rows does not matter as long as ids are unique. If two
    // rows shared an id, the first would win and the name in the second could never be returned.
    for (const AttributeInfo& a : kAttributes)
        if (a.id == id)
            return &a;
    // Callers that pass an id from outside must test for this null before they read the name or
    // kind.
    return nullptr;
}

// Works on the type value alone. VI_ALL_ENABLED_EVENTS is included although it is no single event:
// VISA calls accept it in place of an event type to mean all enabled ones.
const char* EventName(ViEventType type)
{
    switch (type) {
    case VI_EVENT_IO_COMPLETION:
        return "VI_EVENT_IO_COMPLETION";
    case VI_EVENT_EXCEPTION:
        return "VI_EVENT_EXCEPTION";
    case VI_EVENT_SERVICE_REQ:
        return "VI_EVENT_SERVICE_REQ";
    case VI_ALL_ENABLED_EVENTS:
        return "VI_ALL_ENABLED_EVENTS";
    default:
        // There is no fallback text, so a caller that prints the name has to handle null itself,
        // for instance by showing the number.
        return nullptr;
    }
}

}  // namespace visasim
