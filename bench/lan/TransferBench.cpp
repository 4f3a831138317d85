// One megabyte across the LAN transports against the same megabyte over a
// bare TCP connection on loopback, in the same run:
//   - a 1 MB read over VXI-11: the echo instrument gives back a 1 MB line
//     it was sent before ("RECEIVE", the line, "SEND"), read with one
//     viRead, against a bare read of 1 MB (one byte asked, 1 MB answered);
//   - a 1 MB line over the raw socket: sent the same way and its echo read
//     back, against a bare echo of 1 MB (sent and received back).
// x_bare is the figure: how many bare transfers one VISA transfer costs.
// The VXI-11 read is also timed through liblxi (another VXI-11 client) on
// the same server, done the same way: x_liblxi is ours over liblxi's. A
// build without liblxi leaves that ratio out.
#include "SharedServer.h"
#include "visa/visa.h"

#include <benchmark/benchmark.h>
#ifdef CVS_HAVE_LIBLXI
#include <lxi.h>
#endif

#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using lanbench::Lan;
using lanbench::Shared;

using Clock = std::chrono::steady_clock;
constexpr std::size_t kMegabyte = 1 << 20;
constexpr int kBareRounds = 200;
constexpr int kLiblxiRounds = 20;

int Loopback(sockaddr_in& at)
{
    at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

void NoDelay(int fd)
{
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// A bare peer on loopback: `serve` runs on its thread with the accepted
// socket, the client's end is `client`.
struct BarePeer {
    int client = -1;
    std::thread thread;

    template <typename Serve>
    explicit BarePeer(Serve serve)
    {
        sockaddr_in at{};
        const int listener = Loopback(at);
        socklen_t length = sizeof at;
        ::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
        client = Loopback(at);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length);
        ::connect(client, reinterpret_cast<sockaddr*>(&at), sizeof at);
        const int served = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        NoDelay(client);
        NoDelay(served);
        thread = std::thread([served, serve] {
            serve(served);
            ::close(served);
        });
    }
    ~BarePeer()
    {
        ::shutdown(client, SHUT_RDWR);
        thread.join();
        ::close(client);
    }
};

bool ReceiveAll(int fd, char* data, std::size_t size)
{
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = ::recv(fd, data + got, size - got, 0);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

bool SendAll(int fd, const char* data, std::size_t size)
{
    for (std::size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Microseconds of one bare 1 MB read: a byte asked, a megabyte answered.
double BareRead()
{
    BarePeer peer([](int fd) {
        std::vector<char> block(kMegabyte, 'x');
        char ask;
        while (::recv(fd, &ask, 1, 0) == 1 && SendAll(fd, block.data(), block.size())) {}
    });
    std::vector<char> in(kMegabyte);
    const auto start = Clock::now();
    for (int i = 0; i < kBareRounds; ++i)
        if (!SendAll(peer.client, "?", 1) || !ReceiveAll(peer.client, in.data(), in.size()))
            return -1;
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBareRounds;
}

// Microseconds of one bare 1 MB echo: sent, and received back as it comes.
double BareEcho()
{
    BarePeer peer([](int fd) {
        std::vector<char> buffer(64 * 1024);
        for (ssize_t n; (n = ::recv(fd, buffer.data(), buffer.size(), 0)) > 0;)
            if (!SendAll(fd, buffer.data(), static_cast<std::size_t>(n)))
                return;
    });
    const std::vector<char> out(kMegabyte, 'x');
    std::vector<char> in(kMegabyte);
    const auto start = Clock::now();
    for (int i = 0; i < kBareRounds; ++i) {
        std::size_t sent = 0, got = 0;
        while (got < in.size()) {
            pollfd p{peer.client, static_cast<short>(POLLIN | (sent < out.size() ? POLLOUT : 0)), 0};
            ::poll(&p, 1, 1000);
            if ((p.revents & POLLOUT) && sent < out.size()) {
                const ssize_t n =
                    ::send(peer.client, out.data() + sent, out.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
                sent += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            if (p.revents & POLLIN) {
                const ssize_t n = ::recv(peer.client, in.data() + got, in.size() - got, MSG_DONTWAIT);
                if (n == 0)
                    return -1;
                got += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
        }
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBareRounds;
}

#ifdef CVS_HAVE_LIBLXI
// A liblxi VXI-11 link to inst0 on the shared server, closed when it goes.
class LxiLink {
public:
    LxiLink()
    {
        // glibc's RPC client writes without MSG_NOSIGNAL: a link the
        // server drops must fail the case, not end the program.
        std::signal(SIGPIPE, SIG_IGN);
        static const int initialised = lxi_init();
        (void)initialised;
        m_device = lxi_connect("127.0.0.1", 0, "inst0", 5000, VXI11);
    }
    ~LxiLink()
    {
        if (m_device >= 0)
            lxi_disconnect(m_device);
    }
    LxiLink(const LxiLink&) = delete;
    LxiLink& operator=(const LxiLink&) = delete;
    int Device() const { return m_device; }

private:
    int m_device = -1;
};

// Sends the message in one call, as a liblxi user would: glibc's RPC client
// under liblxi cuts it into 4000-byte fragments, which the server takes
// while they carry data. The client leaves Nagle on, so a send may wait out
// a delayed acknowledgement (some 40 ms): rounds are few. Nothing of it is
// timed, and the reply the receive takes is not held by it.
bool LxiSend(int device, const std::string& message)
{
    const int size = static_cast<int>(message.size());
    return lxi_send(device, message.data(), size, 5000) == size;
}

// Microseconds of one 1 MB read through liblxi, done as our VXI-11 case
// does its own: linked once, the line stored by an untimed send, only the
// receive timed, into the same 1 MB + 16 buffer; the mean of kLiblxiRounds.
// lxi_receive asks for the whole buffer and goes on reading until END, so
// one call takes the megabyte however the server cuts it; it decodes
// straight into the buffer, which is safe here only because our server
// never gives more than asked. -1 when a round fails.
double LiblxiRead(const std::string& message, std::size_t expect)
{
    const LxiLink link;
    if (link.Device() < 0)
        return -1;
    std::vector<char> in(kMegabyte + 16);
    double total = 0;
    for (int i = 0; i < kLiblxiRounds; ++i) {
        if (!LxiSend(link.Device(), message))
            return -1;
        const auto start = Clock::now();
        const int n = lxi_receive(link.Device(), in.data(), static_cast<int>(in.size()), 5000);
        total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (n != static_cast<int>(expect))
            return -1;
    }
    return total / kLiblxiRounds;
}
#endif

ViSession OpenLan(benchmark::State& state, const std::string& resource)
{
    Lan& lan = Shared();
    if (!lan.why.empty()) {
        state.SkipWithError(lan.why.c_str());
        return VI_NULL;
    }
    std::string name = resource;
    if (const auto at = name.find("%echo%"); at != std::string::npos)
        name.replace(at, 6, std::to_string(lan.server->SocketPort("GPIB0::5::INSTR")));
    ViSession vi = VI_NULL;
    if (viOpen(lan.rm, name.c_str(), VI_NULL, 0, &vi) != VI_SUCCESS) {
        state.SkipWithError(("cannot open " + name).c_str());
        return VI_NULL;
    }
    viSetAttribute(vi, VI_ATTR_TMO_VALUE, 5000);
    viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE);
    return vi;
}

void Report(benchmark::State& state, double us, double bare)
{
    state.counters["us"] = us;
    state.counters["bare_us"] = bare;
    state.counters["x_bare"] = us / bare;
}

void BM_MegabyteReadOverVxi11(benchmark::State& state)
{
    const ViSession vi = OpenLan(state, "TCPIP::127.0.0.1::inst0::INSTR");
    if (!vi)
        return;
    const std::string line = std::string(kMegabyte - 1, 'x') + "\n";
    const std::string message = "RECEIVE\n" + line + "SEND\n";
    std::vector<char> in(kMegabyte + 16);
    double total = 0;
    long rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ViUInt32 n = 0;
        const bool wrote = viWrite(vi, reinterpret_cast<ViConstBuf>(message.data()),
                                   static_cast<ViUInt32>(message.size()), &n) == VI_SUCCESS;
        state.ResumeTiming();
        const auto start = Clock::now();
        const ViStatus status = viRead(vi, reinterpret_cast<ViPBuf>(in.data()), static_cast<ViUInt32>(in.size()), &n);
        total += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        ++rounds;
        if (!wrote || status < VI_SUCCESS || n != line.size()) {
            state.SkipWithError("the megabyte did not come back whole");
            break;
        }
    }
    viClose(vi);
    const double us = total / double(rounds);
    Report(state, us, BareRead());
    if (state.error_occurred())
        return;
#ifdef CVS_HAVE_LIBLXI
    const double liblxi = LiblxiRead(message, line.size());
    if (liblxi <= 0) {
        state.SkipWithError("liblxi did not read the megabyte back whole");
        return;
    }
    state.counters["liblxi_us"] = liblxi;
    state.counters["x_liblxi"] = us / liblxi;
#else
    state.SetLabel("no liblxi baseline: liblxi was not there at configure time");
#endif
}
BENCHMARK(BM_MegabyteReadOverVxi11)->Unit(benchmark::kMillisecond);

void BM_MegabyteLineOverSocket(benchmark::State& state)
{
    const ViSession vi = OpenLan(state, "TCPIP::127.0.0.1::%echo%::SOCKET");
    if (!vi)
        return;
    const std::string line = std::string(kMegabyte - 1, 'x') + "\n";
    const std::string message = "RECEIVE\n" + line + "SEND\n";
    std::vector<char> in(kMegabyte + 16);
    const auto start = Clock::now();
    long rounds = 0;
    for (auto _ : state) {
        ViUInt32 n = 0;
        const bool wrote = viWrite(vi, reinterpret_cast<ViConstBuf>(message.data()),
                                   static_cast<ViUInt32>(message.size()), &n) == VI_SUCCESS;
        const ViStatus status = viRead(vi, reinterpret_cast<ViPBuf>(in.data()), static_cast<ViUInt32>(in.size()), &n);
        ++rounds;
        if (!wrote || status < VI_SUCCESS || n != line.size()) {
            state.SkipWithError("the line did not come back whole");
            break;
        }
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / double(rounds);
    viClose(vi);
    Report(state, us, BareEcho());
}
BENCHMARK(BM_MegabyteLineOverSocket)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
