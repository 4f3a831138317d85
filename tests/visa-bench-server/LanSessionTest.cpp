// The library's LAN resources against a running server, through the C API:
// what comes back over each name, reads that end at the term character,
// what the server's bench was told, the TCPIP attributes, and the faults
// (a server that dies mid-query, a connect that cannot finish, a hundred
// clients at once).
#include "LanFixture.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lantest {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// One way of naming an instrument, the query sent through it and how the reply must start. The
// resource may hold %echo% or %box%, which stand for a socket port known only once the server
// runs.
struct QueryCase {
    const char* resource;
    const char* query;
    const char* answer;  // the reply begins with it
};

// Runs over INSTR and SOCKET names alike, so the test body may rely on nothing that just one of
// the two transports offers.
class LanQuery : public LanFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(LanQuery, ReachesTheBenchInstrument)
{
    // The table's raw text goes in here, so Open has to fill in the port markers itself.
    const ViSession vi = Open(GetParam().resource);
    ASSERT_NE(vi, VI_NULL);
    // A socket is a stream without END: the reply ends at its newline, not
    // at the time-out.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    // rfind with start 0 looks at position 0 alone, so 0 means "begins with" and a match further
    // in still gives npos. Serial numbers or versions after the prefix do not matter.
    EXPECT_EQ(Query(vi, GetParam().query).rfind(GetParam().answer, 0), 0u) << GetParam().resource;
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
}

// The rows vary the spelling of a name: with and without a board number, in lower or upper case,
// with the class left off, and with no device name, which reaches the echo instrument. inst1 and
// gpib0,9 lead to the same switchbox. One INSTR query goes out without a newline, as the end of a
// VXI-11 message is marked by END.
INSTANTIATE_TEST_SUITE_P(
    Names, LanQuery,
    ::testing::Values(QueryCase{"TCPIP::127.0.0.1::INSTR", "*IDN?\n", "OTHERCO,ECHO"},
                      QueryCase{"TCPIP0::127.0.0.1::inst1::INSTR", "*IDN?\n", "CORVANTA,SWITCHBOX"},
                      QueryCase{"TCPIP0::127.0.0.1::gpib0,9::INSTR", "*IDN?", "CORVANTA,SWITCHBOX"},
                      QueryCase{"TCPIP0::LOCALHOST::GPIB0,9::INSTR", "SYST:CTYP? 1\n", "CORVANTA,R7316"},
                      QueryCase{"tcpip::127.0.0.1::gpib0,9,0", "SYST:CTYP? 2\n", "NONE"},
                      QueryCase{"TCPIP::127.0.0.1::%echo%::SOCKET", "*IDN?\n", "OTHERCO,ECHO"},
                      QueryCase{"TCPIP0::127.0.0.1::%box%::SOCKET", "SYST:CTYP? 1\n", "CORVANTA,R7316"}));

// The echo instrument's "te\rst\r\n" read with the term character \r: two
// reads end at it; the last byte ends with END over VXI-11, with the count
// on a socket (a stream has no END).
class LanTermChar : public LanFixture, public ::testing::WithParamInterface<std::pair<const char*, ViStatus>> {};

TEST_P(LanTermChar, ReadsEndAtTheTermCharacter)
{
    const ViSession vi = Open(GetParam().first);
    ASSERT_NE(vi, VI_NULL);
    // The echo instrument takes the next line as data and gives it back on SEND, so the bytes read
    // below are the ones written here.
    ASSERT_EQ(WriteText(vi, "RECEIVE\n"), VI_SUCCESS);
    ASSERT_EQ(WriteText(vi, "te\rst\r\n"), VI_SUCCESS);
    ASSERT_EQ(WriteText(vi, "SEND\n"), VI_SUCCESS);
    // Set after the writes and before the first read. The data holds two \r and then a \n, so
    // ending at \r rather than at the usual \n splits it into three reads.
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR, '\r'), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    EXPECT_EQ(ReadText(vi, 100, &status), "te\r");
    EXPECT_EQ(status, VI_SUCCESS_TERM_CHAR);
    EXPECT_EQ(ReadText(vi, 100, &status), "st\r");
    EXPECT_EQ(status, VI_SUCCESS_TERM_CHAR);
    // The count is exactly the one byte left. On a socket a larger count would wait for more data,
    // as \n is no longer the term character.
    EXPECT_EQ(ReadText(vi, 1, &status), "\n");
    EXPECT_EQ(status, GetParam().second);
    viClose(vi);
}

INSTANTIATE_TEST_SUITE_P(Transports, LanTermChar,
                         ::testing::Values(std::pair{"TCPIP::127.0.0.1::INSTR", VI_SUCCESS},
                                           std::pair{"TCPIP::127.0.0.1::%echo%::SOCKET", VI_SUCCESS_MAX_CNT}));

// A megabyte line comes in many pieces and straight behind it the next
// reply: reads whose count ends inside the line give it in order, the one
// that reaches its line feed ends there, and the next reply is read whole.
TEST_F(LanFixture, LongSocketLineReadInPiecesThenTheNextReply)
{
    // The raw socket is chosen because a stream may run two replies together, so bytes received
    // past the line feed have to be kept for the following read.
    const ViSession vi = Open("TCPIP::127.0.0.1::%echo%::SOCKET");
    ASSERT_NE(vi, VI_NULL);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TMO_VALUE, 5000), VI_SUCCESS);
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE), VI_SUCCESS);
    // Filled with newlines and then overwritten up to the last byte, so the line's one and only
    // newline is its end. A second one inside would end a read early.
    std::string line(1 << 20, '\n');
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        line[i] = static_cast<char>('a' + i % 26);
    // Everything goes out in one write, without waiting for the echo, so the identification reply
    // can arrive right behind the long line.
    ASSERT_EQ(WriteText(vi, "RECEIVE\n" + line + "SEND\n*IDN?\n"), VI_SUCCESS);
    std::string got;
    std::vector<ViStatus> statuses;
    // Goes on while reads fill their count and stops at the first other status, be it the term
    // character or an error. The limit of 8 ends the loop if the newline is never recognised.
    for (int i = 0; i < 8 && (statuses.empty() || statuses.back() == VI_SUCCESS_MAX_CNT); ++i) {
        ViStatus status = VI_SUCCESS;
        got += ReadText(vi, 300000, &status);
        statuses.push_back(status);
    }
    // 1048576 bytes in reads of 300000: three full ones make 900000, and the fourth ends at the
    // newline after 148576.
    EXPECT_EQ(statuses, (std::vector<ViStatus>{VI_SUCCESS_MAX_CNT, VI_SUCCESS_MAX_CNT, VI_SUCCESS_MAX_CNT,
                                               VI_SUCCESS_TERM_CHAR}));
    EXPECT_EQ(got.size(), line.size());
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two megabyte
    // strings.
    EXPECT_TRUE(got == line) << "the line came back changed";
    ViStatus status = VI_SUCCESS;
    // Had the fourth read thrown away what came after the newline, the start of this reply would
    // be missing.
    EXPECT_EQ(ReadText(vi, 256, &status), "OTHERCO,ECHO,0,1.0\n");
    EXPECT_EQ(status, VI_SUCCESS_TERM_CHAR);
    viClose(vi);
}

TEST_F(LanFixture, RelaysSwitchedThroughTheGatewayAreInTheServersStateDump)
{
    const ViSession vi = Open("TCPIP0::127.0.0.1::gpib0,9::INSTR");
    ASSERT_NE(vi, VI_NULL);
    ASSERT_EQ(WriteText(vi, "ROUT:CLOS (@103,141)\n"), VI_SUCCESS);
    // Channel 104 was not closed, so its 0 in the middle shows that the answer follows the state
    // of the relays and is not a fixed row of ones.
    EXPECT_EQ(Query(vi, "ROUT:CLOS? (@103,104,141)\n"), "1,0,1\n");
    viClose(vi);
    EXPECT_NE(m_server->Log().find("to gpib0,9 (GPIB0::9::INSTR)"), std::string::npos) << m_server->Log();
    // The dump is read after the server has exited, so it can no longer change under the reader.
    // Stop gives -1 if the server outlives the wait, and WIFEXITED is false for that value, so a
    // hang fails the next line too.
    const int status = m_server->Stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(m_state);
    std::ostringstream dump;
    dump << in.rdbuf();
    EXPECT_NE(dump.str().find("closed: [103, 141]"), std::string::npos) << dump.str();
}

TEST_F(LanFixture, UnknownDeviceNameIsNotFound)
{
    ViSession vi = VI_NULL;
    // The server is reached in both cases but has no such device, so the expected status is about
    // the name and not about the connection.
    EXPECT_EQ(viOpen(m_rm, "TCPIP0::127.0.0.1::gpib0,7::INSTR", VI_NULL, 0, &vi), VI_ERROR_RSRC_NFOUND);
    EXPECT_EQ(viOpen(m_rm, "TCPIP0::127.0.0.1::inst9::INSTR", VI_NULL, 0, &vi), VI_ERROR_RSRC_NFOUND);
    EXPECT_NE(m_server->Log().find("no device 'gpib0,7'"), std::string::npos);
}

// One attribute and its expected value. The attribute's code decides whether text or number is
// compared; the other field is a filler.
struct AttrCase {
    const char* resource;
    ViAttr attribute;
    std::string text;  // for strings
    ViUInt32 number;   // for the others
};

class LanAttribute : public LanFixture, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(LanAttribute, AnswersWithItsValue)
{
    const ViSession vi = Open(GetParam().resource);
    ASSERT_NE(vi, VI_NULL);
    // The top four bits of an attribute code tell its kind here: 0xB means a string, which needs a
    // buffer, and the rest are read as numbers.
    const bool isText = (GetParam().attribute & 0xF0000000u) == 0xB0000000u;
    char text[VI_FIND_BUFLEN] = "";
    // Must start at zero: some of these attributes are 16 bits wide, and the call then fills just
    // part of the variable. On a little-endian machine the untouched upper half keeps the
    // comparison right.
    ViUInt32 number = 0;
    ASSERT_EQ(viGetAttribute(vi, GetParam().attribute, isText ? static_cast<void*>(text) : &number), VI_SUCCESS);
    if (isText)
        EXPECT_EQ(text, Name(GetParam().text));
    else
        EXPECT_EQ(number, GetParam().number);
    viClose(vi);
}

INSTANTIATE_TEST_SUITE_P(
    Tcpip, LanAttribute,
    ::testing::Values(AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_TCPIP_ADDR, "127.0.0.1", 0},
                      AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_TCPIP_HOSTNAME, "localhost", 0},
                      AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_TCPIP_DEVICE_NAME, "gpib0,9", 0},
                      AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_RSRC_NAME,
                               "TCPIP0::localhost::gpib0,9::INSTR", 0},
                      AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_RSRC_CLASS, "INSTR", 0},
                      AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_INTF_TYPE, "", VI_INTF_TCPIP},
                      AttrCase{"TCPIP3::localhost::gpib0,9::INSTR", VI_ATTR_INTF_NUM, "", 3},
                      // VXI-11, never HiSLIP: pyvisa lists these for every TCPIP INSTR
                      AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_TCPIP_IS_HISLIP, "", VI_FALSE},
                      AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_TCPIP_HISLIP_VERSION, "", 0},
                      AttrCase{"TCPIP::localhost::gpib0,9::INSTR", VI_ATTR_TCPIP_HISLIP_MAX_MESSAGE_KB, "", 1024},
                      AttrCase{"TCPIP::127.0.0.1::%box%::SOCKET", VI_ATTR_RSRC_CLASS, "SOCKET", 0},
                      AttrCase{"TCPIP::127.0.0.1::%box%::SOCKET", VI_ATTR_TCPIP_NODELAY, "", VI_TRUE},
                      AttrCase{"TCPIP::127.0.0.1::%box%::SOCKET", VI_ATTR_TCPIP_KEEPALIVE, "", VI_FALSE},
                      AttrCase{"TCPIP::127.0.0.1::%box%::SOCKET", VI_ATTR_IO_PROT, "", VI_PROT_NORMAL}));

TEST_F(LanFixture, SocketPortAttributeIsTheOneOpened)
{
    const ViSession vi = Open("TCPIP::127.0.0.1::%box%::SOCKET");
    ViUInt16 port = 0;
    ASSERT_EQ(viGetAttribute(vi, VI_ATTR_TCPIP_PORT, &port), VI_SUCCESS);
    // The expected port is taken from the server's own log, since it is not fixed in advance.
    EXPECT_EQ(port, m_server->SocketPort("GPIB0::9::INSTR"));
    // The port belongs to the open connection and can't be changed, while keep-alive can, as the
    // next call shows.
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TCPIP_PORT, 1), VI_ERROR_ATTR_READONLY);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_TCPIP_KEEPALIVE, VI_TRUE), VI_SUCCESS);
    // Starts as the opposite of the expected value, so a get that writes nothing fails the check.
    ViBoolean keepAlive = VI_FALSE;
    viGetAttribute(vi, VI_ATTR_TCPIP_KEEPALIVE, &keepAlive);
    EXPECT_EQ(keepAlive, VI_TRUE);
    viClose(vi);
}

// A socket has no serial poll: only with the 488.2 string protocol does the
// status byte come, from "*STB?".
TEST_F(LanFixture, SocketStatusByteNeedsTheStringProtocol)
{
    const ViSession vi = Open("TCPIP::127.0.0.1::%box%::SOCKET");
    // A status byte has 8 bits, so 0xFFFF can't be a real answer and shows whether the call stored
    // one.
    ViUInt16 stb = 0xFFFF;
    EXPECT_EQ(viReadSTB(vi, &stb), VI_ERROR_NSUP_OPER);
    ASSERT_EQ(WriteText(vi, "NOSUCH:COMMAND\n"), VI_SUCCESS);  // queues an error: bit 2
    ASSERT_EQ(viSetAttribute(vi, VI_ATTR_IO_PROT, VI_PROT_4882_STRS), VI_SUCCESS);
    EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    // Bit 2 alone is set: 1 << 2 = 4. The faulty command went down the same stream ahead of
    // "*STB?", so its error is already queued when the byte is formed.
    EXPECT_EQ(stb, 4);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_IO_PROT, VI_PROT_HS488), VI_ERROR_NSUP_ATTR_STATE);
    viClose(vi);
}

TEST_F(LanFixture, InstrumentStatusByteComesBySerialPoll)
{
    const ViSession vi = Open("TCPIP::127.0.0.1::gpib0,9::INSTR");
    ViUInt16 stb = 0xFFFF;
    EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    // The byte is zero before the faulty command, so the 4 below must come from that command.
    EXPECT_EQ(stb, 0);
    ASSERT_EQ(WriteText(vi, "NOSUCH:COMMAND\n"), VI_SUCCESS);
    // No change of protocol is needed first, unlike on the socket: VXI-11 has a call of its own
    // for the status byte.
    EXPECT_EQ(viReadSTB(vi, &stb), VI_SUCCESS);
    EXPECT_EQ(stb, 4);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_IO_PROT, VI_PROT_HS488), VI_ERROR_NSUP_ATTR_STATE);
    EXPECT_EQ(viSetAttribute(vi, VI_ATTR_IO_PROT, VI_PROT_NORMAL), VI_SUCCESS);
    viClose(vi);
}

TEST_F(LanFixture, ClearDropsTheUnreadReply)
{
    // A short time-out, because the read below is meant to run into it.
    const ViSession vi = Open("TCPIP::127.0.0.1::INSTR", 50);
    ASSERT_EQ(WriteText(vi, "*IDN?\n"), VI_SUCCESS);
    // The reply is asked for and never read, so without the clear the read below would return it.
    ASSERT_EQ(viClear(vi), VI_SUCCESS);
    ViStatus status = VI_SUCCESS;
    EXPECT_EQ(ReadText(vi, 100, &status), "");
    EXPECT_EQ(status, VI_ERROR_TMO);
    viClose(vi);
}

// The server killed while a read waits for its slow reply: the read ends
// with VI_ERROR_CONN_LOST, well before its time-out, and so does every
// later call.
class LanServerKilled : public LanFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(LanServerKilled, MidQueryGivesConnectionLost)
{
    // The long time-out keeps the two outcomes apart: a lost connection shows after about 100 ms,
    // a read that missed it after 10 s, and the limit of 5 s lies between.
    const ViSession vi = Open(GetParam(), 10000);
    ASSERT_NE(vi, VI_NULL);
    ASSERT_EQ(WriteText(vi, "RCVSLOWSRQ\n"), VI_SUCCESS);
    ASSERT_EQ(WriteText(vi, "late\n"), VI_SUCCESS);
    // The delay lets the main thread get into its read first. This thread alone touches m_server
    // until the join.
    std::thread killer([this] {
        std::this_thread::sleep_for(milliseconds(100));
        m_server->Stop(SIGKILL);
    });
    const auto start = Clock::now();
    ViStatus status = VI_SUCCESS;
    ReadText(vi, 100, &status);  // nothing comes: SENDSLOWSRQ was never sent
    const auto took = Clock::now() - start;
    killer.join();
    EXPECT_EQ(status, VI_ERROR_CONN_LOST);
    EXPECT_LT(took, milliseconds(5000));
    // The session stays open but its connection is gone, so a write reports the loss as well, and
    // closing still succeeds.
    EXPECT_EQ(WriteText(vi, "*IDN?\n"), VI_ERROR_CONN_LOST);
    EXPECT_EQ(viClose(vi), VI_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Transports, LanServerKilled,
                         ::testing::Values("TCPIP::127.0.0.1::INSTR", "TCPIP::127.0.0.1::%echo%::SOCKET"));

// Closing a session ends the call of another thread that waits on it.
class LanClosed : public LanFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(LanClosed, WhileAReadWaitsEndsTheRead)
{
    const ViSession vi = Open(GetParam(), 10000);
    ASSERT_NE(vi, VI_NULL);
    // The handle is copied into the thread. The main thread doesn't close it again, as it is no
    // longer valid after the join.
    std::thread closer([vi] {
        std::this_thread::sleep_for(milliseconds(200));
        viClose(vi);
    });
    const auto start = Clock::now();
    ViStatus status = VI_SUCCESS;
    ReadText(vi, 100, &status);
    closer.join();
    // VISA errors are negative, so this accepts whichever error the transport gives. The time-out
    // is ruled out below, as it would mean the close went unnoticed.
    EXPECT_LT(status, VI_SUCCESS);
    EXPECT_NE(status, VI_ERROR_TMO);
    EXPECT_LT(Clock::now() - start, milliseconds(3000));
}

INSTANTIATE_TEST_SUITE_P(Transports, LanClosed,
                         ::testing::Values("TCPIP::127.0.0.1::INSTR", "TCPIP::127.0.0.1::%echo%::SOCKET"));

TEST_F(LanFixture, ConnectToAPortWhereNothingListensFailsAtOnce)
{
    // A port just bound and let go has no listener.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which lets the kernel pick a free one; getsockname then tells which.
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t length = sizeof at;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&at), &length);
    ::close(probe);
    ViSession vi = VI_NULL;
    const auto start = Clock::now();
    const std::string name = "TCPIP::127.0.0.1::" + std::to_string(ntohs(at.sin_port)) + "::SOCKET";
    EXPECT_EQ(viOpen(m_rm, name.c_str(), VI_NULL, 0, &vi), VI_ERROR_RSRC_NFOUND);
    // A refused connection is known at once. The limit lies below the default time-out of 2 s, so
    // waiting that out would fail here.
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
}

TEST_F(LanFixture, ConnectThatGetsNoAnswerTimesOut)
{
    // Must live until viOpen returns: its destructor closes the listener, and the port would then
    // refuse instead of staying silent.
    SaturatedPort silent;
    ViSession vi = VI_NULL;
    const auto start = Clock::now();
    const std::string name = "TCPIP::127.0.0.1::" + std::to_string(silent.Port()) + "::SOCKET";
    EXPECT_EQ(viOpen(m_rm, name.c_str(), VI_NULL, 0, &vi), VI_ERROR_TMO);
    const auto took = Clock::now() - start;
    // The 100 ms below the nominal 2 s allow for timer rounding. An earlier return would mean that
    // the connect was refused or accepted.
    EXPECT_GE(took, milliseconds(1900));  // the session's default time-out, 2 s
    EXPECT_LT(took, milliseconds(6000));
}

TEST_F(LanFixture, HundredClientsAtOnceAllGetTheirAnswers)
{
    constexpr int kClients = 100;
    constexpr int kQueries = 5;
    // The threads only count, and the expectations are checked after the join, so failures are
    // reported from one thread.
    std::atomic<int> answered{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i)
        clients.emplace_back([&, i] {
            // Each client has a session of its own; the resource manager is what they share. Odd
            // numbers take the socket and even ones the gateway, 50 of each.
            ViSession vi = VI_NULL;
            const std::string name =
                i % 2 ? Name("TCPIP::127.0.0.1::%box%::SOCKET") : "TCPIP::127.0.0.1::gpib0,9::INSTR";
            if (viOpen(m_rm, name.c_str(), VI_NULL, 0, &vi) != VI_SUCCESS) {
                // A failed open counts once and skips its five queries, so failed shows the fault
                // and answered falls short of 500.
                ++failed;
                return;
            }
            viSetAttribute(vi, VI_ATTR_TMO_VALUE, 5000);
            viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE);
            for (int q = 0; q < kQueries; ++q)
                (Query(vi, "*IDN?\n").rfind("CORVANTA,SWITCHBOX", 0) == 0 ? answered : failed)++;
            viClose(vi);
        });
    for (std::thread& t : clients)
        t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(answered, kClients * kQueries);
}

TEST_F(LanFixture, LanNamesAreListedFromTheBenchAndTheConfigurationFile)
{
    ViFindList list = VI_NULL;
    ViUInt32 count = 0;
    char desc[VI_FIND_BUFLEN] = "";
    // The search hands back its first match in desc and the list serves the rest, so the vector is
    // started with desc before viFindNext is called.
    ASSERT_EQ(viFindRsrc(m_rm, "?*", &list, &count, desc), VI_SUCCESS);
    std::vector<std::string> found{desc};
    while (viFindNext(list, desc) == VI_SUCCESS)
        found.push_back(desc);
    // Vectors compare element by element, so the order of the names is checked as well as the set.
    EXPECT_EQ(found, (std::vector<std::string>{"TCPIP0::127.0.0.1::gpib0,9::INSTR", "TCPIP0::127.0.0.1::inst0::INSTR",
                                               "TCPIP0::127.0.0.1::5025::SOCKET",
                                               "TCPIP1::gateway.example::gpib0,3,7::INSTR"}));
    viClose(list);
    ASSERT_EQ(viFindRsrc(m_rm, "TCPIP?*INSTR", &list, &count, desc), VI_SUCCESS);
    // The pattern must match the whole name up to INSTR, so of the four names the SOCKET one drops
    // out.
    EXPECT_EQ(count, 3u);
    viClose(list);
}

TEST_F(LanFixture, LanNamesParse)
{
    ViUInt16 type = 0;
    ViUInt16 board = 0;
    char cls[VI_FIND_BUFLEN] = "";
    char full[VI_FIND_BUFLEN] = "";
    // Starts non-empty, so the empty alias expected below proves that the call wrote it.
    char alias[VI_FIND_BUFLEN] = "x";
    // A SOCKET name without a port is refused, as there is no default port to fall back on.
    ASSERT_EQ(viParseRsrcEx(m_rm, "tcpip2::10.0.0.5::SOCKET", &type, &board, cls, full, alias), VI_ERROR_INV_RSRC_NAME);
    ASSERT_EQ(viParseRsrcEx(m_rm, "tcpip2::10.0.0.5::7020::socket", &type, &board, cls, full, alias), VI_SUCCESS);
    EXPECT_EQ(type, VI_INTF_TCPIP);
    EXPECT_EQ(board, 2);
    EXPECT_STREQ(cls, "SOCKET");
    // The full name comes back in normal form: keywords in capitals, board number kept. Parsing
    // opens no session, so nothing has to exist at this address.
    EXPECT_STREQ(full, "TCPIP2::10.0.0.5::7020::SOCKET");
    EXPECT_STREQ(alias, "");
    ASSERT_EQ(viParseRsrc(m_rm, "TCPIP::10.0.0.5::INSTR", &type, &board), VI_SUCCESS);
    EXPECT_EQ(type, VI_INTF_TCPIP);
}

}  // namespace
}  // namespace lantest
