// What the LAN links (VXI-11, raw socket) share on top of the session's
// far end: the identity attributes of a TCPIP resource, REN as remote and
// local, VI_ATTR_DMA_ALLOW_EN kept, and the shortest time-out a network
// can wait (1 ms). A peer that has gone gives VI_ERROR_CONN_LOST.
#pragma once

#include "link/Link.h"
#include "names/LanResourceName.h"
#include "visa/visa.h"

#include <string>

namespace visasim::lan {

using visasim::IoSetup;

class LanLink : public Link {
public:
    explicit LanLink(const LanResourceName& name) : m_canonical(name.Canonical()) {}

    const std::string& Name() const final { return m_canonical; }
    virtual const LanResourceName& Resource() const = 0;
    // Nothing on a network answers at once.
    ViUInt32 ShortestTimeout() const final { return 1; }
    ViStatus ControlRen(ViUInt16 mode, const IoSetup& io) final;
    ViStatus GetAttribute(ViAttr attribute, void* out) final;
    ViStatus SetAttribute(ViAttr attribute, ViAttrState value) final;

protected:
    // Remote (REN asserted and the device addressed) or local.
    virtual ViStatus Remote(bool remote, const IoSetup& io) = 0;
    // The attributes of the transport (VI_ATTR_TCPIP_*, VI_ATTR_IO_PROT);
    // VI_ERROR_NSUP_ATTR for any other.
    virtual ViStatus GetTransportAttribute(ViAttr attribute, void* out) = 0;
    virtual ViStatus SetTransportAttribute(ViAttr attribute, ViAttrState value) = 0;

private:
    const std::string m_canonical;
    bool m_dmaAllowed = false;  // VI_ATTR_DMA_ALLOW_EN: kept and reported; a network link has no DMA
};

}  // namespace visasim::lan
