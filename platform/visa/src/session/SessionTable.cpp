#include "session/SessionTable.h"

#include "session/Library.h"

namespace visasim {

std::shared_ptr<Session> SessionTable::Add(SessionKind kind, ViSession owner)
{
    std::lock_guard lock(m_mutex);
    auto session = std::make_shared<Session>(kind, m_nextId++, owner);
    m_sessions.emplace(session->id, session);
    return session;
}

std::shared_ptr<Session> SessionTable::Find(ViObject id) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(id);
    return it == m_sessions.end() ? nullptr : it->second;
}

namespace {

// A closed session lets go of its locks, a thread waiting on its events
// wakes up, and its asynchronous jobs end.
void Closing(Session& session)
{
    {
        std::lock_guard lock(session.mutex);
        session.closed = true;
    }
    if (session.locks)
        session.locks->Release(session.id);
    if (session.link)
        session.link->Abort();  // a call still waiting on its far end ends now
    // An asynchronous transfer running on the session ends first, so
    // nothing writes into the caller's buffer after the close.
    {
        std::lock_guard job(session.asyncJob);
    }
    std::lock_guard lock(session.mutex);
    for (EventChannel* channel : {&session.serviceRequests, &session.completions, &session.exceptions}) {
        channel->queueEnabled = false;
        channel->handlersEnabled = false;
    }
    session.eventArrived.notify_all();
}

}  // namespace

bool SessionTable::Remove(ViObject id)
{
    std::vector<std::shared_ptr<Session>> closed;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_sessions.find(id);
        if (it == m_sessions.end())
            return false;
        closed.push_back(it->second);
        m_sessions.erase(it);
        // A resource manager takes its sessions along, an instrument its
        // event contexts.
        for (std::size_t i = 0; i < closed.size(); ++i) {
            const ViSession owner = closed[i]->id;
            for (auto entry = m_sessions.begin(); entry != m_sessions.end();) {
                if (entry->second->owner == owner) {
                    closed.push_back(entry->second);
                    entry = m_sessions.erase(entry);
                } else {
                    ++entry;
                }
            }
        }
    }
    for (const auto& session : closed)
        Closing(*session);
    return true;
}

std::vector<std::shared_ptr<Session>> SessionTable::On(const Device& device) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::shared_ptr<Session>> out;
    for (const auto& [id, session] : m_sessions)
        if (session->kind == SessionKind::Instrument && session->link && session->link->Name() == device.Name())
            out.push_back(session);
    return out;
}

void SessionTable::Clear()
{
    std::lock_guard lock(m_mutex);
    m_sessions.clear();
}

std::size_t SessionTable::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.size();
}

}  // namespace visasim
