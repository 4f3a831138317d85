// Events: a device's SRQ reaches every session on it that has the event
// enabled, and an asynchronous transfer's completion its own session, as a
// queued event, a call of its handlers, or an occurrence kept while its
// handlers are suspended. Handlers run on the
// library's own handler thread, never inside the call that caused the
// request, so a handler may call any VISA function on the session.
#pragma once

#include "sim/Device.h"
#include "session/Session.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace visasim {

class HandlerThread {
public:
    HandlerThread() = default;
    ~HandlerThread() { Stop(); }
    HandlerThread(const HandlerThread&) = delete;
    HandlerThread& operator=(const HandlerThread&) = delete;

    // Runs `call` on the thread, in order; the thread starts on first use.
    void Post(std::function<void()> call);
    // Runs what is posted, then ends the thread; later posts start it again.
    void Stop();

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_posted;
    // A list holds no storage once empty: the library is never destroyed,
    // and what an idle queue kept would be lost when it is unloaded.
    std::list<std::function<void()>> m_calls;
    bool m_stopping = false;
    std::thread m_thread;
};

// Called for each SRQ of `device`.
void DeliverServiceRequest(const Device& device);
// The same for one session (a LAN session's link requests service for it
// alone).
void DeliverServiceRequestTo(const std::shared_ptr<Session>& session);

// An error of an instrument session's call reaches its exception
// handlers, in the caller's thread; returns `status`.
ViStatus Reported(ViSession vi, const char* operation, ViStatus status);

// Hands an event to `session` by the mechanisms enabled for its type.
void Deliver(const std::shared_ptr<Session>& session, const EventRecord& record);

// Calls the handlers of `session` for each record, on the handler thread.
void PostHandlerCalls(const std::shared_ptr<Session>& session, std::deque<EventRecord> records);

}  // namespace visasim
