// One table of VISA calls run three ways on the same bench: in-process (the
// library loads the bench itself), over VXI-11 and over the raw socket to
// visa-bench-server serving that bench. Each row expects the same outcome
// every way; where a stream differs by nature (no END, a status byte only
// through "*STB?"), the row says so.
#include "LanFixture.h"

#include <chrono>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace lantest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum class Way { InProcess, Vxi11, Socket };

constexpr ViUInt32 kTimeout = 400;

// The names of the bench's two instruments, each way.
std::string BoxName(Way way)
{
    switch (way) {
    case Way::InProcess:
        return "GPIB0::9::INSTR";
    case Way::Vxi11:
        return "TCPIP0::127.0.0.1::gpib0,9::INSTR";
    case Way::Socket:
        return "TCPIP0::127.0.0.1::%box%::SOCKET";
    }
    return {};
}

std::string EchoName(Way way)
{
    switch (way) {
    case Way::InProcess:
        return "GPIB0::5::INSTR";
    case Way::Vxi11:
        return "TCPIP::127.0.0.1::INSTR";
    case Way::Socket:
        return "TCPIP::127.0.0.1::%echo%::SOCKET";
    }
    return {};
}

// An instrument of the bench that cannot be opened (fail_open).
std::string FailingName(Way way, unsigned short socketPort)
{
    switch (way) {
    case Way::InProcess:
        return "GPIB0::7::INSTR";
    case Way::Vxi11:
        return "TCPIP0::127.0.0.1::gpib0,7::INSTR";
    case Way::Socket:
        return "TCPIP0::127.0.0.1::" + std::to_string(socketPort) + "::SOCKET";
    }
    return {};
}

class ThreeWay;

struct Row {
    const char* name;
    std::function<void(ThreeWay&)> run;
    bool socketToo = true;  // false: a row about END or the serial poll, which a stream lacks
};

class ThreeWay : public LanFixture, public ::testing::WithParamInterface<std::tuple<Way, Row>> {
public:
    using LanFixture::Query;
    using LanFixture::ReadText;
    using LanFixture::WriteText;

    Way way() const { return std::get<0>(GetParam()); }
    const char* BenchFile() const override { return "three-way.yaml"; }

    // A session set up alike every way: a short time-out, reads that also
    // end at a line feed (a stream's only end), and the status byte and
    // triggers by 488.2 strings on a socket.
    ViSession OpenAlike(const std::string& name)
    {
        const ViSession vi = Open(name, kTimeout);
        if (vi == VI_NULL)
            return vi;
        EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
        if (way() == Way::Socket) {
            EXPECT_EQ(viSetAttribute(vi, VI_ATTR_IO_PROT, VI_PROT_4882_STRS), VI_SUCCESS);
        }
        m_open.push_back(vi);
        return vi;
    }
    ViSession Box() { return OpenAlike(BoxName(way())); }
    ViSession Echo() { return OpenAlike(EchoName(way())); }
    // The status viOpen of the failing instrument ends with.
    ViStatus OpenFailing()
    {
        const unsigned short port = m_server->SocketPort("GPIB0::7::INSTR");
        EXPECT_NE(port, 0) << m_server->Log();  // its port is held, not left to chance
        ViSession vi = VI_NULL;
        const ViStatus status = viOpen(m_rm, FailingName(way(), port).c_str(), VI_NULL, 0, &vi);
        if (status >= VI_SUCCESS)
            m_open.push_back(vi);
        return status;
    }

    void TearDown() override
    {
        for (ViSession vi : m_open)
            viClose(vi);
        LanFixture::TearDown();
    }

private:
    std::vector<ViSession> m_open;
};

// A whole reply ends at END, or at its line feed on a stream.
void ExpectWholeReply(ViStatus status)
{
    EXPECT_TRUE(status == VI_SUCCESS || status == VI_SUCCESS_TERM_CHAR) << std::hex << status;
}

ViStatus SetBool(ViSession vi, ViAttr attribute, bool on)
{
    return viSetAttribute(vi, attribute, on ? VI_TRUE : VI_FALSE);
}

const Row kRows[] = {
    {"QueryAnswers",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         ASSERT_EQ(t.WriteText(vi, "*IDN?\n"), VI_SUCCESS);
         ViStatus status = VI_SUCCESS;
         EXPECT_EQ(t.ReadText(vi, 256, &status).rfind("CORVANTA,SWITCHBOX", 0), 0u);
         ExpectWholeReply(status);
     }},
    // An IEEE 488.2 device takes a program message at its line feed, END or not.
    {"WithoutEndTheLineFeedEndsTheMessage",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         ASSERT_EQ(SetBool(vi, VI_ATTR_SEND_END_EN, false), VI_SUCCESS);
         ASSERT_EQ(t.WriteText(vi, "*IDN?\n"), VI_SUCCESS);
         ViStatus status = VI_SUCCESS;
         EXPECT_EQ(t.ReadText(vi, 256, &status).rfind("CORVANTA,SWITCHBOX", 0), 0u);
         ExpectWholeReply(status);
     }},
    {"WithoutEndOrLineFeedTheMessageWaits",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         ASSERT_EQ(SetBool(vi, VI_ATTR_SEND_END_EN, false), VI_SUCCESS);
         ASSERT_EQ(t.WriteText(vi, "*IDN?"), VI_SUCCESS);
         ViStatus status = VI_SUCCESS;
         EXPECT_EQ(t.ReadText(vi, 256, &status), "");
         EXPECT_EQ(status, VI_ERROR_TMO);
         ASSERT_EQ(t.WriteText(vi, "\n"), VI_SUCCESS);  // the rest of the message
         EXPECT_EQ(t.ReadText(vi, 256, &status).rfind("CORVANTA,SWITCHBOX", 0), 0u);
         ExpectWholeReply(status);
     }},
    {"TermCharEndsTheRead",
     [](ThreeWay& t) {
         const ViSession vi = t.Echo();
         for (const char* text : {"RECEIVE\n", "te\rst\r\n", "SEND\n"})
             ASSERT_EQ(t.WriteText(vi, text), VI_SUCCESS);
         ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, '\r'), VI_SUCCESS);
         ViStatus status = VI_SUCCESS;
         EXPECT_EQ(t.ReadText(vi, 100, &status), "te\r");
         EXPECT_EQ(status, VI_SUCCESS_TERM_CHAR);
         EXPECT_EQ(t.ReadText(vi, 100, &status), "st\r");
         EXPECT_EQ(status, VI_SUCCESS_TERM_CHAR);
     }},
    // The standard's status for "count reached, no END"; the rest of the
    // reply is the next read's.
    {"ShortReadIsMaxCountAndTheRestFollows",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         ASSERT_EQ(t.WriteText(vi, "*IDN?\n"), VI_SUCCESS);
         ViStatus status = VI_SUCCESS;
         EXPECT_EQ(t.ReadText(vi, 4, &status), "CORV");
         EXPECT_EQ(status, VI_SUCCESS_MAX_CNT);
         EXPECT_EQ(t.ReadText(vi, 256, &status).rfind("ANTA,SWITCHBOX", 0), 0u);
         ExpectWholeReply(status);
     }},
    {"ReadOfNothingTimesOut",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         const auto start = Clock::now();
         ViStatus status = VI_SUCCESS;
         EXPECT_EQ(t.ReadText(vi, 256, &status), "");
         const auto took = Clock::now() - start;
         EXPECT_EQ(status, VI_ERROR_TMO);
         EXPECT_GE(took, milliseconds(kTimeout - 50));
         EXPECT_LT(took, milliseconds(kTimeout + 1000));
     }},
    {"ClearDropsAnUnreadReply",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         ASSERT_EQ(t.WriteText(vi, "*IDN?\n"), VI_SUCCESS);
         EXPECT_EQ(viClear(vi), VI_SUCCESS);
         ViStatus status = VI_SUCCESS;
         EXPECT_EQ(t.ReadText(vi, 256, &status), "");
         EXPECT_EQ(status, VI_ERROR_TMO);
     }},
    {"StatusByteWithNothingPending",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         ViUInt16 stb = 0xFFFF;
         EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
         EXPECT_EQ(stb & 0x50, 0);  // neither MAV nor RQS
     }},
    // MAV while a reply waits: the serial poll sees the device's output
    // queue, which a stream's "*STB?" would have to queue behind.
    {"StatusByteShowsAWaitingReply",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         ASSERT_EQ(t.WriteText(vi, "*IDN?\n"), VI_SUCCESS);
         ViUInt16 stb = 0;
         EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
         EXPECT_EQ(stb & 0x10, 0x10);
     },
     false},
    {"TriggerIsTaken",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         EXPECT_EQ(viAssertTrigger(vi, VI_TRIG_PROT_DEFAULT), VI_SUCCESS);
         EXPECT_EQ(t.Query(vi, "*OPC?\n"), "1\n");
     }},
    {"ExclusiveLockKeepsAnotherSessionOut",
     [](ThreeWay& t) {
         const ViSession first = t.Box();
         const ViSession second = t.Box();
         ASSERT_EQ(viLock(first, VI_EXCLUSIVE_LOCK, 0, VI_NULL, VI_NULL), VI_SUCCESS);
         EXPECT_EQ(t.WriteText(second, "*IDN?\n"), VI_ERROR_RSRC_LOCKED);
         EXPECT_EQ(t.Query(first, "*IDN?\n").rfind("CORVANTA", 0), 0u);
         EXPECT_EQ(viUnlock(first), VI_SUCCESS);
         EXPECT_EQ(t.WriteText(second, "*IDN?\n"), VI_SUCCESS);
     }},
    {"BufferAttributesAreServed",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         for (const ViAttr attribute : {VI_ATTR_RD_BUF_SIZE, VI_ATTR_WR_BUF_SIZE, VI_ATTR_RD_BUF_OPER_MODE,
                                        VI_ATTR_WR_BUF_OPER_MODE, VI_ATTR_FILE_APPEND_EN, VI_ATTR_TRIG_ID}) {
             ViUInt64 value = 0;
             EXPECT_EQ(viGetAttribute(vi, attribute, &value), VI_SUCCESS) << std::hex << attribute;
         }
         ASSERT_EQ(viSetBuf(vi, VI_READ_BUF, 100), VI_SUCCESS);
         ViUInt32 size = 0;
         EXPECT_EQ(viGetAttribute(vi, VI_ATTR_RD_BUF_SIZE, &size), VI_SUCCESS);
         EXPECT_EQ(size, 100u);
     }},
    {"InstrumentThatFailsToOpenIsNotFound", [](ThreeWay& t) { EXPECT_EQ(t.OpenFailing(), VI_ERROR_RSRC_NFOUND); }},
    {"FormattedQuery",
     [](ThreeWay& t) {
         const ViSession vi = t.Box();
         ViChar idn[256] = "";
         EXPECT_EQ(viQueryf(vi, const_cast<ViString>("*IDN?\n"), const_cast<ViString>("%255[^\n]"), idn), VI_SUCCESS);
         EXPECT_EQ(std::string(idn).rfind("CORVANTA,SWITCHBOX", 0), 0u);
     }},
};

TEST_P(ThreeWay, BehavesAlike)
{
    const Row& row = std::get<1>(GetParam());
    if (way() == Way::Socket && !row.socketToo)
        GTEST_SKIP() << "a stream has no END and no serial poll of its own";
    row.run(*this);
}

std::string NameOf(const ::testing::TestParamInfo<std::tuple<Way, Row>>& info)
{
    static const char* const ways[] = {"InProcess", "Vxi11", "Socket"};
    return std::string(std::get<1>(info.param).name) + "_" + ways[static_cast<int>(std::get<0>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Table, ThreeWay,
                         ::testing::Combine(::testing::Values(Way::InProcess, Way::Vxi11, Way::Socket),
                                            ::testing::ValuesIn(kRows)),
                         NameOf);

}  // namespace
}  // namespace lantest
