/*
 * Runs posted jobs on threads that share one queue under one mutex; the destructor lets them drain
 * that queue before joining them.
 */
#include "WorkerPool.h"

namespace benchserver {

WorkerPool::WorkerPool(std::size_t threads)
{
    for (std::size_t i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_posted.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void WorkerPool::Post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_posted.notify_one();
}

void WorkerPool::Run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_posted.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // The queue is tested, not m_stop, so jobs still queued at shutdown are run.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Called with the mutex released, so jobs can overlap.
        job();
    }
}

}  // namespace benchserver
