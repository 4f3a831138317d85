// The VXI-11 links of a server and the device locks they hold. A link is
// one client's channel to one device; a device's lock is held by at most
// one link, and a link that does not hold it may not use a locked device.
#pragma once

#include "sim/MessageExchange.h"
#include "sim/SimDevice.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace benchserver {

struct Link {
    Link(long i, int c, std::string name, std::shared_ptr<visasim::SimDevice> d, std::uint32_t f)
        : id(i), connection(c), from(f), deviceName(std::move(name)), device(std::move(d)), exchange(device)
    {
    }

    const long id;
    const int connection;      // the core channel connection that made it
    const std::uint32_t from;  // its client's address, network order
    const std::string deviceName;
    const std::shared_ptr<visasim::SimDevice> device;
    std::atomic<bool> aborted{false};   // set by device_abort, taken by the operation it stops
    visasim::MessageExchange exchange;  // the client's conversation with the device, as in-process

    std::mutex mutex;  // guards everything below
    bool srqEnabled = false;
    std::string srqHandle;
};

class LinkTable {
public:
    // A link with an id nobody can guess from the ones before.
    std::shared_ptr<Link> Create(int connection, std::string deviceName, std::shared_ptr<visasim::SimDevice> device,
                                 std::uint32_t from = 0);
    std::shared_ptr<Link> Find(long id) const;
    // Removes the link and drops the lock it held; false when there is none.
    bool Destroy(long id);
    std::vector<long> LinksOf(int connection) const;
    std::vector<std::shared_ptr<Link>> LinksTo(const visasim::SimDevice* device) const;
    std::size_t Count() const;
    // Aborts what every link waits for, now and from now on: the server stops.
    void AbortAll();

    // VXI-11 error codes. Lock waits up to `timeout` for another link's
    // lock when `wait` is set; an abort of the link ends the wait.
    long Lock(Link& link, bool wait, std::chrono::milliseconds timeout);
    long Unlock(const Link& link);
    // Whether `link` may use its device: free, or locked by itself.
    long Access(Link& link, bool wait, std::chrono::milliseconds timeout);
    bool Holds(const Link& link) const;

private:
    long WaitFree(std::unique_lock<std::mutex>& lock, Link& link, bool wait, std::chrono::milliseconds timeout);

    mutable std::mutex m_mutex;
    std::condition_variable m_unlocked;
    std::map<long, std::shared_ptr<Link>> m_links;
    std::map<const visasim::SimDevice*, long> m_holders;
    std::mt19937 m_ids{std::random_device{}()};
    bool m_stopping = false;
};

}  // namespace benchserver
