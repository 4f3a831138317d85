// Asynchronous transfers: viReadAsync and viWriteAsync queue the transfer
// on the library's job thread and return at once; its end is an
// VI_EVENT_IO_COMPLETION event of the session with the status, the count,
// the buffer and the job id. viTerminate aborts jobs not yet started.
#include "api/ApiSupport.h"
#include "api/Trace.h"
#include "session/Events.h"
#include "session/MessageIo.h"

#include <atomic>
#include <mutex>
#include <set>

using namespace visasim;

namespace {

// Job ids start high, as session ids do, so that a small integer a client
// keeps (pyvisa looks up its buffers by id) is never taken for a job.
std::atomic<ViUInt32> g_nextJob{0x00010000};

// The jobs queued and not begun, so viTerminate can abort them.
std::mutex g_jobsMutex;
std::set<std::pair<ViSession, ViJobId>> g_waiting;
std::set<std::pair<ViSession, ViJobId>> g_aborted;

ViStatus AsyncSession(ViSession vi, std::shared_ptr<Session>& out)
{
    const ViStatus status = UsableSession(vi, out);
    if (status == VI_ERROR_INV_OBJECT)
        return status;
    if (!out->link->IsMessageBased())
        return VI_ERROR_NSUP_OPER;
    return status;
}

// Runs `transfer` on the job thread, unless aborted first, and delivers
// its completion.
template <typename Transfer>
ViStatus Queue(const std::shared_ptr<Session>& s, ViBuf buffer, const char* operation, ViPJobId jobId,
               Transfer transfer)
{
    ViUInt32 id = g_nextJob++;
    if (id == VI_NULL)  // VI_NULL means every job to viTerminate
        id = g_nextJob++;
    if (jobId)
        *jobId = id;
    {
        std::lock_guard lock(g_jobsMutex);
        g_waiting.insert({s->id, id});
    }
    Library::Instance().Jobs().Post([s, buffer, operation, id, transfer] {
        bool aborted;
        {
            std::lock_guard lock(g_jobsMutex);
            g_waiting.erase({s->id, id});
            aborted = g_aborted.erase({s->id, id}) > 0;
        }
        std::unique_lock job(s->asyncJob);
        std::unique_lock io(s->io);
        {
            std::lock_guard lock(s->mutex);
            aborted |= s->closed;
        }
        EventRecord record;
        record.type = VI_EVENT_IO_COMPLETION;
        record.jobId = id;
        record.buffer = buffer;
        record.operation = operation;
        if (aborted) {
            record.status = VI_ERROR_ABORT;
        } else {
            std::size_t count = 0;
            record.status = transfer(*s, count);
            record.returnCount = count;
        }
        io.unlock();
        job.unlock();
        Deliver(s, record);
    });
    return VI_SUCCESS;
}

}  // namespace

extern "C" {

static ViStatus viReadAsyncCall(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPJobId jobId)
{
    if (jobId)
        *jobId = VI_NULL;
    std::shared_ptr<Session> s;
    if (const ViStatus status = AsyncSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!buf && cnt)
        return VI_ERROR_USER_BUF;
    return Queue(s, buf, "viReadAsync", jobId, [buf, cnt](Session& session, std::size_t& count) {
        return ReceiveBytes(session, reinterpret_cast<char*>(buf), cnt, count);
    });
}

VI_API ViStatus viReadAsync(ViSession vi, ViPBuf buf, ViUInt32 cnt, ViPJobId jobId)
{
    return trace::Traced<viReadAsyncCall>(vi, "viReadAsync", vi, buf, cnt, jobId);
}

static ViStatus viWriteAsyncCall(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPJobId jobId)
{
    if (jobId)
        *jobId = VI_NULL;
    std::shared_ptr<Session> s;
    if (const ViStatus status = AsyncSession(vi, s); status != VI_SUCCESS)
        return status;
    if (!buf && cnt)
        return VI_ERROR_USER_BUF;
    return Queue(s, const_cast<ViBuf>(buf), "viWriteAsync", jobId, [buf, cnt](Session& session, std::size_t& count) {
        bool end;
        {
            std::lock_guard lock(session.mutex);
            end = session.sendEnd;
        }
        const ViStatus status = SendBytes(session, std::string_view(reinterpret_cast<const char*>(buf), cnt), end);
        count = status == VI_SUCCESS ? cnt : 0;
        return status;
    });
}

VI_API ViStatus viWriteAsync(ViSession vi, ViConstBuf buf, ViUInt32 cnt, ViPJobId jobId)
{
    return trace::Traced<viWriteAsyncCall>(vi, "viWriteAsync", vi, buf, cnt, jobId);
}

// A job already running cannot be stopped on the bench (every wait there
// is a time-out of its own); one still waiting ends with VI_ERROR_ABORT.
static ViStatus viTerminateCall(ViSession vi, ViUInt16 /*degree*/, ViJobId jobId)
{
    const auto s = FindSession(vi, SessionKind::Instrument);
    if (!s)
        return VI_ERROR_INV_OBJECT;
    std::lock_guard lock(g_jobsMutex);
    bool found = false;
    for (const auto& job : g_waiting)
        if (job.first == s->id && (jobId == VI_NULL || job.second == jobId)) {
            g_aborted.insert(job);
            found = true;
        }
    return found || jobId == VI_NULL ? VI_SUCCESS : VI_ERROR_INV_JOB_ID;
}

VI_API ViStatus viTerminate(ViSession vi, ViUInt16 degree, ViJobId jobId)
{
    return trace::Traced<viTerminateCall>(vi, "viTerminate", vi, degree, jobId);
}

}  // extern "C"
