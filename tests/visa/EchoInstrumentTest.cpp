// The echo test instrument: lines stored and sent back, the slow reply with
// its service request, the status byte rules, device clear; and the bench
// keys that bring it and the LAN names.
#include "sim/BenchParser.h"
#include "sim/EchoInstrument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace visasim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(EchoInstrument, SendsBackTheLineItReceived)
{
    EchoInstrument echo("OTHERCO,ECHO,0,1.0");
    EXPECT_EQ(echo.Write("*IDN?"), "OTHERCO,ECHO,0,1.0\n");  // a command needs no line feed
    EXPECT_EQ(echo.Write("RECEIVE\n"), "");
    // A line to store ends only at its line feed, over several writes.
    EXPECT_EQ(echo.Write("te\rst\r"), "");
    EXPECT_EQ(echo.Write("\r"), "");
    EXPECT_EQ(echo.Write("\n"), "");
    EXPECT_EQ(echo.Write("SEND\n"), "te\rst\r\r\n");
    EXPECT_EQ(echo.Write("SEND\n"), "");           // sent once
    EXPECT_EQ(echo.Write("RECEIVE\nSEND\n"), "");  // "SEND\n" was the line stored
    EXPECT_EQ(echo.Write("SEND\n"), "SEND\n");
}

TEST(EchoInstrument, SlowReplyComesLaterWithAServiceRequest)
{
    EchoInstrument echo("E");
    std::atomic<int> requests{0};
    echo.SetServiceRequestHandler([&] { ++requests; });
    EXPECT_EQ(echo.Write("RCVSLOWSRQ\n1\nSENDSLOWSRQ\n"), "");
    const auto start = Clock::now();
    EXPECT_EQ(echo.StatusByte(false), 0);
    EXPECT_FALSE(echo.AwaitLateReply(Clock::now()));
    const auto late = echo.AwaitLateReply(Clock::now() + milliseconds(3000));
    ASSERT_TRUE(late);
    EXPECT_EQ(*late, "1\n");
    EXPECT_GE(Clock::now() - start, EchoInstrument::kSlowDelay - milliseconds(5));
    for (int i = 0; i < 100 && requests == 0; ++i)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_EQ(requests, 1);
    // RQS stays until a serial poll reads it; *STB? does not take it.
    EXPECT_EQ(echo.Write("*STB?\n"), "64\n");
    EXPECT_EQ(echo.StatusByte(true), 0x40);
    EXPECT_EQ(echo.StatusByte(true), 0);
}

TEST(EchoInstrument, ClearDropsWhatIsPending)
{
    EchoInstrument echo("E");
    echo.Write("RECEIVE\nstored\n");
    echo.Write("RCVSLOWSRQ\nslow\nSENDSLOWSRQ\n");
    echo.Write("RECEIVE\npart");
    echo.Clear();
    EXPECT_FALSE(echo.AwaitLateReply(Clock::now() + EchoInstrument::kSlowDelay * 2));
    EXPECT_EQ(echo.Write("SEND\n"), "");
    EXPECT_EQ(echo.StatusByte(true), 0);
}

TEST(EchoBench, TypeAndLanNamesParse)
{
    const Bench bench = ParseBench(R"(
resources:
  - {resource: GPIB0::5::INSTR, type: echo}
  - {resource: GPIB0::6::INSTR, type: echo, idn: "MINE,E,1,2"}
lan: ["tcpip::gw::gpib0,9", TCPIP1::10.0.0.2::5025::SOCKET]  # a comma needs quotes in a flow list
)");
    ASSERT_EQ(bench.resources.size(), 2u);
    EXPECT_EQ(bench.resources[0].kind, DeviceKind::Echo);
    EXPECT_EQ(bench.resources[0].idn, "OTHERCO,ECHO,0,1.0");
    EXPECT_EQ(bench.resources[1].idn, "MINE,E,1,2");
    EXPECT_EQ(bench.lan, (std::vector<std::string>{"TCPIP0::gw::gpib0,9::INSTR", "TCPIP1::10.0.0.2::5025::SOCKET"}));
}

TEST(EchoBench, BadLanNamesAreRefusedWithTheirLine)
{
    try {
        ParseBench("resources: []\nlan:\n  - TCPIP::gw::INSTR\n  - GPIB0::9::INSTR\n");
        FAIL() << "accepted";
    } catch (const BenchError& e) {
        EXPECT_EQ(e.Line(), 4);
        EXPECT_STREQ(e.what(), "'GPIB0::9::INSTR' is no TCPIP INSTR or SOCKET resource name");
    }
    EXPECT_THROW(ParseBench("resources: []\nlan: TCPIP::gw\n"), BenchError);
    EXPECT_THROW(ParseBench("resources: [{resource: VXI0::1, type: echo}]\n"), BenchError);
}

}  // namespace
}  // namespace visasim
