// What a VISA session of a LAN resource talks through: a VXI-11 link or a
// raw socket. Every operation waits at most the time-out it is given and
// returns a VISA status; a peer that has gone gives VI_ERROR_CONN_LOST.
#pragma once

#include "names/LanResourceName.h"
#include "visa/visa.h"

#include <functional>

namespace visasim::lan {

// The session's I/O attributes for one operation.
struct IoSetup {
    ViUInt32 timeout = 2000;
    bool termCharEnabled = false;
    ViUInt8 termChar = '\n';
    bool sendEnd = true;
    bool suppressEnd = false;
};

class LanLink {
public:
    virtual ~LanLink() = default;

    virtual ViStatus Write(const ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& written) = 0;
    virtual ViStatus Read(ViByte* data, ViUInt32 count, const IoSetup& io, ViUInt32& got) = 0;
    virtual ViStatus ReadStatusByte(const IoSetup& io, ViUInt16& stb) = 0;
    // Device clear; drops input the link holds.
    virtual ViStatus Clear(const IoSetup& io) = 0;
    virtual ViStatus Trigger(const IoSetup& io) = 0;
    // Remote (REN asserted and the device addressed) or local.
    virtual ViStatus Remote(bool remote, const IoSetup& io) = 0;
    // The device's own lock on its server, for exclusive VISA locks.
    virtual ViStatus LockDevice(ViUInt32 timeout) = 0;
    virtual ViStatus UnlockDevice() = 0;
    // `onRequest` runs on a thread of the link whenever the device requests
    // service; an empty function turns service requests off.
    virtual ViStatus SetServiceRequestHandler(std::function<void()> onRequest) = 0;
    // Drops input the link buffers (VI_READ_BUF and the like).
    virtual void DiscardInput() = 0;
    // Ends a call of this link that waits, from another thread (its session
    // is closing).
    virtual void Abort() = 0;

    // The attributes of the transport (VI_ATTR_TCPIP_*, VI_ATTR_IO_PROT);
    // VI_ERROR_NSUP_ATTR for any other.
    virtual ViStatus GetAttribute(ViAttr attribute, void* out) = 0;
    virtual ViStatus SetAttribute(ViAttr attribute, ViAttrState value) = 0;

    virtual const LanResourceName& Name() const = 0;

    // VI_ATTR_DMA_ALLOW_EN: kept and reported; a network link has no DMA.
    bool dmaAllowed = false;
};

}  // namespace visasim::lan
