// Events: service requests and the completions of asynchronous transfers,
// queued for viWaitOnEvent or handed to the handlers viInstallHandler
// installs.
#include "api/ApiSupport.h"
#include "api/Trace.h"
#include "session/Events.h"

#include <algorithm>
#include <chrono>

using namespace visasim;

namespace {

constexpr ViUInt16 kMechanisms = VI_QUEUE | VI_HNDLR | VI_SUSPEND_HNDLR;
constexpr ViEventType kTypes[] = {VI_EVENT_SERVICE_REQ, VI_EVENT_IO_COMPLETION, VI_EVENT_EXCEPTION};

bool ValidMechanisms(ViUInt16 mechanism)
{
    return mechanism == VI_ALL_MECH || (mechanism != 0 && !(mechanism & ~kMechanisms));
}

// The event types a call names: one, or every type with VI_ALL_ENABLED_EVENTS.
std::vector<ViEventType> TypesOf(ViEventType type, bool allEnabledToo)
{
    if (allEnabledToo && type == VI_ALL_ENABLED_EVENTS)
        return {std::begin(kTypes), std::end(kTypes)};
    if (std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes))
        return {type};
    return {};
}

// The session's link requests service for it.
ViStatus ListenToLink(const std::shared_ptr<Session>& s)
{
    const std::weak_ptr<Session> weak = s;
    return s->link->SetServiceRequestHandler([weak] {
        if (const auto session = weak.lock())
            DeliverServiceRequestTo(session);
    });
}

}  // namespace

extern "C" {

static ViStatus viEnableEventCall(ViSession vi, ViEventType eventType, ViUInt16 mechanism, ViEventFilter /*context*/)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    const auto types = TypesOf(eventType, false);
    if (types.empty())
        return VI_ERROR_INV_EVENT;
    if (mechanism == 0 || (mechanism & ~kMechanisms) || ((mechanism & VI_HNDLR) && (mechanism & VI_SUSPEND_HNDLR)))
        return VI_ERROR_INV_MECH;
    if (eventType == VI_EVENT_EXCEPTION && (mechanism & VI_QUEUE))
        return VI_ERROR_INV_MECH;  // exceptions reach handlers only
    std::deque<EventRecord> release;
    {
        std::lock_guard lock(s->mutex);
        EventChannel& c = *s->Channel(eventType);
        if ((mechanism & (VI_HNDLR | VI_SUSPEND_HNDLR)) && c.handlers.empty())
            return VI_ERROR_HNDLR_NINSTALLED;
        const bool already = (!(mechanism & VI_QUEUE) || c.queueEnabled) &&
                             (!(mechanism & VI_HNDLR) || c.handlersEnabled) &&
                             (!(mechanism & VI_SUSPEND_HNDLR) || c.handlersSuspended);
        if (already)
            return VI_SUCCESS_EVENT_EN;
        if (mechanism & VI_QUEUE)
            c.queueEnabled = true;
        if (mechanism & VI_HNDLR) {
            // What came while the handlers were suspended reaches them now.
            c.handlersEnabled = true;
            c.handlersSuspended = false;
            release.swap(c.suspended);
        }
        if (mechanism & VI_SUSPEND_HNDLR) {
            c.handlersSuspended = true;
            c.handlersEnabled = false;
        }
    }
    PostHandlerCalls(s, std::move(release));
    if (eventType == VI_EVENT_SERVICE_REQ)
        if (const ViStatus status = ListenToLink(s); status != VI_SUCCESS)
            return status;
    return VI_SUCCESS;
}

VI_API ViStatus viEnableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism, ViEventFilter context)
{
    return trace::Logged<viEnableEventCall>(vi, "viEnableEvent", vi, trace::Event{eventType}, mechanism, context);
}

static ViStatus viDisableEventCall(ViSession vi, ViEventType eventType, ViUInt16 mechanism)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    const auto types = TypesOf(eventType, true);
    if (types.empty())
        return VI_ERROR_INV_EVENT;
    if (!ValidMechanisms(mechanism))
        return VI_ERROR_INV_MECH;
    std::lock_guard lock(s->mutex);
    bool any = false;
    for (const ViEventType type : types) {
        EventChannel& c = *s->Channel(type);
        if ((mechanism & VI_QUEUE) && c.queueEnabled) {
            c.queueEnabled = false;
            any = true;
            s->eventArrived.notify_all();
        }
        if ((mechanism & VI_HNDLR) && c.handlersEnabled) {
            c.handlersEnabled = false;
            any = true;
        }
        if ((mechanism & VI_SUSPEND_HNDLR) && c.handlersSuspended) {
            c.handlersSuspended = false;
            any = true;
        }
    }
    return any ? VI_SUCCESS : VI_SUCCESS_EVENT_DIS;
}

VI_API ViStatus viDisableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism)
{
    return trace::Logged<viDisableEventCall>(vi, "viDisableEvent", vi, trace::Event{eventType}, mechanism);
}

static ViStatus viDiscardEventsCall(ViSession vi, ViEventType eventType, ViUInt16 mechanism)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    const auto types = TypesOf(eventType, true);
    if (types.empty())
        return VI_ERROR_INV_EVENT;
    if (!ValidMechanisms(mechanism))
        return VI_ERROR_INV_MECH;
    std::lock_guard lock(s->mutex);
    std::size_t discarded = 0;
    for (const ViEventType type : types) {
        if (mechanism & VI_QUEUE) {
            discarded += static_cast<std::size_t>(
                std::erase_if(s->queue, [type](const EventRecord& e) { return e.type == type; }));
            s->queueOverflowed = false;
        }
        if (mechanism & VI_SUSPEND_HNDLR) {
            EventChannel& c = *s->Channel(type);
            discarded += c.suspended.size();
            c.suspended.clear();
        }
    }
    return discarded ? VI_SUCCESS : VI_SUCCESS_QUEUE_EMPTY;
}

VI_API ViStatus viDiscardEvents(ViSession vi, ViEventType eventType, ViUInt16 mechanism)
{
    return trace::Logged<viDiscardEventsCall>(vi, "viDiscardEvents", vi, trace::Event{eventType}, mechanism);
}

static ViStatus viWaitOnEventCall(ViSession vi, ViEventType inEventType, ViUInt32 timeout, ViPEventType outEventType,
                                  ViPEvent outContext)
{
    if (outContext)
        *outContext = VI_NULL;
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    const auto types = TypesOf(inEventType, true);
    if (types.empty())
        return VI_ERROR_INV_EVENT;
    const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        Library::Instance().TimeoutSpan(timeout == VI_TMO_IMMEDIATE ? 0 : timeout));
    EventRecord record;
    bool more = false;
    bool overflowed = false;
    {
        std::unique_lock lock(s->mutex);
        const auto enabled = [&] {
            return std::any_of(types.begin(), types.end(),
                               [&](ViEventType type) { return s->Channel(type)->queueEnabled; });
        };
        if (!enabled())
            return VI_ERROR_NENABLED;
        const auto next = [&] {
            return std::find_if(s->queue.begin(), s->queue.end(), [&](const EventRecord& e) {
                return std::find(types.begin(), types.end(), e.type) != types.end() && s->Channel(e.type)->queueEnabled;
            });
        };
        if (!s->eventArrived.wait_for(lock, wait, [&] { return next() != s->queue.end() || !enabled(); }))
            return VI_ERROR_TMO;
        const auto found = next();
        if (found == s->queue.end())
            return VI_ERROR_TMO;
        record = *found;
        s->queue.erase(found);
        more = next() != s->queue.end();
        overflowed = std::exchange(s->queueOverflowed, false);
    }
    if (outEventType)
        *outEventType = record.type;
    if (outContext) {
        const auto context = Library::Instance().Sessions().Add(SessionKind::Event, s->id);
        std::lock_guard lock(context->mutex);
        context->event = record;
        *outContext = context->id;
    }
    if (overflowed)
        return VI_WARN_QUEUE_OVERFLOW;
    return more ? VI_SUCCESS_QUEUE_NEMPTY : VI_SUCCESS;
}

VI_API ViStatus viWaitOnEvent(ViSession vi, ViEventType inEventType, ViUInt32 timeout, ViPEventType outEventType,
                              ViPEvent outContext)
{
    return trace::Logged<viWaitOnEventCall>(vi, "viWaitOnEvent", vi, trace::Event{inEventType}, timeout,
                                            trace::EventOut{outEventType}, trace::Out(outContext));
}

static ViStatus viInstallHandlerCall(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (TypesOf(eventType, false).empty())
        return VI_ERROR_INV_EVENT;
    if (!handler)
        return VI_ERROR_INV_HNDLR_REF;
    std::lock_guard lock(s->mutex);
    // The last one installed is called first.
    auto& handlers = s->Channel(eventType)->handlers;
    handlers.insert(handlers.begin(), {handler, userHandle});
    return VI_SUCCESS;
}

VI_API ViStatus viInstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle)
{
    return trace::Logged<viInstallHandlerCall>(vi, "viInstallHandler", vi, trace::Event{eventType}, handler,
                                               userHandle);
}

static ViStatus viUninstallHandlerCall(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (TypesOf(eventType, false).empty())
        return VI_ERROR_INV_EVENT;
    std::lock_guard lock(s->mutex);
    EventChannel& c = *s->Channel(eventType);
    const auto before = c.handlers.size();
    if (handler == VI_ANY_HNDLR)
        c.handlers.clear();
    else
        std::erase_if(c.handlers, [&](const auto& h) { return h.first == handler && h.second == userHandle; });
    if (c.handlers.size() == before)
        return VI_ERROR_HNDLR_NINSTALLED;
    if (c.handlers.empty()) {
        // No handler is left to call.
        c.handlersEnabled = false;
        c.handlersSuspended = false;
        c.suspended.clear();
    }
    return VI_SUCCESS;
}

VI_API ViStatus viUninstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle)
{
    return trace::Logged<viUninstallHandlerCall>(vi, "viUninstallHandler", vi, trace::Event{eventType}, handler,
                                                 userHandle);
}

}  // extern "C"
