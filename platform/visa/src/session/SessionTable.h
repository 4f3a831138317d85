// Every open session of the library, behind one lock.
#pragma once

#include "session/Session.h"
#include "sim/Device.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace visasim {

class SessionTable {
public:
    std::shared_ptr<Session> Add(SessionKind kind, ViSession owner);
    // nullptr for an unknown or closed session.
    std::shared_ptr<Session> Find(ViObject id) const;
    // Closing a resource manager closes every session it opened, closing an
    // instrument its event contexts; false when `id` is no open session.
    bool Remove(ViObject id);
    std::size_t Count() const;
    // The instrument sessions open on `device`.
    std::vector<std::shared_ptr<Session>> On(const Device& device) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::map<ViSession, std::shared_ptr<Session>> m_sessions;
    // Ids are never reused, so a stale id stays invalid. They start high so
    // that small integers are never taken for sessions.
    ViSession m_nextId = 0x00010000;
};

}  // namespace visasim
