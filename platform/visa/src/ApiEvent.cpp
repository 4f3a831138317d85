// Events: service requests, queued for viWaitOnEvent or handed to the
// handlers viInstallHandler installs.
#include "ApiSupport.h"
#include "Events.h"
#include "lan/LanLink.h"

#include <algorithm>
#include <chrono>

using namespace visasim;

namespace {

constexpr ViUInt16 kMechanisms = VI_QUEUE | VI_HNDLR | VI_SUSPEND_HNDLR;

bool IsServiceRequest(ViEventType type, bool allEnabledToo)
{
    return type == VI_EVENT_SERVICE_REQ || (allEnabledToo && type == VI_ALL_ENABLED_EVENTS);
}

bool ValidMechanisms(ViUInt16 mechanism)
{
    return mechanism == VI_ALL_MECH || (mechanism != 0 && !(mechanism & ~kMechanisms));
}

}  // namespace

extern "C" {

VI_API ViStatus viEnableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism, ViEventFilter /*context*/)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!IsServiceRequest(eventType, false))
        return VI_ERROR_INV_EVENT;
    if (mechanism == 0 || (mechanism & ~kMechanisms) || ((mechanism & VI_HNDLR) && (mechanism & VI_SUSPEND_HNDLR)))
        return VI_ERROR_INV_MECH;
    std::size_t release = 0;
    {
        std::lock_guard lock(s->mutex);
        if ((mechanism & (VI_HNDLR | VI_SUSPEND_HNDLR)) && s->handlers.empty())
            return VI_ERROR_HNDLR_NINSTALLED;
        const bool already = (!(mechanism & VI_QUEUE) || s->queueEnabled) &&
                             (!(mechanism & VI_HNDLR) || s->handlersEnabled) &&
                             (!(mechanism & VI_SUSPEND_HNDLR) || s->handlersSuspended);
        if (already)
            return VI_SUCCESS_EVENT_EN;
        if (mechanism & VI_QUEUE)
            s->queueEnabled = true;
        if (mechanism & VI_HNDLR) {
            // What came while the handlers were suspended reaches them now.
            s->handlersEnabled = true;
            s->handlersSuspended = false;
            release = std::exchange(s->suspendedEvents, 0);
        }
        if (mechanism & VI_SUSPEND_HNDLR) {
            s->handlersSuspended = true;
            s->handlersEnabled = false;
        }
    }
    PostHandlerCalls(s, release);
    if (s->lan) {
        // The link's requests reach this session; it is closed before the
        // session is, so the session outlives every call.
        const std::weak_ptr<Session> weak = s;
        if (const ViStatus status = s->lan->SetServiceRequestHandler([weak] {
                if (const auto session = weak.lock())
                    DeliverServiceRequestTo(session);
            });
            status != VI_SUCCESS)
            return status;
    }
    return VI_SUCCESS;
}

VI_API ViStatus viDisableEvent(ViSession vi, ViEventType eventType, ViUInt16 mechanism)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!IsServiceRequest(eventType, true))
        return VI_ERROR_INV_EVENT;
    if (!ValidMechanisms(mechanism))
        return VI_ERROR_INV_MECH;
    std::lock_guard lock(s->mutex);
    bool any = false;
    if ((mechanism & VI_QUEUE) && s->queueEnabled) {
        s->queueEnabled = false;
        any = true;
        s->eventArrived.notify_all();
    }
    if ((mechanism & VI_HNDLR) && s->handlersEnabled) {
        s->handlersEnabled = false;
        any = true;
    }
    if ((mechanism & VI_SUSPEND_HNDLR) && s->handlersSuspended) {
        s->handlersSuspended = false;
        any = true;
    }
    return any ? VI_SUCCESS : VI_SUCCESS_EVENT_DIS;
}

VI_API ViStatus viDiscardEvents(ViSession vi, ViEventType eventType, ViUInt16 mechanism)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!IsServiceRequest(eventType, true))
        return VI_ERROR_INV_EVENT;
    if (!ValidMechanisms(mechanism))
        return VI_ERROR_INV_MECH;
    std::lock_guard lock(s->mutex);
    std::size_t discarded = 0;
    if (mechanism & VI_QUEUE) {
        discarded += std::exchange(s->queuedEvents, 0);
        s->queueOverflowed = false;
    }
    if (mechanism & VI_SUSPEND_HNDLR)
        discarded += std::exchange(s->suspendedEvents, 0);
    return discarded ? VI_SUCCESS : VI_SUCCESS_QUEUE_EMPTY;
}

VI_API ViStatus viWaitOnEvent(ViSession vi, ViEventType inEventType, ViUInt32 timeout, ViPEventType outEventType,
                              ViPEvent outContext)
{
    if (outContext)
        *outContext = VI_NULL;
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!IsServiceRequest(inEventType, true))
        return VI_ERROR_INV_EVENT;
    const auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        Library::Instance().TimeoutSpan(timeout == VI_TMO_IMMEDIATE ? 0 : timeout));
    bool more = false;
    bool overflowed = false;
    {
        std::unique_lock lock(s->mutex);
        if (!s->queueEnabled)
            return VI_ERROR_NENABLED;
        if (!s->eventArrived.wait_for(lock, wait, [&] { return s->queuedEvents > 0 || !s->queueEnabled; }) ||
            s->queuedEvents == 0)
            return VI_ERROR_TMO;
        --s->queuedEvents;
        more = s->queuedEvents > 0;
        overflowed = std::exchange(s->queueOverflowed, false);
    }
    if (outEventType)
        *outEventType = VI_EVENT_SERVICE_REQ;
    if (outContext) {
        const auto context = Library::Instance().Sessions().Add(SessionKind::Event, s->id);
        std::lock_guard lock(context->mutex);
        context->eventType = VI_EVENT_SERVICE_REQ;
        *outContext = context->id;
    }
    if (overflowed)
        return VI_WARN_QUEUE_OVERFLOW;
    return more ? VI_SUCCESS_QUEUE_NEMPTY : VI_SUCCESS;
}

VI_API ViStatus viInstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!IsServiceRequest(eventType, false))
        return VI_ERROR_INV_EVENT;
    if (!handler)
        return VI_ERROR_INV_HNDLR_REF;
    std::lock_guard lock(s->mutex);
    // The last one installed is called first.
    s->handlers.insert(s->handlers.begin(), {handler, userHandle});
    return VI_SUCCESS;
}

VI_API ViStatus viUninstallHandler(ViSession vi, ViEventType eventType, ViHndlr handler, ViAddr userHandle)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    if (!IsServiceRequest(eventType, false))
        return VI_ERROR_INV_EVENT;
    std::lock_guard lock(s->mutex);
    const auto before = s->handlers.size();
    if (handler == VI_ANY_HNDLR)
        s->handlers.clear();
    else
        std::erase_if(s->handlers, [&](const auto& h) { return h.first == handler && h.second == userHandle; });
    if (s->handlers.size() == before)
        return VI_ERROR_HNDLR_NINSTALLED;
    if (s->handlers.empty()) {
        // No handler is left to call.
        s->handlersEnabled = false;
        s->handlersSuspended = false;
        s->suspendedEvents = 0;
    }
    return VI_SUCCESS;
}

}  // extern "C"
