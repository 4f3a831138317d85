// Message-based I/O through libvisa.so: counts, terminators, time-outs.
#include "VisaApiFixture.h"

#include <thread>
#include <vector>

namespace {

TEST_F(VisaApiTest, WriteWithOrWithoutLineFeedIsOneMessage)
{
    const ViSession vi = Open("GPIB-VXI0::72::INSTR");
    EXPECT_EQ(Query(vi, "*IDN?"), "CORVANTA,R7316A,0,A.08.00\n");
    EXPECT_EQ(Query(vi, "*IDN?\n"), "CORVANTA,R7316A,0,A.08.00\n");
    EXPECT_EQ(Query(vi, "SYST:CTYP? 1\n"), "CORVANTA,R7316A,0,A.08.00\n");
}

struct ReadStep {
    ViUInt32 count;
    ViStatus status;
    const char* bytes;
};

struct ReadCase {
    const char* name;
    bool termCharEnabled;
    char termChar;
    const char* query;
    std::vector<ReadStep> steps;
};

class ReadTest : public VisaApiTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, HonoursCountAndTerminator)
{
    const ReadCase& c = GetParam();
    const ViSession vi = Open("GPIB0::9::INSTR");
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, c.termCharEnabled), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, static_cast<unsigned char>(c.termChar)), VI_SUCCESS);
    ASSERT_EQ(Write(vi, "ROUT:CLOS (@201,203)"), VI_SUCCESS);
    ASSERT_EQ(Write(vi, c.query), VI_SUCCESS);
    for (const ReadStep& step : c.steps) {
        ViStatus status = VI_SUCCESS;
        EXPECT_EQ(Read(vi, step.count, status), step.bytes);
        EXPECT_EQ(status, step.status);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadTest,
    testing::Values(ReadCase{"whole", false, '\n', "ROUT:CLOS? (@200:203)", {{100, VI_SUCCESS, "0,1,0,1\n"}}},
                    ReadCase{
                        "exact count is END", false, '\n', "ROUT:CLOS? (@200:203)", {{8, VI_SUCCESS, "0,1,0,1\n"}}},
                    ReadCase{"cut by count",
                             false,
                             '\n',
                             "ROUT:CLOS? (@200:203)",
                             {{3, VI_SUCCESS_MAX_CNT, "0,1"}, {3, VI_SUCCESS_MAX_CNT, ",0,"}, {10, VI_SUCCESS, "1\n"}}},
                    ReadCase{"zero count", false, '\n', "*OPC?", {{0, VI_SUCCESS_MAX_CNT, ""}, {5, VI_SUCCESS, "1\n"}}},
                    ReadCase{"term char inside",
                             true,
                             ',',
                             "ROUT:CLOS? (@200:203)",
                             {{100, VI_SUCCESS_TERM_CHAR, "0,"},
                              {1, VI_SUCCESS_MAX_CNT, "1"},
                              {100, VI_SUCCESS_TERM_CHAR, ","},
                              {100, VI_SUCCESS_TERM_CHAR, "0,"},
                              {100, VI_SUCCESS, "1\n"}}},
                    ReadCase{"term char disabled", false, ',', "ROUT:CLOS? (@200:201)", {{100, VI_SUCCESS, "0,1\n"}}},
                    ReadCase{"line feed at END", true, '\n', "*OPC?", {{100, VI_SUCCESS, "1\n"}}}),
    [](const testing::TestParamInfo<ReadCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST_F(VisaApiTest, ReadWithNothingPendingTimesOut)
{
    const ViSession vi = Open("GPIB-VXI0::72::INSTR");
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 100), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    EXPECT_EQ(Read(vi, 10, status), "");
    EXPECT_EQ(status, VI_ERROR_TMO);
    ASSERT_EQ(Write(vi, "ROUT:CLOS (@101)"), VI_SUCCESS);  // a command has no reply
    Read(vi, 10, status);
    EXPECT_EQ(status, VI_ERROR_TMO);
}

TEST_F(VisaApiTest, ClearAndFlushDropTheReply)
{
    const ViSession vi = Open("GPIB-VXI0::72::INSTR");
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 10), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    ASSERT_EQ(Write(vi, "*IDN?"), VI_SUCCESS);
    EXPECT_EQ(viClear(vi), VI_SUCCESS);
    Read(vi, 10, status);
    EXPECT_EQ(status, VI_ERROR_TMO);
    ASSERT_EQ(Write(vi, "*IDN?"), VI_SUCCESS);
    EXPECT_EQ(viFlush(vi, VI_WRITE_BUF), VI_SUCCESS);
    EXPECT_EQ(viFlush(vi, VI_READ_BUF_DISCARD), VI_SUCCESS);
    Read(vi, 10, status);
    EXPECT_EQ(status, VI_ERROR_TMO);
    EXPECT_EQ(viFlush(vi, 0), VI_ERROR_INV_MASK);
}

TEST_F(VisaApiTest, BenchTimeOutsOnTheNthReadAndWrite)
{
    const ViSession vi = Open("GPIB0::6::INSTR");  // timeout_read: 2, timeout_write: 3
    ViStatus status = VI_SUCCESS;
    EXPECT_EQ(Query(vi, "*OPC?"), "1\n");       // write 1, read 1
    ASSERT_EQ(Write(vi, "*OPC?"), VI_SUCCESS);  // write 2
    Read(vi, 10, status);                       // read 2
    EXPECT_EQ(status, VI_ERROR_TMO);
    EXPECT_EQ(Write(vi, "*OPC?"), VI_ERROR_TMO);  // write 3
    EXPECT_EQ(Query(vi, "*OPC?"), "1\n");         // and on it goes
}

TEST_F(VisaApiTest, StatusByteShowsQueuedErrors)
{
    const ViSession vi = Open("GPIB0::22::INSTR");
    ViUInt16 stb = 0xFF;
    EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    EXPECT_EQ(stb, 0);
    ASSERT_EQ(Write(vi, "BOGUS"), VI_SUCCESS);
    EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    EXPECT_EQ(stb, 4);
    EXPECT_EQ(Query(vi, "SYST:ERR?"), "-113,\"Undefined header\"\n");
    EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    EXPECT_EQ(stb, 0);
}

TEST_F(VisaApiTest, RegisterOnlyDeviceRefusesMessages)
{
    const ViSession vi = Open("VXI0::16::INSTR");
    EXPECT_EQ(Write(vi, "*IDN?"), VI_ERROR_NSUP_OPER);
    ViStatus status = VI_SUCCESS;
    Read(vi, 10, status);
    EXPECT_EQ(status, VI_ERROR_NSUP_OPER);
    ViUInt16 stb = 0;
    EXPECT_EQ(viReadSTB(vi, &stb), VI_ERROR_NSUP_OPER);
}

TEST_F(VisaApiTest, NullBuffersAreRefused)
{
    const ViSession vi = Open("GPIB0::22::INSTR");
    ViUInt32 count = 7;
    EXPECT_EQ(viWrite(vi, nullptr, 5, &count), VI_ERROR_USER_BUF);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(viRead(vi, nullptr, 5, &count), VI_ERROR_USER_BUF);
    EXPECT_EQ(viReadSTB(vi, nullptr), VI_ERROR_USER_BUF);
    ASSERT_EQ(Write(vi, "*OPC?"), VI_SUCCESS);
    ViByte byte[2];
    EXPECT_EQ(viRead(vi, byte, 2, nullptr), VI_SUCCESS);  // the count is optional
}

// Sessions on the same card from several threads: each sees its own replies
// and the card sees every command.
TEST_F(VisaApiTest, ThreadsShareTheCardSafely)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            ViSession vi = VI_NULL;
            ASSERT_EQ(viOpen(m_rm, "GPIB0::9::INSTR", VI_NULL, 0, &vi), VI_SUCCESS);
            const std::string channel = std::to_string(500 + t);
            for (int i = 0; i < kRounds; ++i) {
                ASSERT_EQ(Write(vi, "ROUT:CLOS (@" + channel + ")"), VI_SUCCESS);
                ASSERT_EQ(Query(vi, "ROUT:CLOS? (@" + channel + ")"), "1\n");
                ASSERT_EQ(Write(vi, "ROUT:OPEN (@" + channel + ")"), VI_SUCCESS);
            }
            EXPECT_EQ(viClose(vi), VI_SUCCESS);
        });
    }
    for (auto& thread : threads)
        thread.join();
    const ViSession vi = Open("GPIB0::9::INSTR");
    EXPECT_EQ(Query(vi, "ROUT:CLOS? (@500:503)"), "0,0,0,0\n");
}

}  // namespace
