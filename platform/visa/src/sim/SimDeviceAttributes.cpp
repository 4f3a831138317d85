// The identity attributes of a simulated resource, from its bench entry.
#include "sim/SimDevice.h"

#include "link/AttributeOut.h"

namespace visasim {

// Three steps decide the answer: a fault set for the attribute, then the attributes served for all
// interface types, then either the GPIB set or the one for all other types. Whatever no step knows
// ends as VI_ERROR_NSUP_ATTR.
ViStatus SimDevice::GetAttribute(ViAttr attribute, void* out) const
{
    if (const auto fault = m_faults.AttributeFault(attribute))
        return *fault;
    const BenchResource& config = m_config;

    switch (attribute) {
    case VI_ATTR_RSRC_NAME:
        return PutText(out, m_name);
    case VI_ATTR_INTF_TYPE:
        return Put<ViUInt16>(out, config.name.intfType);
    case VI_ATTR_INTF_NUM:
        return Put<ViUInt16>(out, config.name.board);
    case VI_ATTR_INTF_INST_NAME:
        // Keeps what stands before the first "::", so "GPIB0::5::INSTR" gives "GPIB0 (simulated)".
        // Without a "::", find returns npos and substr keeps the whole name.
        return PutText(out, m_name.substr(0, m_name.find("::")) + " (simulated)");
    case VI_ATTR_CV_MACRO_EN:
        return Put<ViUInt32>(out, config.macroEn);
    default:
        break;
    }
    // Both ends of the inner switch return, so a GPIB resource never answers the attributes
    // further down.
    if (config.name.intfType == VI_INTF_GPIB) {
        switch (attribute) {
        case VI_ATTR_GPIB_PRIMARY_ADDR:
            return Put<ViUInt16>(out, static_cast<ViUInt16>(config.name.address));
        // Any negative secondary means there is none; 0 is a real secondary address.
        case VI_ATTR_GPIB_SECONDARY_ADDR:
            return Put<ViUInt16>(out, config.name.secondary < 0 ? ViUInt16{VI_NO_SEC_ADDR}
                                                                : static_cast<ViUInt16>(config.name.secondary));
        default:
            return VI_ERROR_NSUP_ATTR;
        }
    }
    switch (attribute) {
    case VI_ATTR_MANF_ID:
        return Put<ViUInt16>(out, config.manfId);
    case VI_ATTR_MODEL_CODE:
        return Put<ViUInt16>(out, config.modelCode);
    case VI_ATTR_VXI_LA:
        return Put<ViInt16>(out, static_cast<ViInt16>(config.la));
    case VI_ATTR_MAINFRAME_LA:
        return Put<ViInt16>(out, 0);
    case VI_ATTR_MEM_SPACE:
        return Put<ViUInt16>(out, VI_A16_SPACE);
    case VI_ATTR_SLOT:
        // A negative slot means no slot is known, while slot 0 is reported.
        if (config.slot < 0)
            return VI_ERROR_NSUP_ATTR;
        return Put<ViInt16>(out, static_cast<ViInt16>(config.slot));
    default:
        return VI_ERROR_NSUP_ATTR;
    }
}

}  // namespace visasim
