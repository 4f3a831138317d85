/*
 * Keeps the links by id and, for each locked device, the id of the link that holds it. One mutex
 * guards both maps, so a lock's check and change are a single step. Lock and Access share
 * WaitFree, which sleeps on m_unlocked; Unlock, Destroy and AbortAll signal it. Links are shared
 * pointers, so one returned by Find stays valid after Destroy removes it.
 */
#include "LinkTable.h"

#include "lan/Vxi11Codes.h"

namespace benchserver {

namespace vxi11 = visasim::vxi11;

std::shared_ptr<Link> LinkTable::Create(int connection, std::string deviceName,
                                        std::shared_ptr<visasim::SimDevice> device, std::uint32_t from)
{
    std::lock_guard lock(m_mutex);
    long id = 0;
    // Draws again on 0 or an id in use; the mask keeps ids positive within 31 bits.
    while (id == 0 || m_links.count(id))
        id = static_cast<long>(m_ids() & 0x7FFFFFFF);
    auto link = std::make_shared<Link>(id, connection, std::move(deviceName), std::move(device), from);
    m_links.emplace(link->id, link);
    return link;
}

std::shared_ptr<Link> LinkTable::Find(long id) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_links.find(id);
    return found == m_links.end() ? nullptr : found->second;
}

bool LinkTable::Destroy(long id)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_links.find(id);
    if (found == m_links.end())
        return false;
    // The lock goes with its link, otherwise the device would stay locked by an id that no longer
    // exists.
    const auto holder = m_holders.find(found->second->device.get());
    if (holder != m_holders.end() && holder->second == id) {
        m_holders.erase(holder);
        m_unlocked.notify_all();
    }
    m_links.erase(found);
    return true;
}

std::vector<long> LinkTable::LinksOf(int connection) const
{
    std::lock_guard lock(m_mutex);
    std::vector<long> out;
    for (const auto& [id, link] : m_links)
        if (link->connection == connection)
            out.push_back(id);
    return out;
}

std::vector<std::shared_ptr<Link>> LinkTable::LinksTo(const visasim::SimDevice* device) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<Link>> out;
    for (const auto& [id, link] : m_links)
        if (link->device.get() == device)
            out.push_back(link);
    return out;
}

std::size_t LinkTable::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_links.size();
}

void LinkTable::AbortAll()
{
    std::lock_guard lock(m_mutex);
    // Stays set, so links created later give up their waits too; the per-link flag is used up by
    // the first wait that sees it.
    m_stopping = true;
    for (const auto& [id, link] : m_links)
        link->aborted = true;
    m_unlocked.notify_all();
}

// Called with m_mutex held through `lock`. The wait releases it and takes it back, so on kNoError
// the device is still free when the caller acts.
long LinkTable::WaitFree(std::unique_lock<std::mutex>& lock, Link& link, bool wait, std::chrono::milliseconds timeout)
{
    const auto free = [&] {
        const auto holder = m_holders.find(link.device.get());
        return holder == m_holders.end() || holder->second == link.id;
    };
    if (free())
        return vxi11::kNoError;
    if (!wait)
        return vxi11::kDeviceLocked;
    // Fixed once, so wake-ups do not stretch the time-out: 120 ms is waited in slices of at most
    // 50, 50 and 20.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Woken by each unlock, and often enough to see an abort.
    while (!free()) {
        // The exchange consumes the abort, so it stops one operation and not the next.
        if (link.aborted.exchange(false) || m_stopping)
            return vxi11::kAbort;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return vxi11::kDeviceLocked;
        m_unlocked.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(50)));
    }
    return vxi11::kNoError;
}

long LinkTable::Lock(Link& link, bool wait, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    const auto holder = m_holders.find(link.device.get());
    // Needs its own test, because WaitFree counts a device held by this link as free.
    if (holder != m_holders.end() && holder->second == link.id)
        return vxi11::kDeviceLocked;  // a lock is not taken twice
    if (const long error = WaitFree(lock, link, wait, timeout); error != vxi11::kNoError)
        return error;
    m_holders[link.device.get()] = link.id;
    return vxi11::kNoError;
}

long LinkTable::Unlock(const Link& link)
{
    std::lock_guard lock(m_mutex);
    const auto holder = m_holders.find(link.device.get());
    // A link can release only its own lock, never another's.
    if (holder == m_holders.end() || holder->second != link.id)
        return vxi11::kNoLockHeld;
    m_holders.erase(holder);
    m_unlocked.notify_all();
    return vxi11::kNoError;
}

// Waits like Lock but records no holder.
long LinkTable::Access(Link& link, bool wait, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return WaitFree(lock, link, wait, timeout);
}

bool LinkTable::Holds(const Link& link) const
{
    std::lock_guard lock(m_mutex);
    const auto holder = m_holders.find(link.device.get());
    return holder != m_holders.end() && holder->second == link.id;
}

}  // namespace benchserver
