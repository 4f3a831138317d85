// The locks of one resource (viLock, viUnlock, viOpen with a lock mode):
// one exclusive holder at a time, any number of sessions sharing a lock
// under one access key. Locks nest; waiting for one honours a time-out.
#pragma once

#include "visa/visa.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace visasim {

class ResourceLock {
public:
    using Span = std::chrono::steady_clock::duration;

    // VI_SUCCESS, VI_SUCCESS_NESTED_EXCLUSIVE or VI_SUCCESS_NESTED_SHARED
    // when `session` already held that kind, VI_ERROR_TMO when the lock did
    // not come free within `wait`. `key` is the requested access key of a
    // shared lock (empty: any key, made up here when the lock is new);
    // `grantedKey` receives the key of the shared lock granted.
    ViStatus Lock(ViSession session, ViAccessMode type, const std::string& key, Span wait, std::string& grantedKey);
    // Releases one level, the exclusive lock before the shared one;
    // VI_ERROR_SESN_NLOCKED when `session` holds none.
    ViStatus Unlock(ViSession session);
    // Every lock of `session`, when it closes.
    void Release(ViSession session);

    // Whether `session` may use the resource now.
    bool Allows(ViSession session) const;
    // VI_NO_LOCK, VI_EXCLUSIVE_LOCK or VI_SHARED_LOCK.
    ViAccessMode State() const;
    bool HoldsExclusive(ViSession session) const;

private:
    bool CanGrant(ViSession session, ViAccessMode type, const std::string& key) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    ViSession m_exclusive = VI_NULL;
    unsigned m_exclusiveDepth = 0;
    std::string m_sharedKey;
    std::map<ViSession, unsigned> m_shared;  // holders and their depth
    unsigned long m_keysMade = 0;
};

}  // namespace visasim
