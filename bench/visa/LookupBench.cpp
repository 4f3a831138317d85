// The cost per resource of what start-up does with every resource of a
// bench: search them all, open and close each by name. Each bench size runs
// in its own child process (the library reads its bench once per process),
// next to a 10-resource baseline measured the same way in the same run; a
// constant cost per resource shows as a ratio near 1 at every size.
#include "visa/visa.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// At least this many opens per measurement, so a small bench is timed over
// many rounds.
constexpr long kMinOpens = 50000;

std::string WriteBench(long resources)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("visa_lookup_" + std::to_string(getpid()) + "_" + std::to_string(resources) + ".yaml"))
                                 .string();
    std::ofstream out(path);
    out << "resources:\n";
    for (long i = 0; i < resources; ++i)
        out << "  - {resource: GPIB-VXI" << i / 256 << "::" << i % 256 << ", type: vxi-device}\n";
    return path;
}

// In the child: nanoseconds per resource of one search and one open and
// close of every resource found, repeated for kMinOpens opens at least.
double MeasureInChild()
{
    void* visa = dlopen("libvisa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!visa)
        return -1;
    auto openRm = reinterpret_cast<decltype(&viOpenDefaultRM)>(dlsym(visa, "viOpenDefaultRM"));
    auto findRsrc = reinterpret_cast<decltype(&viFindRsrc)>(dlsym(visa, "viFindRsrc"));
    auto findNext = reinterpret_cast<decltype(&viFindNext)>(dlsym(visa, "viFindNext"));
    auto open = reinterpret_cast<decltype(&viOpen)>(dlsym(visa, "viOpen"));
    auto close = reinterpret_cast<decltype(&viClose)>(dlsym(visa, "viClose"));
    ViSession rm = VI_NULL;
    if (openRm(&rm) != VI_SUCCESS)
        return -1;
    long opens = 0;
    const auto start = Clock::now();
    while (opens < kMinOpens) {
        ViFindList list = VI_NULL;
        ViUInt32 count = 0;
        char name[VI_FIND_BUFLEN];
        if (findRsrc(rm, "?*INSTR", &list, &count, name) != VI_SUCCESS)
            return -1;
        for (ViUInt32 i = 0; i < count; ++i) {
            if (i > 0 && findNext(list, name) != VI_SUCCESS)
                return -1;
            ViSession vi = VI_NULL;
            if (open(rm, name, VI_NULL, 0, &vi) != VI_SUCCESS)
                return -1;
            close(vi);
            ++opens;
        }
        close(list);
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(opens);
}

double NanosPerResource(long resources)
{
    const std::string bench = WriteBench(resources);
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        setenv("VISA_SIM_BENCH", bench.c_str(), 1);
        const double nanos = MeasureInChild();
        const ssize_t written = write(fds[1], &nanos, sizeof nanos);
        _exit(written == sizeof nanos ? 0 : 1);
    }
    close(fds[1]);
    double nanos = -1;
    const ssize_t got = read(fds[0], &nanos, sizeof nanos);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    unlink(bench.c_str());
    if (got != sizeof nanos || nanos < 0)
        throw std::runtime_error("the child could not search the bench of " + std::to_string(resources));
    return nanos;
}

void BM_SearchAndOpenEveryResource(benchmark::State& state)
{
    const long resources = state.range(0);
    double baseline = 0, nanos = 0;
    for (auto _ : state) {
        baseline = NanosPerResource(10);
        nanos = NanosPerResource(resources);
        state.SetIterationTime(nanos * 1e-9);
    }
    state.counters["ns_per_resource"] = nanos;
    state.counters["ns_per_resource_at_10"] = baseline;
    state.counters["x_at_10"] = nanos / baseline;
}
BENCHMARK(BM_SearchAndOpenEveryResource)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
