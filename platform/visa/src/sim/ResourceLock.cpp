/*
 * Arbitrates exclusive and shared locks among sessions under one mutex. Lock waits on a condition
 * variable until CanGrant agrees, then records the holder and its depth; Unlock and Release undo
 * that and wake the waiters, which test again. The two kinds are counted apart, so one session may
 * hold both.
 */
#include "sim/ResourceLock.h"

namespace visasim {

// Reads the holders without locking, so the caller must own m_mutex.
bool ResourceLock::CanGrant(ViSession session, ViAccessMode type, const std::string& key) const
{
    if (m_exclusive != VI_NULL && m_exclusive != session)
        return false;
    if (m_shared.empty())
        return true;
    if (type == VI_EXCLUSIVE_LOCK)  // a holder of the shared lock may also take the exclusive one
        return m_shared.count(session) > 0;
    return m_shared.count(session) > 0 || key == m_sharedKey;
}

ViStatus ResourceLock::Lock(ViSession session, ViAccessMode type, const std::string& key, Span wait,
                            std::string& grantedKey)
{
    std::unique_lock lock(m_mutex);
    if (!m_released.wait_for(lock, wait, [&] { return CanGrant(session, type, key); }))
        return VI_ERROR_TMO;
    if (type == VI_EXCLUSIVE_LOCK) {
        m_exclusive = session;
        return ++m_exclusiveDepth > 1 ? VI_SUCCESS_NESTED_EXCLUSIVE : VI_SUCCESS;
    }
    // Only the first sharer sets the key, which then stays until the last one leaves; with an
    // empty key, the first one made up is cvs7316-shared-1.
    if (m_shared.empty())
        m_sharedKey = key.empty() ? "cvs7316-shared-" + std::to_string(++m_keysMade) : key;
    grantedKey = m_sharedKey;
    return ++m_shared[session] > 1 ? VI_SUCCESS_NESTED_SHARED : VI_SUCCESS;
}

ViStatus ResourceLock::Unlock(ViSession session)
{
    std::lock_guard lock(m_mutex);
    if (m_exclusive == session) {
        if (--m_exclusiveDepth == 0)
            m_exclusive = VI_NULL;
    } else if (const auto it = m_shared.find(session); it != m_shared.end()) {
        if (--it->second == 0)
            m_shared.erase(it);
    } else {
        return VI_ERROR_SESN_NLOCKED;
    }
    // All waiters are woken because each waits for its own session, type and key; waking a single
    // one might pick one that still cannot go on.
    m_released.notify_all();
    return VI_SUCCESS;
}

void ResourceLock::Release(ViSession session)
{
    std::lock_guard lock(m_mutex);
    if (m_exclusive == session) {
        m_exclusive = VI_NULL;
        m_exclusiveDepth = 0;
    }
    m_shared.erase(session);
    m_released.notify_all();
}

bool ResourceLock::Allows(ViSession session) const
{
    std::lock_guard lock(m_mutex);
    // The exclusive holder shuts out other sessions, even those that hold the shared lock.
    if (m_exclusive != VI_NULL)
        return m_exclusive == session;
    return m_shared.empty() || m_shared.count(session) > 0;
}

bool ResourceLock::HoldsExclusive(ViSession session) const
{
    std::lock_guard lock(m_mutex);
    return m_exclusive == session;
}

ViAccessMode ResourceLock::State() const
{
    std::lock_guard lock(m_mutex);
    if (m_exclusive != VI_NULL)
        return VI_EXCLUSIVE_LOCK;
    return m_shared.empty() ? VI_NO_LOCK : VI_SHARED_LOCK;
}

}  // namespace visasim
