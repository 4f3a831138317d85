#include "SessionTable.h"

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

bool SessionTable::Remove(ViObject id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return false;
    const bool manager = it->second->kind == SessionKind::ResourceManager;
    m_sessions.erase(it);
    if (manager)
        std::erase_if(m_sessions, [id](const auto& entry) { return entry.second->owner == id; });
    return true;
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
