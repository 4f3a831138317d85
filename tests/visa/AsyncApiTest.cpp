// Asynchronous transfers and their completion events.
#include "VisaApiFixture.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Runs asynchronous reads and writes on a message-based instrument and checks the completion event
// that each finished job leaves. The fixture enables the completion queue before a test body
// starts, and Next() takes one event off that queue and turns it into plain values to compare with
// the job id, count and buffer. The handler test shares a Calls object between Note() and the
// waiting test. The last test uses the plain base fixture, because it closes its session itself
// while jobs are outstanding.
constexpr const char* kResource = "GPIB0::13::INSTR";

class AsyncIo : public VisaApiTest {
protected:
    void SetUp() override
    {
        VisaApiTest::SetUp();
        m_vi = Open(kResource);
        // Enabled before a test starts a transfer, since a completion that occurs while the event
        // is disabled is not queued.
        ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_IO_COMPLETION, VI_QUEUE, VI_NULL), VI_SUCCESS);
    }
    void TearDown() override
    {
        viClose(m_vi);
        VisaApiTest::TearDown();
    }
    // Holds copies, because Next() closes the event context they came from; only buffer still
    // points at the test's own array.
    struct Completion {
        ViStatus status = 0;
        ViJobId job = 0;
        ViUInt32 count = 0;
        ViBuf buffer = nullptr;
        std::string operation;
    };
    // Waits (one second at most on this bench) for the next completion.
    Completion Next()
    {
        ViEventType type = 0;
        ViEvent context = VI_NULL;
        Completion c;
        // Success codes above VI_SUCCESS are accepted too: with two jobs finished, the first wait
        // can report that the queue is not yet empty.
        EXPECT_GE(viWaitOnEvent(m_vi, VI_EVENT_IO_COMPLETION, 100000, &type, &context), VI_SUCCESS);
        EXPECT_EQ(type, VI_EVENT_IO_COMPLETION);
        char name[VI_FIND_BUFLEN] = "";
        EXPECT_EQ(viGetAttribute(context, VI_ATTR_STATUS, &c.status), VI_SUCCESS);
        EXPECT_EQ(viGetAttribute(context, VI_ATTR_JOB_ID, &c.job), VI_SUCCESS);
        EXPECT_EQ(viGetAttribute(context, VI_ATTR_RET_COUNT_32, &c.count), VI_SUCCESS);
        EXPECT_EQ(viGetAttribute(context, VI_ATTR_BUFFER, &c.buffer), VI_SUCCESS);
        EXPECT_EQ(viGetAttribute(context, VI_ATTR_OPER_NAME, name), VI_SUCCESS);
        c.operation = name;
        // A context taken from the queue belongs to the caller, who must close it.
        EXPECT_EQ(viClose(context), VI_SUCCESS);
        return c;
    }
    ViSession m_vi = VI_NULL;
};

TEST_F(AsyncIo, WriteThenReadCompleteWithTheirCounts)
{
    static const char kQuery[] = "*IDN?";
    ViJobId writeJob = 0, readJob = 0;
    ASSERT_EQ(viWriteAsync(m_vi, reinterpret_cast<ViConstBuf>(kQuery), 5, &writeJob), VI_SUCCESS);
    const Completion written = Next();
    EXPECT_EQ(written.status, VI_SUCCESS);
    EXPECT_EQ(written.job, writeJob);
    EXPECT_EQ(written.count, 5u);
    EXPECT_EQ(written.operation, "viWriteAsync");

    ViByte reply[64] = {};
    ASSERT_EQ(viReadAsync(m_vi, reply, sizeof reply, &readJob), VI_SUCCESS);
    EXPECT_NE(readJob, writeJob);
    const Completion read = Next();
    EXPECT_EQ(read.status, VI_SUCCESS);
    EXPECT_EQ(read.job, readJob);
    EXPECT_EQ(read.buffer, reply);
    // The count sets the length, here 23 of the 64 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply), read.count), "OTHERCO,MESSAGES,0,1.0\n");
    EXPECT_EQ(read.operation, "viReadAsync");
}

// Starting the read succeeds; the time-out appears only as the status in its completion event.
TEST_F(AsyncIo, ReadWithNothingToReadCompletesWithATimeOut)
{
    ViByte reply[8];
    ViJobId job = 0;
    ASSERT_EQ(viReadAsync(m_vi, reply, sizeof reply, &job), VI_SUCCESS);
    const Completion c = Next();
    EXPECT_EQ(c.status, VI_ERROR_TMO);
    EXPECT_EQ(c.count, 0u);
}

TEST_F(AsyncIo, TerminateAbortsAJobNotYetStarted)
{
    ASSERT_EQ(viSetAttribute(m_vi, VI_ATTR_TMO_VALUE, 30000), VI_SUCCESS);  // 300 ms on this bench
    ViByte first[8], second[8];
    ViJobId slow = 0, waiting = 0;
    // With no reply to fetch, this read occupies the session for its 300 ms and so keeps the
    // second one waiting.
    ASSERT_EQ(viReadAsync(m_vi, first, sizeof first, &slow), VI_SUCCESS);
    ASSERT_EQ(viReadAsync(m_vi, second, sizeof second, &waiting), VI_SUCCESS);
    EXPECT_EQ(viTerminate(m_vi, 0, waiting), VI_SUCCESS);
    const Completion a = Next();
    const Completion b = Next();
    EXPECT_EQ(a.job, slow);
    EXPECT_EQ(a.status, VI_ERROR_TMO);
    EXPECT_EQ(b.job, waiting);
    EXPECT_EQ(b.status, VI_ERROR_ABORT);
    // An id that no job has is refused, while VI_NULL means all jobs and succeeds even when none
    // is left.
    EXPECT_EQ(viTerminate(m_vi, 0, 0x7FFFFFF0), VI_ERROR_INV_JOB_ID);
    EXPECT_EQ(viTerminate(m_vi, 0, VI_NULL), VI_SUCCESS);
}

struct Calls {
    std::mutex mutex;
    std::condition_variable called;
    ViEventType type = 0;
};

// May run on another thread, so the type is written under the mutex that the waiting test holds
// when it looks.
ViStatus Note(ViSession, ViEventType type, ViEvent, ViAddr user)
{
    auto* calls = static_cast<Calls*>(user);
    std::lock_guard lock(calls->mutex);
    calls->type = type;
    calls->called.notify_all();
    return VI_SUCCESS;
}

TEST_F(AsyncIo, CompletionReachesAHandler)
{
    Calls calls;
    ASSERT_EQ(viInstallHandler(m_vi, VI_EVENT_IO_COMPLETION, Note, &calls), VI_SUCCESS);
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_IO_COMPLETION, VI_HNDLR, VI_NULL), VI_SUCCESS);
    static const char kCommand[] = "*CLS";
    ViJobId job = 0;
    ASSERT_EQ(viWriteAsync(m_vi, reinterpret_cast<ViConstBuf>(kCommand), 4, &job), VI_SUCCESS);
    std::unique_lock lock(calls.mutex);
    // The predicate covers a handler that ran before the wait began; type 0 means not called yet.
    EXPECT_TRUE(calls.called.wait_for(lock, std::chrono::seconds(5), [&] { return calls.type != 0; }));
    EXPECT_EQ(calls.type, VI_EVENT_IO_COMPLETION);
    lock.unlock();
    viDisableEvent(m_vi, VI_EVENT_IO_COMPLETION, VI_HNDLR);
    // Removed before calls goes out of scope, as the library holds its address until then.
    EXPECT_EQ(viUninstallHandler(m_vi, VI_EVENT_IO_COMPLETION, Note, &calls), VI_SUCCESS);
    ViEventType type = 0;
    EXPECT_EQ(viWaitOnEvent(m_vi, VI_ALL_ENABLED_EVENTS, 100000, &type, nullptr), VI_SUCCESS);
    EXPECT_EQ(type, VI_EVENT_IO_COMPLETION) << "the queue got it too";
}

TEST_F(AsyncIo, RegisterOnlyDeviceHasNoTransfers)
{
    const ViSession registers = Open("VXI0::16::INSTR");
    ViByte buffer[4];
    // Starts non-zero, so the check for VI_NULL proves that the refused call wrote it.
    ViJobId job = 7;
    EXPECT_EQ(viReadAsync(registers, buffer, 4, &job), VI_ERROR_NSUP_OPER);
    EXPECT_EQ(job, static_cast<ViJobId>(VI_NULL));
    viClose(registers);
}

}  // namespace

namespace {

TEST_F(VisaApiTest, CloseEndsTheSessionsJobsBeforeItReturns)
{
    const ViSession vi = Open(kResource);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 20000), VI_SUCCESS);  // 200 ms on this bench
    // Leaves a reply longer than one 8-byte buffer, so a queued read that did run would find bytes
    // to put over the 0x5A pattern.
    ASSERT_EQ(Write(vi, "*IDN?"), VI_SUCCESS);
    ViByte running[8];
    ViByte queued[8];
    std::memset(queued, 0x5A, sizeof queued);
    ViJobId a = 0, b = 0;
    ASSERT_EQ(viReadAsync(vi, running, sizeof running, &a), VI_SUCCESS);
    ASSERT_EQ(viReadAsync(vi, queued, sizeof queued, &b), VI_SUCCESS);
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
    // Gives a job that outlived viClose time to show itself in the buffer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (ViByte byte : queued)
        EXPECT_EQ(byte, 0x5A) << "the job queued behind never ran";
}

}  // namespace
