// visa-bench-server against clients that misbehave: malformed and
// oversized records, a write that never ends, a thousand connections,
// clients that drip, calls on another client's link, an interrupt channel
// to somewhere else, SIGTERM while a client drips, and addresses outside
// the allow list. After each, a well-behaved client is served, and the
// server's resident memory stays under kRssBound with --max-message 1M.
#include "LanFixture.h"
#include "ServerProcess.h"
#include "lan/Net.h"
#include "lan/RpcClient.h"
#include "lan/RpcMessage.h"
#include "lan/Vxi11Codes.h"
#include "lan/Vxi11Link.h"
#include "names/LanResourceName.h"
#include "rpc/vxi11.h"
#include "rpc/vxi11_intr.h"

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>

namespace lantest {
namespace {

namespace net = visasim::net;
namespace rpc = visasim::rpc;
namespace vxi11 = visasim::vxi11;
using Clock = std::chrono::steady_clock;
using rpc::Xdr;
using std::chrono::milliseconds;

// 64 connections of 1 MiB records and 1 MiB messages could reach about
// 130 MB; what the table does stays far below that.
constexpr long kRssBoundKb = 100 * 1024;

struct Ports {
    unsigned short core = 0;
    unsigned short abort = 0;
};

Ports PortsOf(const std::string& log)
{
    Ports ports;
    if (const auto at = log.find("core port "); at != std::string::npos)
        ports.core = static_cast<unsigned short>(std::stoul(log.substr(at + 10)));
    if (const auto at = log.find("abort port "); at != std::string::npos)
        ports.abort = static_cast<unsigned short>(std::stoul(log.substr(at + 11)));
    return ports;
}

// A connection to 127.0.0.1:`port` from `source`, a loopback address.
net::Fd ConnectFrom(const char* source, unsigned short port)
{
    net::Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in from = *net::Resolve(source, 0);
    sockaddr_in to = *net::Resolve("127.0.0.1", port);
    if (::bind(fd.Get(), reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
        return {};
    return fd;
}

long StatusField(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Whether the peer closed `fd` within `wait`, whatever it answered first.
bool ClosedWithin(int fd, milliseconds wait)
{
    const auto deadline = Clock::now() + wait;
    while (net::WaitReadable(fd, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()))) {
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
            return n == 0 || errno == ECONNRESET;
    }
    return false;
}

struct HostileCase {
    const char* label;
    std::vector<std::string> serverArgs;
    // Misbehaves against the running server; gtest assertions inside.
    std::function<void(class HostileClient&)> run;
};

class HostileClient : public ::testing::TestWithParam<HostileCase> {
public:
    void SetUp() override
    {
        if (const std::string why = EnsureRpcbind(); !why.empty()) {
            GTEST_SKIP() << why;
        }
        std::vector<std::string> args{"--bench", (kBenches / "gateway.yaml").string(), "--max-message", "1M"};
        for (const auto& a : GetParam().serverArgs)
            args.push_back(a);
        m_extra = std::make_unique<ServerProcess>(args);
        ASSERT_TRUE(m_extra->Ready()) << m_extra->Log();
        m_ports = PortsOf(m_extra->Log());
        ASSERT_NE(m_ports.core, 0) << m_extra->Log();
    }
    void TearDown() override { m_extra.reset(); }

    // A raw RPC client of the core channel from `source`.
    std::unique_ptr<rpc::RpcClient> Core(const char* source = "127.0.0.1")
    {
        net::Fd fd = ConnectFrom(source, m_ports.core);
        return fd ? std::make_unique<rpc::RpcClient>(std::move(fd), DEVICE_CORE, DEVICE_CORE_VERSION) : nullptr;
    }
    static long CreateLink(rpc::RpcClient& client, const char* device)
    {
        std::string name = device;
        Create_LinkParms in{};
        in.device = name.data();
        Create_LinkResp out{};
        EXPECT_EQ(client.Call(create_link, Xdr(xdr_Create_LinkParms), &in, Xdr(xdr_Create_LinkResp), &out,
                              Clock::now() + milliseconds(2000)),
                  rpc::CallStatus::Ok);
        EXPECT_EQ(out.error, 0);
        return out.lid;
    }
    static long Write(rpc::RpcClient& client, long lid, const std::string& data, bool end)
    {
        Device_WriteParms in{};
        in.lid = lid;
        in.io_timeout = 1000;
        in.flags = end ? vxi11::kEnd : 0;
        in.data.data_len = static_cast<u_int>(data.size());
        in.data.data_val = const_cast<char*>(data.data());
        Device_WriteResp out{};
        const auto status = client.Call(device_write, Xdr(xdr_Device_WriteParms), &in, Xdr(xdr_Device_WriteResp), &out,
                                        Clock::now() + milliseconds(3000));
        return status == rpc::CallStatus::Ok ? out.error : -1;
    }
    static long Error(rpc::RpcClient& client, unsigned long procedure, xdrproc_t proc, void* in)
    {
        Device_Error out{};
        const auto status =
            client.Call(procedure, proc, in, Xdr(xdr_Device_Error), &out, Clock::now() + milliseconds(2000));
        return status == rpc::CallStatus::Ok ? out.error : -1;
    }

    // A well-behaved client, through the library, answered in time.
    void ExpectServed()
    {
        std::unique_ptr<visasim::lan::LanLink> link;
        const auto start = Clock::now();
        ASSERT_EQ(visasim::lan::Vxi11Link::Open(*visasim::ParseLanResourceName("TCPIP::127.0.0.1::inst0::INSTR"),
                                                milliseconds(2000), link),
                  VI_SUCCESS);
        visasim::lan::IoSetup io;
        ViUInt32 n = 0;
        ASSERT_EQ(link->Write(reinterpret_cast<const ViByte*>("*IDN?\n"), 6, io, n), VI_SUCCESS);
        ViByte buffer[128];
        EXPECT_EQ(link->Read(buffer, sizeof buffer, io, n), VI_SUCCESS);
        EXPECT_LT(Clock::now() - start, milliseconds(1000));
    }
    long RssKb() const { return StatusField(m_extra->Pid(), "VmRSS"); }
    long Threads() const { return StatusField(m_extra->Pid(), "Threads"); }

    std::unique_ptr<ServerProcess> m_extra;
    Ports m_ports;
};

TEST_P(HostileClient, ServerHoldsAndServesOthers)
{
    GetParam().run(*this);
    if (HasFatalFailure() || m_extra->Pid() <= 0)  // stopped by the case
        return;
    ExpectServed();
    EXPECT_LT(RssKb(), kRssBoundKb);
}

void MalformedRecords(HostileClient& t)
{
    // Bytes that are no RPC, a call of another program, a reply instead of
    // a call: each ends its own connection or is refused by RPC.
    for (const std::string& junk : {std::string(4096, '\xAB'), std::string("\x80\x00\x00\x08"
                                                                           "abcdefgh",
                                                                           12)}) {
        net::Fd fd = ConnectFrom("127.0.0.1", t.m_ports.core);
        ASSERT_TRUE(fd);
        ::send(fd.Get(), junk.data(), junk.size(), MSG_NOSIGNAL);
        EXPECT_TRUE(ClosedWithin(fd.Get(), milliseconds(1000)));
    }
    int nothing = 0;
    rpc::RpcClient other(ConnectFrom("127.0.0.1", t.m_ports.core), 0x20000123, 1);
    EXPECT_EQ(other.Call(1, Xdr(xdr_void), nullptr, Xdr(xdr_int), &nothing, Clock::now() + milliseconds(1000)),
              rpc::CallStatus::Failed);  // PROG_UNAVAIL
}

void OversizedDeclaredLengths(HostileClient& t)
{
    // Twenty records that declare 2 GiB and bring 1 KiB: refused at once.
    std::vector<net::Fd> fds;
    for (int i = 0; i < 20; ++i) {
        net::Fd fd = ConnectFrom("127.0.0.1", t.m_ports.core);
        ASSERT_TRUE(fd);
        std::string bytes("\xFF\xFF\xFF\xF0", 4);
        bytes += std::string(1024, '\0');
        ::send(fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        fds.push_back(std::move(fd));
    }
    for (const auto& fd : fds)
        EXPECT_TRUE(ClosedWithin(fd.Get(), milliseconds(1000)));
    // A device_write of 1 KiB whose data says 2 GiB: the protocol's
    // GARBAGE_ARGS, and the connection goes on.
    auto client = t.Core();
    const long lid = HostileClient::CreateLink(*client, "inst0");
    std::string data(1024, 'x');
    Device_WriteParms in{};
    in.lid = lid;
    in.data.data_len = static_cast<u_int>(data.size());
    in.data.data_val = data.data();
    std::vector<char> wire;
    ASSERT_TRUE(
        rpc::EncodeCall(99, DEVICE_CORE, DEVICE_CORE_VERSION, device_write, Xdr(xdr_Device_WriteParms), &in, wire));
    const std::size_t lengthAt = 4 + 40 + 16;  // mark, call header, four words
    wire[lengthAt] = '\x7F';
    wire[lengthAt + 1] = wire[lengthAt + 2] = wire[lengthAt + 3] = '\xF0';
    ASSERT_TRUE(rpc::SendAll(client->Fd(), wire.data(), wire.size(), Clock::now() + milliseconds(1000)));
    rpc::RecordReader reader;
    std::vector<char> reply;
    ASSERT_EQ(rpc::ReadRecord(client->Fd(), reader, Clock::now() + milliseconds(1000), reply), rpc::ReadResult::Record);
    std::size_t at = 0;
    EXPECT_EQ(rpc::DecodeReply(reply, at), rpc::ReplyKind::Error);
    EXPECT_EQ(rpc::WordAt(reply, reply.size() - 4), static_cast<std::uint32_t>(GARBAGE_ARGS));
    EXPECT_EQ(HostileClient::Write(*client, lid, "*IDN?\n", true), 0);
}

void LongWriteWithoutEnd(HostileClient& t)
{
    auto client = t.Core();
    const long lid = HostileClient::CreateLink(*client, "inst0");
    const std::string chunk(512 * 1024, 'w');
    long error = 0;
    for (int i = 0; i < 64 && error == 0; ++i)
        error = HostileClient::Write(*client, lid, chunk, false);
    EXPECT_EQ(error, vxi11::kOutOfResources);
    EXPECT_LT(t.RssKb(), kRssBoundKb);
    EXPECT_EQ(HostileClient::Write(*client, lid, "*IDN?\n", true), 0);  // the link goes on
}

void ThousandConnections(HostileClient& t)
{
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    ::setrlimit(RLIMIT_NOFILE, &files);
    std::vector<net::Fd> fds;
    for (int i = 0; i < 1000; ++i)
        if (net::Fd fd = ConnectFrom("127.0.0.1", t.m_ports.core))
            fds.push_back(std::move(fd));
    EXPECT_GE(fds.size(), 900u);
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_LT(t.Threads(), 30);  // main, two loops, sixteen workers, a few of the bench
    t.ExpectServed();
}

void SlowClients(HostileClient& t)
{
    std::vector<net::Fd> fds;
    for (int i = 0; i < 10; ++i)
        fds.push_back(ConnectFrom("127.0.0.1", t.m_ports.core));
    std::atomic<bool> stop{false};
    std::thread drip([&] {
        const char bytes[] = "\x80\x00\x00\x40";
        for (int i = 0; i < 4 && !stop; ++i) {
            for (const auto& fd : fds)
                ::send(fd.Get(), &bytes[i], 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(milliseconds(100));
        }
    });
    t.ExpectServed();
    stop = true;
    drip.join();
}

void AbortOrDestroyAnothersLink(HostileClient& t)
{
    auto victim = t.Core();
    long lid = HostileClient::CreateLink(*victim, "inst0");
    // Another connection on the same host may not destroy it ...
    auto other = t.Core();
    EXPECT_EQ(HostileClient::Error(*other, destroy_link, Xdr(xdr_Device_Link), &lid), vxi11::kInvalidLinkId);
    // ... nor abort its read from another address.
    std::atomic<long> readError{-1};
    std::thread read([&] {
        Device_ReadParms in{};
        in.lid = lid;
        in.requestSize = 100;
        in.io_timeout = 800;
        Device_ReadResp out{};
        if (victim->Call(device_read, Xdr(xdr_Device_ReadParms), &in, Xdr(xdr_Device_ReadResp), &out,
                         Clock::now() + milliseconds(3000)) == rpc::CallStatus::Ok)
            readError = out.error;
        xdr_free(Xdr(xdr_Device_ReadResp), reinterpret_cast<char*>(&out));
    });
    std::this_thread::sleep_for(milliseconds(200));
    rpc::RpcClient abort(ConnectFrom("127.0.0.2", t.m_ports.abort), DEVICE_ASYNC, DEVICE_ASYNC_VERSION);
    EXPECT_EQ(HostileClient::Error(abort, device_abort, Xdr(xdr_Device_Link), &lid), vxi11::kInvalidLinkId);
    read.join();
    EXPECT_EQ(readError, vxi11::kIoTimeout);  // not kAbort: the read ran its course
    EXPECT_EQ(HostileClient::Write(*victim, lid, "*IDN?\n", true), 0);
}

void InterruptChannelElsewhere(HostileClient& t)
{
    net::Fd listener = net::Listen(*net::Resolve("127.0.0.2", 0));
    ASSERT_TRUE(listener);
    auto client = t.Core();
    HostileClient::CreateLink(*client, "inst0");
    Device_RemoteFunc where{};
    where.hostAddr = 0x7F000002;
    where.hostPort = net::LocalPort(listener.Get());
    where.progNum = DEVICE_INTR;
    where.progVers = DEVICE_INTR_VERSION;
    where.progFamily = DEVICE_TCP;
    EXPECT_EQ(HostileClient::Error(*client, create_intr_chan, Xdr(xdr_Device_RemoteFunc), &where),
              vxi11::kChannelNotEstablished);
    EXPECT_FALSE(net::WaitReadable(listener.Get(), milliseconds(200)));  // nobody came
}

void SigtermWhileDripping(HostileClient& t)
{
    net::Fd fd = ConnectFrom("127.0.0.1", t.m_ports.core);
    std::atomic<bool> stop{false};
    std::thread drip([&] {
        for (int i = 0; i < 30 && !stop; ++i) {
            ::send(fd.Get(), "\x80", 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(milliseconds(100));
        }
    });
    std::this_thread::sleep_for(milliseconds(300));
    const auto start = Clock::now();
    EXPECT_EQ(t.m_extra->Stop(SIGTERM, milliseconds(1000)), 0);
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
    stop = true;
    drip.join();
}

void OutsideTheAllowList(HostileClient& t)
{
    // Started with --allow 127.0.0.1/32: 127.0.0.2 is closed at connect.
    net::Fd fd = ConnectFrom("127.0.0.2", t.m_ports.core);
    ASSERT_TRUE(fd);
    EXPECT_TRUE(ClosedWithin(fd.Get(), milliseconds(1000)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileClient,
    ::testing::Values(HostileCase{"MalformedRecords", {}, MalformedRecords},
                      HostileCase{"OversizedDeclaredLengths", {}, OversizedDeclaredLengths},
                      HostileCase{"LongWriteWithoutEnd", {}, LongWriteWithoutEnd},
                      HostileCase{"ThousandConnections", {}, ThousandConnections},
                      HostileCase{"SlowClients", {}, SlowClients},
                      HostileCase{"AbortOrDestroyAnothersLink", {}, AbortOrDestroyAnothersLink},
                      HostileCase{"InterruptChannelElsewhere", {}, InterruptChannelElsewhere},
                      HostileCase{"SigtermWhileDripping", {}, SigtermWhileDripping},
                      HostileCase{"OutsideTheAllowList", {"--allow", "127.0.0.1/32"}, OutsideTheAllowList}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace lantest
