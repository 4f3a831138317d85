// `cvs7316-ctl read` on the built-in bench, a whole process from spawn to
// exit, against its baseline: `cvs7316 --version` (the panel's process
// start with its libraries, nothing else) plus one read-back of the card
// through the live module in this process. The runs alternate within each
// iteration so the ratio survives a noisy machine; every figure is a median.
//
// Goal: the tool within 2 x the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LiveModule.h"
#include "NullUserInterface.h"

namespace {

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds from spawning the program to its exit; negative when it did
// not run or did not end with status 0.
double RunMs(const std::string& program, std::vector<std::string> args)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const double start = NowMs();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = NowMs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void CtlReadAgainstVersionAndReadBack(benchmark::State& state)
{
    // The built-in bench, no state dump.
    setenv("VISA_SIM_BENCH", "builtin", 1);
    unsetenv("VISA_SIM_STATE");
    NullUserInterface ui;
    ConnectionInfo conn;
    conn.m_strAddress = "GPIB-VXI0::72::INSTR";
    std::unique_ptr<CInstrLive> module;
    try {
        module = OpenLiveModule(conn.m_strAddress, true, conn, ui);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::vector<double> ctl, version, readBack;
    for (auto _ : state) {
        const double c = RunMs(CVS_CTL_PROGRAM, {"read"});
        const double v = RunMs(CVS_PANEL_PROGRAM, {"--version"});
        std::string reply;
        const double start = NowMs();
        module->QueryClosedChannels(reply);
        const double r = NowMs() - start;
        if (c < 0 || v < 0 || reply.size() < 127) {
            state.SkipWithError("cvs7316-ctl read or cvs7316 --version failed, or the read-back was short");
            return;
        }
        ctl.push_back(c);
        version.push_back(v);
        readBack.push_back(r);
    }
    const double baseline = Median(version) + Median(readBack);
    state.counters["ctl_read_ms"] = Median(ctl);
    state.counters["version_ms"] = Median(version);
    state.counters["read_back_ms"] = Median(readBack);
    state.counters["ratio"] = baseline > 0 ? Median(ctl) / baseline : 0;
    state.counters["goal_ratio"] = 2.0;
}
BENCHMARK(CtlReadAgainstVersionAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
