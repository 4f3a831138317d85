// viLock and viUnlock: two sessions on one resource, step by step: what
// each call returns, whether the other session may still talk, and the
// lock state the resource reports.
#include "VisaApiFixture.h"

#include <thread>
#include <vector>

namespace {

constexpr const char* kResource = "GPIB0::12::INSTR";

enum class Op { LockExclusive, LockShared, Unlock, Write, In16, LockBogus };

struct LockStep {
    int session;  // 0 or 1
    Op op;
    const char* key;  // shared locks: requested key; "@0" the key session 0 was granted
    ViStatus status;
    ViAccessMode stateAfter;
};

struct LockCase {
    const char* name;
    std::vector<LockStep> steps;
};

void PrintTo(const LockCase& c, std::ostream* out)
{
    *out << c.name;
}

class LockTable : public VisaApiTest, public testing::WithParamInterface<LockCase> {
protected:
    void TearDown() override
    {
        for (ViSession vi : m_vi)
            viClose(vi);
        VisaApiTest::TearDown();
    }
    ViSession m_vi[2] = {VI_NULL, VI_NULL};
};

TEST_P(LockTable, GrantsRefusesAndReleases)
{
    m_vi[0] = Open(kResource);
    m_vi[1] = Open(kResource);
    std::string granted[2];
    int n = 0;
    for (const LockStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        const ViSession vi = m_vi[step.session];
        char key[VI_FIND_BUFLEN] = "";
        const char* requested = step.key && std::string(step.key) == "@0" ? granted[0].c_str() : step.key;
        ViStatus status = VI_SUCCESS;
        switch (step.op) {
        case Op::LockExclusive:
            status = viLock(vi, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr);
            break;
        case Op::LockShared:
            status = viLock(vi, VI_SHARED_LOCK, 0, requested, key);
            if (status >= VI_SUCCESS)
                granted[step.session] = key;
            break;
        case Op::LockBogus:
            status = viLock(vi, 7, 0, nullptr, key);
            break;
        case Op::Unlock:
            status = viUnlock(vi);
            break;
        case Op::Write:
            status = Write(vi, "*CLS");
            break;
        case Op::In16: {
            ViUInt16 value = 0;
            status = viIn16(vi, VI_A16_SPACE, 0, &value);
            break;
        }
        }
        EXPECT_EQ(status, step.status);
        ViUInt32 state = 99;
        ASSERT_EQ(viGetAttribute(m_vi[1 - step.session], VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
        EXPECT_EQ(state, step.stateAfter);
    }
}

constexpr ViAccessMode kNone = VI_NO_LOCK;
constexpr ViAccessMode kExcl = VI_EXCLUSIVE_LOCK;
constexpr ViAccessMode kShared = VI_SHARED_LOCK;

INSTANTIATE_TEST_SUITE_P(Table, LockTable,
                         testing::Values(LockCase{"exclusive_keeps_the_other_out",
                                                  {{0, Op::LockExclusive, nullptr, VI_SUCCESS, kExcl},
                                                   {1, Op::Write, nullptr, VI_ERROR_RSRC_LOCKED, kExcl},
                                                   {1, Op::In16, nullptr, VI_ERROR_NSUP_OPER, kExcl},
                                                   {1, Op::LockExclusive, nullptr, VI_ERROR_TMO, kExcl},
                                                   {1, Op::LockShared, "k", VI_ERROR_TMO, kExcl},
                                                   {0, Op::Write, nullptr, VI_SUCCESS, kExcl},
                                                   {0, Op::Unlock, nullptr, VI_SUCCESS, kNone},
                                                   {1, Op::Write, nullptr, VI_SUCCESS, kNone}}},
                                         LockCase{"exclusive_nests",
                                                  {{0, Op::LockExclusive, nullptr, VI_SUCCESS, kExcl},
                                                   {0, Op::LockExclusive, nullptr, VI_SUCCESS_NESTED_EXCLUSIVE, kExcl},
                                                   {0, Op::Unlock, nullptr, VI_SUCCESS, kExcl},
                                                   {1, Op::Write, nullptr, VI_ERROR_RSRC_LOCKED, kExcl},
                                                   {0, Op::Unlock, nullptr, VI_SUCCESS, kNone},
                                                   {0, Op::Unlock, nullptr, VI_ERROR_SESN_NLOCKED, kNone}}},
                                         LockCase{"shared_by_key",
                                                  {{0, Op::LockShared, "bench-key", VI_SUCCESS, kShared},
                                                   {1, Op::Write, nullptr, VI_ERROR_RSRC_LOCKED, kShared},
                                                   {1, Op::LockShared, "other-key", VI_ERROR_TMO, kShared},
                                                   {1, Op::LockExclusive, nullptr, VI_ERROR_TMO, kShared},
                                                   {1, Op::LockShared, "bench-key", VI_SUCCESS, kShared},
                                                   {1, Op::Write, nullptr, VI_SUCCESS, kShared},
                                                   {1, Op::LockShared, nullptr, VI_SUCCESS_NESTED_SHARED, kShared},
                                                   {0, Op::Unlock, nullptr, VI_SUCCESS, kShared},
                                                   {1, Op::Unlock, nullptr, VI_SUCCESS, kShared},
                                                   {1, Op::Unlock, nullptr, VI_SUCCESS, kNone}}},
                                         LockCase{"shared_with_a_made_up_key",
                                                  {{0, Op::LockShared, nullptr, VI_SUCCESS, kShared},
                                                   {1, Op::LockShared, nullptr, VI_ERROR_TMO, kShared},
                                                   {1, Op::LockShared, "@0", VI_SUCCESS, kShared},
                                                   {1, Op::Write, nullptr, VI_SUCCESS, kShared}}},
                                         LockCase{"exclusive_on_top_of_own_shared",
                                                  {{0, Op::LockShared, "k", VI_SUCCESS, kShared},
                                                   {1, Op::LockShared, "k", VI_SUCCESS, kShared},
                                                   {0, Op::LockExclusive, nullptr, VI_SUCCESS, kExcl},
                                                   {1, Op::Write, nullptr, VI_ERROR_RSRC_LOCKED, kExcl},
                                                   {0, Op::Unlock, nullptr, VI_SUCCESS, kShared},
                                                   {1, Op::Write, nullptr, VI_SUCCESS, kShared},
                                                   {0, Op::Unlock, nullptr, VI_SUCCESS, kShared}}},
                                         LockCase{"bad_requests",
                                                  {{0, Op::LockBogus, nullptr, VI_ERROR_INV_LOCK_TYPE, kNone},
                                                   {0, Op::Unlock, nullptr, VI_ERROR_SESN_NLOCKED, kNone}}}));

TEST_F(VisaApiTest, RegisterAccessOfALockedCardIsRefused)
{
    const ViSession owner = Open("GPIB-VXI0::72::INSTR");
    const ViSession other = Open("GPIB-VXI0::72::INSTR");
    ASSERT_EQ(viLock(owner, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    ViUInt16 value = 0;
    EXPECT_EQ(viIn16(other, VI_A16_SPACE, 0, &value), VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(viIn16(owner, VI_A16_SPACE, 0, &value), VI_SUCCESS);
    ViUInt32 tmo = 0;
    EXPECT_EQ(viGetAttribute(other, VI_ATTR_TMO_VALUE, &tmo), VI_SUCCESS) << "attributes stay readable";
    EXPECT_EQ(viClose(owner), VI_SUCCESS);
    EXPECT_EQ(viIn16(other, VI_A16_SPACE, 0, &value), VI_SUCCESS) << "closing drops the lock";
    EXPECT_EQ(viClose(other), VI_SUCCESS);
}

TEST_F(VisaApiTest, OpenWithExclusiveLockIsGrantedOnce)
{
    ViSession first = VI_NULL, second = VI_NULL, plain = VI_NULL;
    ASSERT_EQ(viOpen(m_rm, kResource, VI_EXCLUSIVE_LOCK, 0, &first), VI_SUCCESS);
    ViUInt32 state = 0;
    EXPECT_EQ(viGetAttribute(first, VI_ATTR_RSRC_LOCK_STATE, &state), VI_SUCCESS);
    EXPECT_EQ(state, static_cast<ViUInt32>(VI_EXCLUSIVE_LOCK));
    EXPECT_EQ(viOpen(m_rm, kResource, VI_EXCLUSIVE_LOCK, 0, &second), VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(second, static_cast<ViSession>(VI_NULL));
    ASSERT_EQ(viOpen(m_rm, kResource, VI_NULL, 0, &plain), VI_SUCCESS);
    EXPECT_EQ(Write(plain, "*CLS"), VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(viClose(first), VI_SUCCESS);
    EXPECT_EQ(Write(plain, "*CLS"), VI_SUCCESS);
    EXPECT_EQ(viClose(plain), VI_SUCCESS);
}

// A lock waited for is granted when its holder lets go within the time-out.
TEST_F(VisaApiTest, LockWaitEndsWhenTheHolderUnlocks)
{
    const ViSession holder = Open(kResource);
    const ViSession waiter = Open(kResource);
    ASSERT_EQ(viLock(holder, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_SUCCESS);
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        viUnlock(holder);
    });
    // 100 s on this bench's scale of 0.01: one second at most.
    EXPECT_EQ(viLock(waiter, VI_EXCLUSIVE_LOCK, 100000, nullptr, nullptr), VI_SUCCESS);
    release.join();
    EXPECT_EQ(Write(holder, "*CLS"), VI_ERROR_RSRC_LOCKED);
    EXPECT_EQ(viUnlock(waiter), VI_SUCCESS);
    viClose(holder);
    viClose(waiter);
}

TEST_F(VisaApiTest, LocksNeedAnInstrumentSession)
{
    EXPECT_EQ(viLock(m_rm, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_ERROR_NSUP_OPER);
    EXPECT_EQ(viUnlock(m_rm), VI_ERROR_NSUP_OPER);
    EXPECT_EQ(viLock(0x7FFFFFFF, VI_EXCLUSIVE_LOCK, 0, nullptr, nullptr), VI_ERROR_INV_OBJECT);
}

}  // namespace

namespace {

// Every status the client families return has its standard name and a text.
TEST_F(VisaApiTest, EveryClientStatusHasADescription)
{
    const std::pair<ViStatus, const char*> statuses[] = {
        {VI_SUCCESS_NESTED_EXCLUSIVE, "VI_SUCCESS_NESTED_EXCLUSIVE"},
        {VI_SUCCESS_NESTED_SHARED, "VI_SUCCESS_NESTED_SHARED"},
        {VI_SUCCESS_QUEUE_NEMPTY, "VI_SUCCESS_QUEUE_NEMPTY"},
        {VI_WARN_QUEUE_OVERFLOW, "VI_WARN_QUEUE_OVERFLOW"},
        {VI_ERROR_RSRC_LOCKED, "VI_ERROR_RSRC_LOCKED"},
        {VI_ERROR_INV_LOCK_TYPE, "VI_ERROR_INV_LOCK_TYPE"},
        {VI_ERROR_INV_ACCESS_KEY, "VI_ERROR_INV_ACCESS_KEY"},
        {VI_ERROR_SESN_NLOCKED, "VI_ERROR_SESN_NLOCKED"},
        {VI_ERROR_INV_HNDLR_REF, "VI_ERROR_INV_HNDLR_REF"},
        {VI_ERROR_NENABLED, "VI_ERROR_NENABLED"},
        {VI_ERROR_INV_FMT, "VI_ERROR_INV_FMT"},
        {VI_ERROR_INV_MASK, "VI_ERROR_INV_MASK"},
        {VI_ERROR_INV_PROT, "VI_ERROR_INV_PROT"},
        {VI_ERROR_INV_MODE, "VI_ERROR_INV_MODE"},
        {VI_ERROR_INV_WIDTH, "VI_ERROR_INV_WIDTH"},
        {VI_ERROR_NSUP_WIDTH, "VI_ERROR_NSUP_WIDTH"},
        {VI_ERROR_INV_LENGTH, "VI_ERROR_INV_LENGTH"},
        {VI_ERROR_ABORT, "VI_ERROR_ABORT"},
        {VI_ERROR_INV_JOB_ID, "VI_ERROR_INV_JOB_ID"},
        {VI_ERROR_FILE_ACCESS, "VI_ERROR_FILE_ACCESS"},
        {VI_ERROR_FILE_IO, "VI_ERROR_FILE_IO"},
    };
    for (const auto& [status, name] : statuses) {
        char text[VI_FIND_BUFLEN] = "";
        EXPECT_EQ(viStatusDesc(m_rm, status, text), VI_SUCCESS) << name;
        EXPECT_EQ(std::string(text).rfind(std::string(name) + ": ", 0), 0u) << text;
    }
}

}  // namespace
