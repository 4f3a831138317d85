// What an instrument session talks to: one resource, simulated on the bench
// or reached through a transport. Everything a session adds on top (locks'
// rules, time-outs, END and termination, formatted and buffered I/O, event
// queues and handlers) lives in the session layer and is the same for every
// device; a device only carries messages, registers and its own identity.
#pragma once

#include "visa/visa.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace visasim {

class Device {
public:
    virtual ~Device() = default;

    // The canonical resource name, as searches report it.
    virtual const std::string& Name() const = 0;
    virtual bool IsMessageBased() const = 0;
    virtual bool HasRegisters() const = 0;
    // VI_SUCCESS, or the status a viOpen of the resource fails with.
    virtual ViStatus Open() = 0;
    // The resource's identity attributes (interface, addresses, ids,
    // vendor attributes), with their standard widths; VI_ERROR_NSUP_ATTR
    // for any other.
    virtual ViStatus GetAttribute(ViAttr attribute, void* value) const = 0;

    // Message-based I/O. Write takes one complete message (its last byte
    // sent with END) and gives the bytes of the replies it asks for at once.
    struct WriteResult {
        bool timedOut = false;  // the message was not taken
        std::string reply;      // possibly none
        // Where each response of `reply` ends (END comes with its last
        // byte); empty: one response, the whole reply.
        std::vector<std::size_t> replyEnds = {};
    };
    virtual WriteResult Write(std::string_view message) = 0;
    // Counts a read; true when this is a read the device lets time out.
    virtual bool ReadTimesOut() = 0;
    // A reply that comes later than its write: waits until `deadline`.
    virtual std::optional<std::string> AwaitLateReply(std::chrono::steady_clock::time_point /*deadline*/)
    {
        return std::nullopt;
    }
    // The status byte; a serial poll (as opposed to *STB?) also clears the
    // request for service (bit 6, RQS).
    virtual std::uint8_t StatusByte(bool serialPoll) = 0;
    // Device clear (viClear): drops unfinished input and pending output.
    virtual void Clear() = 0;
    // Group execute trigger (viAssertTrigger), as *TRG.
    virtual void Trigger() = 0;
    // REN and local/remote state (viGpibControlREN); VI_SUCCESS or why not.
    virtual ViStatus ControlRen(ViUInt16 mode) = 0;
    // Called when the device asserts SRQ (possibly on the caller's thread
    // inside Write, or on a thread of the device); empty to stop.
    virtual void SetServiceRequestHandler(std::function<void()> handler) = 0;

    // Register-based I/O at an offset of the device's A16 page; width 1, 2
    // or 4. Return VISA statuses.
    virtual ViStatus ReadRegister(std::uint32_t offset, int width, std::uint32_t& value) = 0;
    virtual ViStatus WriteRegister(std::uint32_t offset, int width, std::uint32_t value) = 0;

    // The vendor macro entry point's bench fault, if any.
    virtual std::optional<ViStatus> MacroFault() const { return std::nullopt; }
};

}  // namespace visasim
