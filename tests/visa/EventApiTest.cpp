// Service request events: the simulated instrument asks for service the
// IEEE 488.2 way (*SRE, *ESE, the status byte), and the session gets the
// event through its queue or its handlers.
#include "VisaApiFixture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Provokes service requests with ordinary commands and follows them to the sessions that enabled
// the event. The usual path is to enable a mechanism, choose the status bits that ask for service
// with *SRE, then send a command that sets such a bit, often the unknown "BOGUS". Queue tests
// collect the event with viWaitOnEvent; handler tests pass a record as the user pointer and check
// what the callback stored in it. Exception events are different: they come from a failed VISA
// call and reach the handler in the calling thread.
constexpr const char* kResource = "GPIB0::11::INSTR";

// Opens one session per test on an instrument shared by the tests, so TearDown has to undo the
// masks and status that a test leaves behind.
class EventTest : public VisaApiTest {
protected:
    void SetUp() override
    {
        VisaApiTest::SetUp();
        m_vi = Open(kResource);
    }
    void TearDown() override
    {
        // The instrument outlives the test: leave it asking for nothing.
        Write(m_vi, "*SRE 0;*ESE 0;*CLS");
        ViUInt16 stb = 0;
        // A serial poll clears RQS, so a request that the test did not read is gone before the
        // next one starts.
        viReadSTB(m_vi, &stb);
        viClose(m_vi);
        VisaApiTest::TearDown();
    }
    // Waits for one service request and returns the status of the wait. Without `context` the
    // event is closed here; with it the caller owns the event and must close it. When the wait
    // fails there is no event to close.
    ViStatus WaitOne(ViSession vi, ViUInt32 timeout, ViEvent* context = nullptr)
    {
        ViEventType type = 0;
        ViEvent event = VI_NULL;
        const ViStatus status = viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, timeout, &type, context ? context : &event);
        // VISA errors are negative, while positive codes are successes with extra information, so
        // an event has arrived for zero and above.
        if (status >= VI_SUCCESS) {
            EXPECT_EQ(type, VI_EVENT_SERVICE_REQ);
            if (!context) {
                EXPECT_EQ(viClose(event), VI_SUCCESS);
            }
        }
        return status;
    }
    ViSession m_vi = VI_NULL;
};

TEST_F(EventTest, ErrorWithSreBitTwoQueuesOneServiceRequest)
{
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // The mask 4 selects bit 2 of the status byte, the error bit, as a reason for service.
    ASSERT_EQ(Write(m_vi, "*SRE 4"), VI_SUCCESS);
    EXPECT_EQ(WaitOne(m_vi, 0), VI_ERROR_TMO) << "no reason for service yet";
    ASSERT_EQ(Write(m_vi, "BOGUS"), VI_SUCCESS);
    ViEvent context = VI_NULL;
    // Plain VI_SUCCESS also says that the queue is now empty; a second event still waiting would
    // give VI_SUCCESS_QUEUE_NEMPTY.
    ASSERT_EQ(WaitOne(m_vi, 0, &context), VI_SUCCESS);
    ViEventType type = 0;
    EXPECT_EQ(viGetAttribute(context, VI_ATTR_EVENT_TYPE, &type), VI_SUCCESS);
    EXPECT_EQ(type, VI_EVENT_SERVICE_REQ);
    EXPECT_EQ(viClose(context), VI_SUCCESS);
    ViUInt16 stb = 0;
    EXPECT_EQ(viReadSTB(m_vi, &stb), VI_SUCCESS);
    // 0x40 for RQS plus 0x04 for the error bit makes 0x44.
    EXPECT_EQ(stb, 0x44) << "RQS and the error bit";
    EXPECT_EQ(viReadSTB(m_vi, &stb), VI_SUCCESS);
    EXPECT_EQ(stb, 0x04) << "the serial poll cleared RQS";
    // 64 for the summary bit plus 4 for the error bit makes 68. The two serial polls cleared RQS
    // but not the summary, since the error is still there.
    EXPECT_EQ(Query(m_vi, "*STB?"), "68\n") << "*STB? shows the summary bit, not RQS";
    ASSERT_EQ(Write(m_vi, "BOGUS"), VI_SUCCESS);
    // A request is raised when the summary goes from off to on. The second error finds it already
    // on, so nothing is queued.
    EXPECT_EQ(WaitOne(m_vi, 0), VI_ERROR_TMO) << "the summary stayed on: no new request";
}

TEST_F(EventTest, OperationCompleteThroughTheEventStatusRegister)
{
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // Two masks in a row: *ESE 1 passes the operation complete bit into the event summary, bit 5
    // of the status byte, and *SRE 32 makes that bit ask for service. Without either one, *OPC
    // would raise no request.
    ASSERT_EQ(Write(m_vi, "*ESE 1;*SRE 32"), VI_SUCCESS);
    EXPECT_EQ(Query(m_vi, "*ESE?;*SRE?"), "1;32\n");
    ASSERT_EQ(Write(m_vi, "*OPC"), VI_SUCCESS);
    EXPECT_EQ(WaitOne(m_vi, 0), VI_SUCCESS);
    EXPECT_EQ(Query(m_vi, "*ESR?"), "1\n");
    EXPECT_EQ(Query(m_vi, "*ESR?"), "0\n") << "reading the register clears it";
}

TEST_F(EventTest, EverySessionOnTheInstrumentGetsTheEvent)
{
    const ViSession other = Open(kResource);
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    ASSERT_EQ(viEnableEvent(other, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    // The command goes through one session only, yet both must get an event: the request belongs
    // to the instrument and each session has its own queue.
    ASSERT_EQ(Write(m_vi, "*SRE 4;BOGUS"), VI_SUCCESS);
    EXPECT_EQ(WaitOne(m_vi, 0), VI_SUCCESS);
    EXPECT_EQ(WaitOne(other, 0), VI_SUCCESS);
    viClose(other);
}

// A request raised by another thread ends a wait before its time-out.
TEST_F(EventTest, WaitEndsWhenTheRequestComes)
{
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    ASSERT_EQ(Write(m_vi, "*SRE 4"), VI_SUCCESS);
    // The thread writes through its own session while m_vi is busy waiting.
    const ViSession writer = Open(kResource);
    std::thread raise([&] {
        // Gives the main thread time to enter the wait. Should the request come first, it is
        // queued and the wait still succeeds.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Write(writer, "BOGUS");
    });
    // EXPECT and not ASSERT: an early return would destroy a thread that can still be joined,
    // which ends the whole program.
    EXPECT_EQ(WaitOne(m_vi, 100000), VI_SUCCESS);  // 1 s on this bench's scale
    raise.join();
    viClose(writer);
}

TEST_F(EventTest, DiscardEmptiesTheQueue)
{
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(viDiscardEvents(m_vi, VI_EVENT_SERVICE_REQ, VI_QUEUE), VI_SUCCESS_QUEUE_EMPTY);
    ASSERT_EQ(Write(m_vi, "*SRE 4;BOGUS"), VI_SUCCESS);
    // Plain VI_SUCCESS, unlike the queue-empty status above, shows that an event was really
    // dropped.
    EXPECT_EQ(viDiscardEvents(m_vi, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_SUCCESS);
    // The event is still enabled, so an empty queue gives a time-out; after viDisableEvent the
    // same wait is refused at once.
    EXPECT_EQ(WaitOne(m_vi, 0), VI_ERROR_TMO);
    EXPECT_EQ(viDisableEvent(m_vi, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH), VI_SUCCESS);
    EXPECT_EQ(WaitOne(m_vi, 0), VI_ERROR_NENABLED);
}

// What the handlers were called with, and a way to wait for a call.
struct HandlerLog {
    // Guards `calls` and `stbInHandler`, which the handler writes on another thread than the
    // test's.
    std::mutex mutex;
    std::condition_variable called;
    std::vector<std::pair<ViSession, ViEventType>> calls;
    ViUInt16 stbInHandler = 0;

    // Returns false if fewer than `n` calls have come after 5 seconds. The predicate is checked
    // before sleeping, so a call made before the wait began is not missed.
    bool WaitFor(std::size_t n)
    {
        std::unique_lock lock(mutex);
        return called.wait_for(lock, std::chrono::seconds(5), [&] { return calls.size() >= n; });
    }
    std::size_t Count()
    {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

// Runs on the library's thread and stores the call in the HandlerLog that was given as the user
// pointer at installation.
ViStatus Record(ViSession vi, ViEventType type, ViEvent context, ViAddr user)
{
    auto* log = static_cast<HandlerLog*>(user);
    ViEventType contextType = 0;
    viGetAttribute(context, VI_ATTR_EVENT_TYPE, &contextType);
    ViUInt16 stb = 0;
    viReadSTB(vi, &stb);  // a handler may talk to the session
    // Locked only after the VISA calls, so the test thread is never held up by them while it looks
    // at the log.
    std::lock_guard lock(log->mutex);
    log->stbInHandler = stb;
    // A context whose type differs from the argument is stored as type 0, which makes the test's
    // comparison fail.
    log->calls.emplace_back(vi, contextType == type ? type : 0);
    log->called.notify_all();
    return VI_SUCCESS;
}

TEST_F(EventTest, HandlerIsCalledOnItsOwnThread)
{
    HandlerLog log;
    ASSERT_EQ(viInstallHandler(m_vi, VI_EVENT_SERVICE_REQ, Record, &log), VI_SUCCESS);
    // The handler has to be installed first: enabling VI_HNDLR without one is refused, as the
    // table of calls below shows.
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_SUCCESS);
    ASSERT_EQ(Write(m_vi, "*SRE 4;BOGUS"), VI_SUCCESS);
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_EQ(log.calls[0], std::make_pair(m_vi, static_cast<ViEventType>(VI_EVENT_SERVICE_REQ)));
    // RQS is still set in this value, so the handler's serial poll was the first one after the
    // request.
    EXPECT_EQ(log.stbInHandler, 0x44);
    EXPECT_EQ(viDisableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_HNDLR), VI_SUCCESS);
    // `log` is a local variable, so the handler that points to it is removed before the test
    // returns.
    EXPECT_EQ(viUninstallHandler(m_vi, VI_EVENT_SERVICE_REQ, Record, &log), VI_SUCCESS);
    EXPECT_EQ(viUninstallHandler(m_vi, VI_EVENT_SERVICE_REQ, Record, &log), VI_ERROR_HNDLR_NINSTALLED);
}

TEST_F(EventTest, SuspendedHandlerGetsTheRequestOnceEnabled)
{
    HandlerLog log;
    ASSERT_EQ(viInstallHandler(m_vi, VI_EVENT_SERVICE_REQ, Record, &log), VI_SUCCESS);
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_SUSPEND_HNDLR, VI_NULL), VI_SUCCESS);
    ASSERT_EQ(Write(m_vi, "*SRE 4;BOGUS"), VI_SUCCESS);
    // Leaves time for a call that should not come; counting at once could pass while one was still
    // on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(log.Count(), 0u);
    // Nothing new is sent to the instrument here: the request kept during suspension is delivered
    // by this change of mechanism.
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_HNDLR, VI_NULL), VI_SUCCESS);
    ASSERT_TRUE(log.WaitFor(1));
    viDisableEvent(m_vi, VI_EVENT_SERVICE_REQ, VI_ALL_MECH);
    EXPECT_EQ(viUninstallHandler(m_vi, VI_EVENT_SERVICE_REQ, VI_ANY_HNDLR, nullptr), VI_SUCCESS);
}

struct EventCallCase {
    const char* name;
    std::function<ViStatus(ViSession)> call;
    ViStatus status;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const EventCallCase& c, std::ostream* out)
{
    *out << c.name;
}

class EventCalls : public EventTest, public testing::WithParamInterface<EventCallCase> {};

TEST_P(EventCalls, ReturnTheStandardStatus)
{
    EXPECT_EQ(GetParam().call(m_vi), GetParam().status);
    // Undoes what a case may have enabled or installed. The statuses are ignored because a refused
    // call leaves nothing to undo.
    viDisableEvent(m_vi, VI_ALL_ENABLED_EVENTS, VI_ALL_MECH);
    viUninstallHandler(m_vi, VI_EVENT_SERVICE_REQ, VI_ANY_HNDLR, nullptr);
}

// Returns the second status only: enabling again is a success with its own code, not an error.
ViStatus EnableTwice(ViSession vi)
{
    viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL);
    return viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE, VI_NULL);
}

// The statuses tell apart what was wrong: the event, the mechanism, the handler or the object.
// Handler and suspended handler exclude each other, so asking for both is a mechanism error, as is
// asking for none.
INSTANTIATE_TEST_SUITE_P(
    Table, EventCalls,
    testing::Values(
        EventCallCase{"enable_unknown_event", [](ViSession vi) { return viEnableEvent(vi, 0x3FFF2001, VI_QUEUE, 0); },
                      VI_ERROR_INV_EVENT},
        EventCallCase{"enable_handler_without_one",
                      [](ViSession vi) { return viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_HNDLR, 0); },
                      VI_ERROR_HNDLR_NINSTALLED},
        EventCallCase{
            "enable_handler_and_suspended",
            [](ViSession vi) { return viEnableEvent(vi, VI_EVENT_SERVICE_REQ, VI_HNDLR | VI_SUSPEND_HNDLR, 0); },
            VI_ERROR_INV_MECH},
        EventCallCase{"enable_no_mechanism", [](ViSession vi) { return viEnableEvent(vi, VI_EVENT_SERVICE_REQ, 0, 0); },
                      VI_ERROR_INV_MECH},
        EventCallCase{"enable_twice", EnableTwice, VI_SUCCESS_EVENT_EN},
        EventCallCase{"disable_not_enabled",
                      [](ViSession vi) { return viDisableEvent(vi, VI_EVENT_SERVICE_REQ, VI_QUEUE); },
                      VI_SUCCESS_EVENT_DIS},
        EventCallCase{"wait_not_enabled",
                      [](ViSession vi) { return viWaitOnEvent(vi, VI_EVENT_SERVICE_REQ, 0, nullptr, nullptr); },
                      VI_ERROR_NENABLED},
        EventCallCase{"wait_unknown_event",
                      [](ViSession vi) { return viWaitOnEvent(vi, 0x3FFF2001, 0, nullptr, nullptr); },
                      VI_ERROR_INV_EVENT},
        EventCallCase{"install_no_handler",
                      [](ViSession vi) { return viInstallHandler(vi, VI_EVENT_SERVICE_REQ, nullptr, nullptr); },
                      VI_ERROR_INV_HNDLR_REF},
        EventCallCase{"uninstall_none",
                      [](ViSession vi) { return viUninstallHandler(vi, VI_EVENT_SERVICE_REQ, Record, nullptr); },
                      VI_ERROR_HNDLR_NINSTALLED},
        EventCallCase{"discard_bad_mechanism",
                      [](ViSession vi) { return viDiscardEvents(vi, VI_EVENT_SERVICE_REQ, 0); }, VI_ERROR_INV_MECH},
        EventCallCase{"enable_on_resource_manager",
                      [](ViSession) {
                          ViSession rm = VI_NULL;
                          viOpenDefaultRM(&rm);
                          // The status is kept in a variable so that the resource manager can be
                          // closed before it is returned.
                          const ViStatus status = viEnableEvent(rm, VI_EVENT_SERVICE_REQ, VI_QUEUE, 0);
                          viClose(rm);
                          return status;
                      },
                      VI_ERROR_INV_OBJECT}));

}  // namespace

namespace {

// Needs no mutex, unlike HandlerLog, because the handler fills it in the test's own thread before
// the failed call returns.
struct ExceptionSeen {
    std::thread::id thread;
    ViStatus status = 0;
    std::string operation;
};

ViStatus OnException(ViSession, ViEventType, ViEvent context, ViAddr user)
{
    auto* seen = static_cast<ExceptionSeen*>(user);
    seen->thread = std::this_thread::get_id();
    viGetAttribute(context, VI_ATTR_STATUS, &seen->status);
    char name[VI_FIND_BUFLEN] = "";
    viGetAttribute(context, VI_ATTR_OPER_NAME, name);
    // The buffer ends with this call, so the name is copied into the record.
    seen->operation = name;
    return VI_SUCCESS;
}

TEST_F(EventTest, FailedCallReachesTheExceptionHandlerInItsOwnThread)
{
    ExceptionSeen seen;
    ASSERT_EQ(viInstallHandler(m_vi, VI_EVENT_EXCEPTION, OnException, &seen), VI_SUCCESS);
    // Exceptions cannot be queued, as they are handled inside the failing call; the handler
    // mechanism is the one accepted.
    EXPECT_EQ(viEnableEvent(m_vi, VI_EVENT_EXCEPTION, VI_QUEUE, VI_NULL), VI_ERROR_INV_MECH);
    ASSERT_EQ(viEnableEvent(m_vi, VI_EVENT_EXCEPTION, VI_HNDLR, VI_NULL), VI_SUCCESS);
    ViByte buffer[4];
    // No query was sent, so the read has nothing to fetch and its time-out provokes the exception.
    EXPECT_EQ(viRead(m_vi, buffer, sizeof buffer, nullptr), VI_ERROR_TMO);
    EXPECT_EQ(seen.thread, std::this_thread::get_id());
    EXPECT_EQ(seen.status, VI_ERROR_TMO);
    EXPECT_EQ(seen.operation, "viRead");
    // Cleared so that the values of the first failure cannot be taken for a new handler call.
    seen = {};
    EXPECT_EQ(Query(m_vi, "*OPC?"), "1\n");
    EXPECT_EQ(seen.status, 0) << "no handler call for a call that succeeds";
    ViUInt16 value = 0;
    // A GPIB session has no register access. This second failure also shows that the handler stays
    // enabled after its first call.
    EXPECT_EQ(viIn16(m_vi, VI_A16_SPACE, 0, &value), VI_ERROR_NSUP_OPER);
    EXPECT_EQ(seen.operation, "viIn16");
    EXPECT_EQ(viDisableEvent(m_vi, VI_EVENT_EXCEPTION, VI_HNDLR), VI_SUCCESS);
    EXPECT_EQ(viUninstallHandler(m_vi, VI_EVENT_EXCEPTION, OnException, &seen), VI_SUCCESS);
}

}  // namespace
