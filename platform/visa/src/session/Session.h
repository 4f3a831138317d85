// One VISA session: a resource manager, an instrument or a find list.
// The session table hands out shared pointers, so a session being closed by
// one thread stays valid for a call already running in another.
#pragma once

#include "link/Link.h"
#include "sim/ResourceLock.h"
#include "visa/visa.h"

#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace visasim {

enum class SessionKind { ResourceManager, Instrument, FindList, Event };

// The one A16 window a session may map; peek and poke take addresses of
// [base, base + size), standing for offsets [offset, offset + size).
struct MappedWindow {
    ViBusAddress base = 0;
    ViBusAddress offset = 0;
    ViBusSize size = 0;
};

// One occurrence of an event, as its context reports it.
struct EventRecord {
    ViEventType type = 0;
    // I/O completion: the transfer's outcome
    ViStatus status = VI_SUCCESS;
    ViUInt32 jobId = 0;
    ViUInt64 returnCount = 0;
    ViBuf buffer = nullptr;
    const char* operation = "";
};

// One event type of a session: how it is delivered.
struct EventChannel {
    bool queueEnabled = false;
    bool handlersEnabled = false;
    bool handlersSuspended = false;
    std::deque<EventRecord> suspended;                 // held for the handlers while suspended
    std::vector<std::pair<ViHndlr, ViAddr>> handlers;  // last installed first
};

struct Session {
    Session(SessionKind k, ViSession i, ViSession o) : kind(k), id(i), owner(o) {}

    const SessionKind kind;
    const ViSession id;
    const ViSession owner;  // the resource manager of an instrument or find list

    std::mutex asyncJob;  // held by a running asynchronous transfer; taken before `io`
    std::mutex io;        // one message transfer at a time; taken before `mutex`
    std::mutex mutex;     // guards everything below
    ViAttrState userData = 0;
    bool closed = false;  // asynchronous jobs still queued for it end aborted

    // Instrument sessions
    std::shared_ptr<Link> link;           // the far end: simulated, VXI-11, socket
    std::shared_ptr<ResourceLock> locks;  // the resource's, shared by every session on it
    ViUInt32 timeout = 2000;
    ViUInt8 termChar = 0x0A;
    bool termCharEnabled = false;
    bool sendEnd = true;
    bool suppressEnd = false;
    ViUInt16 ioProtocol = VI_PROT_NORMAL;
    ViInt16 triggerId = VI_TRIG_SW;  // viAssertTrigger's line: software only
    bool fileAppend = false;         // viReadToFile appends instead of replacing
    std::optional<MappedWindow> window;
    std::optional<ViUInt32> wordSerialResponse;  // viVxiCommandQuery's, until read
    ViInt32 sourceIncrement = 1;                 // block moves: 1 from register to register, 0 one register (a FIFO)
    ViInt32 destinationIncrement = 1;

    // Events: one queue for every type, and per type the mechanisms
    // enabled and the handlers
    ViUInt32 maxQueueLength = 50;
    EventChannel serviceRequests;
    EventChannel completions;  // of asynchronous transfers
    EventChannel exceptions;   // failed calls, to handlers only
    std::deque<EventRecord> queue;
    bool queueOverflowed = false;
    std::condition_variable eventArrived;

    // Formatted I/O buffers (viSetBuf sizes)
    std::string formatWrite;
    std::string formatRead;
    std::size_t formatWriteSize = 4096;
    std::size_t formatReadSize = 4096;
    bool formatReadEnded = true;  // the read buffer holds the end of its response
    ViUInt16 writeBufferMode = VI_FLUSH_WHEN_FULL;
    ViUInt16 readBufferMode = VI_FLUSH_DISABLE;

    // Event contexts
    EventRecord event;

    // The channel of an event type; nullptr for a type no session has.
    EventChannel* Channel(ViEventType type)
    {
        if (type == VI_EVENT_SERVICE_REQ)
            return &serviceRequests;
        if (type == VI_EVENT_IO_COMPLETION)
            return &completions;
        if (type == VI_EVENT_EXCEPTION)
            return &exceptions;
        return nullptr;
    }

    // Find lists
    std::vector<std::string> found;
    std::size_t next = 0;
};

// The I/O settings the link is given for one transfer; `end`: the last
// byte written carries END. Caller holds the session's mutex.
inline IoSetup IoOf(const Session& s, bool end)
{
    return IoSetup{s.timeout, s.termCharEnabled, s.termChar, end, s.suppressEnd};
}

// Copies a text into a caller's buffer of VI_FIND_BUFLEN characters.
inline void CopyText(const std::string& text, ViChar* out)
{
    const std::size_t n = text.size() < VI_FIND_BUFLEN - 1 ? text.size() : VI_FIND_BUFLEN - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

}  // namespace visasim
