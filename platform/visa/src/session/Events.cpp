/*
 * Brings events to a session's queue and to its installed handlers. Deliver records an event under
 * the session's mutex, then posts the handler calls to a worker thread; Reported instead calls
 * exception handlers in the thread of the failing operation. Both copy the handler list under the
 * mutex and call it unlocked, so a handler can use its session again. The handlers for one event
 * share a temporary Event session that holds the record and is removed after the last returns.
 */
#include "session/Events.h"

#include "session/Library.h"

namespace visasim {

void HandlerThread::Post(std::function<void()> call)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
    // True for the first call and again after Stop has taken the thread away. The new thread
    // cannot look at the queue before this lock is released.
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
        // Taken out under the lock but joined after it: Run needs m_mutex to finish, so joining
        // while holding it would deadlock.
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
        // Stopping does not discard work: with three calls still queued, Run makes all three and
        // returns only once the queue is empty.
        if (m_calls.empty())
            return;
        auto call = std::move(m_calls.front());
        m_calls.pop_front();
        // Released during the call, so that a handler that leads to Post or Stop can take the
        // mutex.
        lock.unlock();
        call();
        lock.lock();
    }
}

namespace {

void CallHandlers(const std::shared_ptr<Session>& session, const EventRecord& record)
{
    std::vector<std::pair<ViHndlr, ViAddr>> handlers;
    {
        std::lock_guard lock(session->mutex);
        EventChannel* channel = session->Channel(record.type);
        if (!channel || !channel->handlersEnabled)
            return;  // disabled or closed since the event
        handlers = channel->handlers;
    }
    SessionTable& sessions = Library::Instance().Sessions();
    // The context's id is valid only until the handlers have returned, so a handler cannot keep it
    // for later.
    const auto context = sessions.Add(SessionKind::Event, session->id);
    {
        std::lock_guard lock(context->mutex);
        context->event = record;
    }
    for (const auto& [handler, user] : handlers)
        handler(session->id, record.type, context->id, user);
    sessions.Remove(context->id);
}

}  // namespace

void PostHandlerCalls(const std::shared_ptr<Session>& session, std::deque<EventRecord> records)
{
    // The lambda holds its own copy of the record and a share of the session, which keeps both
    // alive until the worker gets to the call.
    for (EventRecord& record : records)
        Library::Instance().Handlers().Post([session, record] { CallHandlers(session, record); });
}

void Deliver(const std::shared_ptr<Session>& session, const EventRecord& record)
{
    bool callHandlers = false;
    {
        std::lock_guard lock(session->mutex);
        EventChannel* channel = session->Channel(record.type);
        if (!channel)
            return;
        if (channel->queueEnabled) {
            // A full queue keeps its old records and drops the new one: with a limit of 2, the
            // third event only sets the overflow flag.
            if (session->queue.size() < session->maxQueueLength)
                session->queue.push_back(record);
            else
                session->queueOverflowed = true;
            session->eventArrived.notify_all();
        }
        if (channel->handlersEnabled)
            callHandlers = true;
        else if (channel->handlersSuspended && channel->suspended.size() < session->maxQueueLength)
            channel->suspended.push_back(record);
    }
    // Posted after the block above has released the session's mutex, which CallHandlers takes
    // itself.
    if (callHandlers)
        PostHandlerCalls(session, {record});
}

ViStatus Reported(ViSession vi, const char* operation, ViStatus status)
{
    // VISA errors are negative; success and the positive completion codes raise no exception
    // event.
    if (status >= VI_SUCCESS)
        return status;
    const auto session = Library::Instance().Sessions().Find(vi);
    if (!session || session->kind != SessionKind::Instrument)
        return status;
    EventRecord record;
    record.type = VI_EVENT_EXCEPTION;
    record.status = status;
    record.operation = operation;
    std::vector<std::pair<ViHndlr, ViAddr>> handlers;
    {
        std::lock_guard lock(session->mutex);
        EventChannel& c = session->exceptions;
        if (c.handlersSuspended && c.suspended.size() < session->maxQueueLength)
            c.suspended.push_back(record);
        if (!c.handlersEnabled)
            return status;
        handlers = c.handlers;
    }
    // In the failing call's own thread, before it returns.
    SessionTable& sessions = Library::Instance().Sessions();
    const auto context = sessions.Add(SessionKind::Event, session->id);
    {
        std::lock_guard lock(context->mutex);
        context->event = record;
    }
    for (const auto& [handler, user] : handlers)
        handler(session->id, VI_EVENT_EXCEPTION, context->id, user);
    sessions.Remove(context->id);
    return status;
}

void DeliverServiceRequestTo(const std::shared_ptr<Session>& session)
{
    EventRecord record;
    record.type = VI_EVENT_SERVICE_REQ;
    Deliver(session, record);
}

void DeliverServiceRequest(const Device& device)
{
    for (const auto& session : Library::Instance().Sessions().On(device))
        DeliverServiceRequestTo(session);
}

}  // namespace visasim
