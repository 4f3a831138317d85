// The far end of an instrument session: what the session layer talks
// through, whatever carries it (the simulated instrument in-process, a
// VXI-11 link, a raw socket). Every operation waits at most the time-out it
// is given and returns a VISA status; what a far end cannot do it answers
// with VI_ERROR_NSUP_OPER through the defaults below, so the session layer
// never asks which kind of far end it has.
#pragma once

#include "visa/visa.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace visasim {

// The session's I/O attributes for one operation.
struct IoSetup {
    ViUInt32 timeout = 2000;
    bool termCharEnabled = false;
    ViUInt8 termChar = '\n';
    bool sendEnd = true;  // the last byte written carries END
    bool suppressEnd = false;
};

class Link {
public:
    virtual ~Link() = default;

    // The canonical resource name, as searches report it.
    virtual const std::string& Name() const = 0;
    virtual bool IsMessageBased() const { return true; }
    virtual bool HasRegisters() const { return false; }
    // The shortest time-out the far end can honour: VI_TMO_IMMEDIATE
    // becomes this.
    virtual ViUInt32 ShortestTimeout() const { return VI_TMO_IMMEDIATE; }

    // Message-based I/O. `written` and `got` count the bytes moved in
    // every case. Read ends at END (unless suppressed), at the termination
    // character when enabled (VI_SUCCESS_TERM_CHAR), at `count`
    // (VI_SUCCESS_MAX_CNT: the rest is for the next read) or at the
    // time-out.
    virtual ViStatus Write(const ViByte* /*data*/, ViUInt32 /*count*/, const IoSetup& /*io*/, ViUInt32& written)
    {
        written = 0;
        return VI_ERROR_NSUP_OPER;
    }
    virtual ViStatus Read(ViByte* /*data*/, ViUInt32 /*count*/, const IoSetup& /*io*/, ViUInt32& got)
    {
        got = 0;
        return VI_ERROR_NSUP_OPER;
    }
    // Sends what was written without END so far as one message, with END.
    virtual ViStatus FlushOutput(const IoSetup& /*io*/) { return VI_SUCCESS; }
    // Drops what was written without END and not sent yet.
    virtual void DiscardOutput() {}
    // Drops reply bytes not read yet (VI_READ_BUF and the like).
    virtual void DiscardInput() {}
    virtual ViStatus ReadStatusByte(const IoSetup& /*io*/, ViUInt16& /*stb*/) { return VI_ERROR_NSUP_OPER; }
    // Device clear; drops what the far end holds of unfinished messages.
    virtual ViStatus Clear(const IoSetup& /*io*/) { return VI_ERROR_NSUP_OPER; }
    virtual ViStatus Trigger(const IoSetup& /*io*/) { return VI_ERROR_NSUP_OPER; }
    // viGpibControlREN's modes.
    virtual ViStatus ControlRen(ViUInt16 /*mode*/, const IoSetup& /*io*/) { return VI_ERROR_NSUP_OPER; }

    // The far end's own lock, for exclusive VISA locks: keeps clients of
    // other processes and hosts out. Nothing to do where the session layer's
    // locks are the only ones.
    virtual ViStatus LockDevice(ViUInt32 /*timeout*/) { return VI_SUCCESS; }
    virtual ViStatus UnlockDevice() { return VI_SUCCESS; }
    // `onRequest` runs whenever the device requests service for this
    // session; an empty function turns service requests off.
    virtual ViStatus SetServiceRequestHandler(std::function<void()> /*onRequest*/) { return VI_ERROR_NSUP_OPER; }
    // Ends a call of this link that waits, from another thread (its session
    // is closing).
    virtual void Abort() {}

    // Register-based I/O at an offset of the device's A16 page; width 1, 2
    // or 4.
    virtual ViStatus ReadRegister(std::uint32_t /*offset*/, int /*width*/, std::uint32_t& /*value*/)
    {
        return VI_ERROR_NSUP_OPER;
    }
    virtual ViStatus WriteRegister(std::uint32_t /*offset*/, int /*width*/, std::uint32_t /*value*/)
    {
        return VI_ERROR_NSUP_OPER;
    }
    // Whether the vendor macro entry point runs here: nothing when it does,
    // else the status it fails with (an injected fault of the bench).
    virtual std::optional<ViStatus> MacroFault() const { return VI_ERROR_NSUP_OPER; }

    // The attributes the far end answers itself: the resource's identity
    // and its transport's; VI_ERROR_NSUP_ATTR for any other (the session
    // layer answers those).
    virtual ViStatus GetAttribute(ViAttr /*attribute*/, void* /*out*/) { return VI_ERROR_NSUP_ATTR; }
    virtual ViStatus SetAttribute(ViAttr /*attribute*/, ViAttrState /*value*/) { return VI_ERROR_NSUP_ATTR; }
};

}  // namespace visasim
