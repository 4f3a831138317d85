#include "Events.h"

#include "Library.h"

namespace visasim {

void HandlerThread::Post(std::function<void()> call)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
    if (!m_thread.joinable()) {
        m_stopping = false;
        m_thread = std::thread([this] { Run(); });
    }
    m_posted.notify_one();
}

void HandlerThread::Stop()
{
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        thread.swap(m_thread);
    }
    m_posted.notify_one();
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
    else if (thread.joinable())
        thread.detach();  // a handler closing the library: the thread ends by itself
}

void HandlerThread::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_posted.wait(lock, [this] { return m_stopping || !m_calls.empty(); });
        if (m_calls.empty())
            return;
        auto call = std::move(m_calls.front());
        m_calls.pop_front();
        lock.unlock();
        call();
        lock.lock();
    }
}

namespace {

void CallHandlers(const std::shared_ptr<Session>& session)
{
    std::vector<std::pair<ViHndlr, ViAddr>> handlers;
    {
        std::lock_guard lock(session->mutex);
        if (!session->handlersEnabled)
            return;  // disabled or closed since the request
        handlers = session->handlers;
    }
    SessionTable& sessions = Library::Instance().Sessions();
    const auto context = sessions.Add(SessionKind::Event, session->id);
    {
        std::lock_guard lock(context->mutex);
        context->eventType = VI_EVENT_SERVICE_REQ;
    }
    for (const auto& [handler, user] : handlers)
        handler(session->id, VI_EVENT_SERVICE_REQ, context->id, user);
    sessions.Remove(context->id);
}

}  // namespace

void PostHandlerCalls(const std::shared_ptr<Session>& session, std::size_t occurrences)
{
    for (std::size_t i = 0; i < occurrences; ++i)
        Library::Instance().Handlers().Post([session] { CallHandlers(session); });
}

void DeliverServiceRequestTo(const std::shared_ptr<Session>& session)
{
    bool callHandlers = false;
    {
        std::lock_guard lock(session->mutex);
        if (session->queueEnabled) {
            if (session->queuedEvents < session->maxQueueLength)
                ++session->queuedEvents;
            else
                session->queueOverflowed = true;
            session->eventArrived.notify_all();
        }
        if (session->handlersEnabled)
            callHandlers = true;
        else if (session->handlersSuspended && session->suspendedEvents < session->maxQueueLength)
            ++session->suspendedEvents;
    }
    if (callHandlers)
        PostHandlerCalls(session, 1);
}

void DeliverServiceRequest(const Device& device)
{
    for (const auto& session : Library::Instance().Sessions().On(device))
        DeliverServiceRequestTo(session);
}

}  // namespace visasim
