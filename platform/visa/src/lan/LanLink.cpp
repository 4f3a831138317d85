/*
 * Answers for a LAN session what does not depend on its transport, and hands the rest to the
 * derived link. Attribute calls go through a switch of shared attributes first; what that leaves
 * goes to GetTransportAttribute or SetTransportAttribute, whose status is returned unchanged. The
 * two switches belong together: an identity attribute read in one has to be refused as read-only
 * in the other.
 */
#include "lan/LanLink.h"

#include "link/AttributeOut.h"

#include <algorithm>

namespace visasim::lan {

ViStatus LanLink::ControlRen(ViUInt16 mode, const IoSetup& io)
{
    // Asserting REN alone addresses no device, so it succeeds with nothing sent. The lockout modes
    // take the same Remote(true) as plain addressing, so a link cannot tell them apart.
    switch (mode) {
    case VI_GPIB_REN_ASSERT:
        return VI_SUCCESS;
    case VI_GPIB_REN_ASSERT_ADDRESS:
    case VI_GPIB_REN_ASSERT_LLO:
    case VI_GPIB_REN_ASSERT_ADDRESS_LLO:
        return Remote(true, io);
    case VI_GPIB_REN_DEASSERT:
    case VI_GPIB_REN_DEASSERT_GTL:
    case VI_GPIB_REN_ADDRESS_GTL:
        return Remote(false, io);
    default:
        return VI_ERROR_INV_MODE;
    }
}

ViStatus LanLink::GetAttribute(ViAttr attribute, void* out)
{
    const LanResourceName& name = Resource();
    // `out` carries no type, so the type given to Put has to be the one VISA defines for the
    // attribute, or the caller's variable is filled wrongly.
    switch (attribute) {
    case VI_ATTR_RSRC_CLASS:
        return PutText(out, name.socket ? "SOCKET" : "INSTR");
    case VI_ATTR_RSRC_NAME:
        return PutText(out, m_canonical);
    case VI_ATTR_INTF_TYPE:
        return Put<ViUInt16>(out, VI_INTF_TCPIP);
    case VI_ATTR_INTF_NUM:
        return Put<ViUInt16>(out, name.board);
    case VI_ATTR_INTF_INST_NAME:
        return PutText(out, "TCPIP" + std::to_string(name.board) + " (LAN)");
    case VI_ATTR_DMA_ALLOW_EN:
        return Put<ViBoolean>(out, m_dmaAllowed ? VI_TRUE : VI_FALSE);
    default:
        break;
    }
    if (!name.socket) {
        // An INSTR session is VXI-11 here, never HiSLIP: what a HiSLIP
        // session would set up reads as off.
        switch (attribute) {
        case VI_ATTR_TCPIP_IS_HISLIP:
        case VI_ATTR_TCPIP_HISLIP_OVERLAP_EN:
            return Put<ViBoolean>(out, VI_FALSE);
        case VI_ATTR_TCPIP_HISLIP_VERSION:
            return Put<ViUInt32>(out, 0);  // a ViVersion
        case VI_ATTR_TCPIP_HISLIP_MAX_MESSAGE_KB:
            return Put<ViUInt32>(out, 1024);  // the standard's default
        default:
            break;
        }
    }
    return GetTransportAttribute(attribute, out);
}

ViStatus LanLink::SetAttribute(ViAttr attribute, ViAttrState value)
{
    switch (attribute) {
    case VI_ATTR_DMA_ALLOW_EN:
        // The value 2, for example, is refused here, not taken as true, and the kept flag stays as
        // it was.
        if (value != VI_TRUE && value != VI_FALSE)
            return VI_ERROR_NSUP_ATTR_STATE;
        m_dmaAllowed = value == VI_TRUE;
        return VI_SUCCESS;
    case VI_ATTR_RSRC_CLASS:
    case VI_ATTR_RSRC_NAME:
    case VI_ATTR_INTF_TYPE:
    case VI_ATTR_INTF_NUM:
    case VI_ATTR_INTF_INST_NAME:
        return VI_ERROR_ATTR_READONLY;
    case VI_ATTR_TCPIP_IS_HISLIP:
    case VI_ATTR_TCPIP_HISLIP_VERSION:
    case VI_ATTR_TCPIP_HISLIP_OVERLAP_EN:
    case VI_ATTR_TCPIP_HISLIP_MAX_MESSAGE_KB:
        if (!Resource().socket)
            return VI_ERROR_ATTR_READONLY;  // no HiSLIP session to set up
        return SetTransportAttribute(attribute, value);
    default:
        return SetTransportAttribute(attribute, value);
    }
}

}  // namespace visasim::lan
