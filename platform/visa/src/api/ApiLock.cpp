// viLock and viUnlock: exclusive and shared locks of a resource, held by
// sessions, nested, released on close.
#include "api/ApiSupport.h"
#include "api/Trace.h"
#include "session/Events.h"

#include <chrono>

using namespace visasim;

extern "C" {

static ViStatus viLockCall(ViSession vi, ViAccessMode lockType, ViUInt32 timeout, ViConstKeyId requestedKey,
                           ViChar accessKey[])
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return FindSession(vi) ? VI_ERROR_NSUP_OPER : VI_ERROR_INV_OBJECT;
    if (lockType != VI_EXCLUSIVE_LOCK && lockType != VI_SHARED_LOCK)
        return VI_ERROR_INV_LOCK_TYPE;
    std::string key;
    if (lockType == VI_SHARED_LOCK && requestedKey) {
        key = requestedKey;
        if (key.size() >= VI_FIND_BUFLEN)
            return VI_ERROR_INV_ACCESS_KEY;
    }
    const auto wait = std::chrono::duration_cast<ResourceLock::Span>(Library::Instance().TimeoutSpan(timeout));
    std::string granted;
    const ViStatus status = LocksOf(*s).Lock(s->id, lockType, key, wait, granted);
    if (status == VI_SUCCESS && lockType == VI_EXCLUSIVE_LOCK) {
        // Clients on other hosts are kept out by the device's own lock.
        if (const ViStatus device = s->link->LockDevice(timeout); device < VI_SUCCESS) {
            LocksOf(*s).Unlock(s->id);
            return device == VI_ERROR_RSRC_LOCKED ? VI_ERROR_TMO : device;
        }
    }
    if (status >= VI_SUCCESS && lockType == VI_SHARED_LOCK && accessKey)
        CopyText(granted, accessKey);
    return status;
}

VI_API ViStatus viLock(ViSession vi, ViAccessMode lockType, ViUInt32 timeout, ViConstKeyId requestedKey,
                       ViChar accessKey[])
{
    return trace::Traced<viLockCall>(vi, "viLock", vi, lockType, timeout, requestedKey, accessKey);
}

static ViStatus viUnlockCall(ViSession vi)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return FindSession(vi) ? VI_ERROR_NSUP_OPER : VI_ERROR_INV_OBJECT;
    const bool exclusive = LocksOf(*s).HoldsExclusive(s->id);
    const ViStatus status = LocksOf(*s).Unlock(s->id);
    if (status == VI_SUCCESS && exclusive && !LocksOf(*s).HoldsExclusive(s->id))
        s->link->UnlockDevice();
    return status;
}

VI_API ViStatus viUnlock(ViSession vi)
{
    return trace::Traced<viUnlockCall>(vi, "viUnlock", vi);
}

}  // extern "C"
