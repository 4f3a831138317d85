// One query round trip ("*IDN?" to the switchbox, its reply read) through
// the LAN transports against the same query to the simulated switchbox in
// this process, each timed next to that in-process baseline in the same
// run: over VXI-11 (TCPIP::127.0.0.1::gpib0,9::INSTR) and over the raw
// socket, both to the bench server on loopback. And pyvisa over the same
// server, with pyvisa-py against our library, in one Python run.
#include "SharedServer.h"
#include "visa/visa.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using lanbench::Lan;
using lanbench::Shared;

using Clock = std::chrono::steady_clock;
constexpr int kBaselineQueries = 2000;

ViSession OpenQuiet(ViSession rm, const std::string& name)
{
    ViSession vi = VI_NULL;
    if (viOpen(rm, name.c_str(), VI_NULL, 0, &vi) != VI_SUCCESS)
        return VI_NULL;
    viSetAttribute(vi, VI_ATTR_TMO_VALUE, 2000);
    viSetAttribute(vi, VI_ATTR_TERMCHAR_EN, VI_TRUE);
    return vi;
}

bool Query(ViSession vi)
{
    static const char kQuery[] = "*IDN?\n";
    char reply[128];
    ViUInt32 n = 0;
    return viWrite(vi, reinterpret_cast<ViConstBuf>(kQuery), sizeof kQuery - 1, &n) == VI_SUCCESS &&
           viRead(vi, reinterpret_cast<ViPBuf>(reply), sizeof reply, &n) >= VI_SUCCESS && n > 0;
}

// Microseconds per query of `count` queries.
double Time(ViSession vi, int count)
{
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        if (!Query(vi))
            return -1;
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

// The in-process query on the library's own simulated switchbox.
double Baseline()
{
    Lan& lan = Shared();
    const ViSession vi = OpenQuiet(lan.rm, "GPIB0::9::INSTR");
    const double us = vi ? Time(vi, kBaselineQueries) : -1;
    viClose(vi);
    return us;
}

void RunLan(benchmark::State& state, const std::string& name)
{
    Lan& lan = Shared();
    if (!lan.why.empty()) {
        state.SetLabel("not measured: " + lan.why);
        for (auto _ : state) {}
        return;
    }
    std::string resource = name;
    if (const auto at = resource.find("%box%"); at != std::string::npos)
        resource.replace(at, 5, std::to_string(lan.server->SocketPort("GPIB0::9::INSTR")));
    const ViSession vi = OpenQuiet(lan.rm, resource);
    if (!vi) {
        state.SkipWithError(("cannot open " + resource).c_str());
        return;
    }
    const double baseline = Baseline();
    long queries = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!Query(vi)) {
            state.SkipWithError("a query failed");
            break;
        }
        ++queries;
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / double(queries);
    viClose(vi);
    state.counters["us_per_query"] = us;
    state.counters["in_process_us"] = baseline;
    state.counters["x_in_process"] = us / baseline;
}

void BM_QueryOverVxi11(benchmark::State& state)
{
    RunLan(state, "TCPIP::127.0.0.1::gpib0,9::INSTR");
}
BENCHMARK(BM_QueryOverVxi11)->Unit(benchmark::kMicrosecond);

void BM_QueryOverSocket(benchmark::State& state)
{
    RunLan(state, "TCPIP::127.0.0.1::%box%::SOCKET");
}
BENCHMARK(BM_QueryOverSocket)->Unit(benchmark::kMicrosecond);

// pyvisa on the server, through pyvisa-py and through our library, timed in
// one Python process: the ratio of the two is the figure.
void BM_PyvisaPyAgainstOurLibrary(benchmark::State& state)
{
    Lan& lan = Shared();
    if (!lan.why.empty()) {
        state.SetLabel("not measured: " + lan.why);
        for (auto _ : state) {}
        return;
    }
    const std::string port = std::to_string(lan.server->SocketPort("GPIB0::9::INSTR"));
    const std::string script =
        "import sys, time, pyvisa\n"
        "def per_query(lib, name):\n"
        "    rm = pyvisa.ResourceManager(lib)\n"
        "    r = rm.open_resource(name, read_termination='\\n', write_termination='\\n', timeout=2000)\n"
        "    r.query('*IDN?')\n"
        "    t = time.perf_counter()\n"
        "    for _ in range(300): r.query('*IDN?')\n"
        "    us = (time.perf_counter() - t) / 300 * 1e6\n"
        "    r.close(); rm.close()\n"
        "    return us\n"
        "ours = '" CVS_LIB_DIR "/libvisa.so'\n"
        "for name in ('TCPIP::127.0.0.1::gpib0,9::INSTR', 'TCPIP::127.0.0.1::" +
        port +
        "::SOCKET'):\n"
        "    print(per_query('@py', name), per_query(ours, name))\n";
    double py[2] = {0, 0};
    double ours[2] = {0, 0};
    for (auto _ : state) {
        const std::string command = "/usr/bin/python3 -c \"$LAN_BENCH_SCRIPT\"";
        setenv("LAN_BENCH_SCRIPT", script.c_str(), 1);
        FILE* out = popen(command.c_str(), "r");
        if (!out || std::fscanf(out, "%lf %lf %lf %lf", &py[0], &ours[0], &py[1], &ours[1]) != 4) {
            if (out)
                pclose(out);
            state.SetLabel("not measured: pyvisa with pyvisa-py did not run");
            return;
        }
        pclose(out);
    }
    state.counters["pyvisa_py_vxi11_us"] = py[0];
    state.counters["pyvisa_ours_vxi11_us"] = ours[0];
    state.counters["x_pyvisa_py_vxi11"] = py[0] / ours[0];
    state.counters["pyvisa_py_socket_us"] = py[1];
    state.counters["pyvisa_ours_socket_us"] = ours[1];
    state.counters["x_pyvisa_py_socket"] = py[1] / ours[1];
}
BENCHMARK(BM_PyvisaPyAgainstOurLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
