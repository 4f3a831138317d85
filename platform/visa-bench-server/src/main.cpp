// visa-bench-server: the instruments of a simulated bench on the network,
// over VXI-11 (as an LXI instrument or a LAN-to-GPIB gateway answers) and
// over raw sockets. Prints "ready" once it serves; runs until SIGTERM.
#include "Advertiser.h"
#include "sim/BenchParser.h"
#include "DeviceDirectory.h"
#include "Log.h"
#include "ServerOptions.h"
#include "SocketServer.h"
#include "sim/StateDump.h"
#include "Vxi11Server.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <arpa/inet.h>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <sys/stat.h>

namespace {

using namespace benchserver;

// The bench file, or the reason it cannot be used.
bool LoadBench(const std::string& path, visasim::Bench& bench, std::string& error)
{
    if (path.empty()) {
        bench = visasim::DefaultBench();
        return true;
    }
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes. A FIFO is refused before
    // the open, which could block on it.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "bench file " + path + " is no regular file";
        return false;
    }
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    // A failed open shows here. An empty file sets the fail bit on `text` only, so it goes on to
    // the parser as an empty string.
    if (!file) {
        error = "bench file " + path + " cannot be read";
        return false;
    }
    try {
        bench = visasim::ParseBench(text.str());
    } catch (const visasim::BenchError& e) {
        error = visasim::BenchErrorMessage(path, e);
        return false;
    }
    return true;
}

// The same dump the library writes at unload, for tests of programs that
// reach the bench through the server.
void DumpState(const DeviceDirectory& devices, Log& log)
{
    const char* path = std::getenv("VISA_SIM_STATE");
    if (!path || !*path)
        return;
    std::vector<visasim::DumpedCard> cards;
    // A device contributes one card per state in its snapshot, so two states give two entries
    // under the same canonical name.
    for (const auto& device : devices.All())
        for (auto& state : device->Snapshot())
            cards.push_back({device->Config().name.Canonical(), std::move(state)});
    const std::string error = visasim::WriteStateFile(path, visasim::FormatStateDump(cards));
    if (!error.empty())
        log.Line(std::string("the state file ") + path + " is not written whole: " + error);
}

// Returns 2 when the bench file or the listen address is unusable, 1 when a server cannot start,
// and 0 after a stop signal. The log and the devices are declared before the servers, so they are
// destroyed after them; Vxi11Server holds references to both.
int Run(const ServerOptions& options)
{
    Log log;
    visasim::Bench bench;
    std::string error;
    if (!LoadBench(options.benchFile, bench, error)) {
        log.Line(error);
        return 2;
    }
    std::vector<std::shared_ptr<visasim::SimDevice>> made;
    // The resources are moved out, so `bench` no longer describes the instruments after this loop.
    for (visasim::BenchResource& r : bench.resources)
        made.push_back(std::make_shared<visasim::SimDevice>(std::move(r)));
    DeviceDirectory devices(std::move(made));

    const auto address = visasim::net::Resolve(options.listen, 0);
    if (!address) {
        log.Line("cannot use the address " + options.listen);
        return 2;
    }
    std::string warning;
    const AllowList allow = AllowList::ForListening(ntohl(address->sin_addr.s_addr), options.allow, warning);
    if (!warning.empty())
        log.Line("warning: " + warning);
    ServerLimits limits;
    limits.maxMessage = options.maxMessage;
    limits.maxConnections = options.maxConnections;
    // Signals are taken by sigwait below, never by a worker thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // This has to come before the servers are built: a new thread inherits the mask of its
    // creator, and a thread with SIGTERM unblocked would let the default action end the process
    // before the dump.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a connection the client has closed then fails with EPIPE instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    Vxi11Server vxi11(devices, log, limits);
    SocketServer sockets(devices, log, limits);
    // The socket server is started only if VXI-11 started, so `error` holds the reason of the
    // first one that failed.
    if (!vxi11.Start(*address, allow, error) || !sockets.Start(*address, options.socketPort, allow, error)) {
        log.Line(error);
        return 1;
    }
    std::string ports;
    for (const auto& p : sockets.Ports())
        ports += " " + p.resource + "=" + std::to_string(p.port);
    log.Line("serving on " + options.listen + ": VXI-11 core port " + std::to_string(vxi11.CorePort()) +
             ", abort port " + std::to_string(vxi11.AbortPort()) + "; sockets" + ports);
    std::unique_ptr<Advertiser> advertiser;
    if (options.advertise) {
        std::vector<std::pair<std::string, unsigned short>> socketPorts;
        for (const auto& p : sockets.Ports())
            socketPorts.emplace_back(p.resource, p.port);
        // The identity comes from the first device alone, and is empty for a bench without
        // devices.
        const std::string idn = devices.All().empty() ? std::string() : devices.All().front()->Config().idn;
        // A null result is only logged as a warning; the server goes on unadvertised.
        advertiser = Advertiser::Start(ServicesOf(idn, vxi11.CorePort(), socketPorts), error);
        log.Line(advertiser ? std::string("advertised by mDNS (_vxi-11._tcp, _lxi._tcp, _scpi-raw._tcp)")
                            : "warning: not advertised: " + error);
    }
    std::printf("ready\n");
    // Output to a pipe is fully buffered, so without the flush a parent waiting for "ready" would
    // not see it.
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    log.Line("stopping");
    sockets.Stop();
    vxi11.Stop();
    // Dumped after both Stop calls, and a failed write is only logged: the exit code stays 0.
    DumpState(devices, log);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto parsed = benchserver::ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "visa-bench-server: %s\n%s", parsed.error.c_str(), benchserver::kUsage);
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(benchserver::kUsage, stdout);
        return 0;
    }
    return Run(*parsed.options);
}
