// What a panel following the card costs the machine: the real program
// (built-in bench, live module, driver, VISA, simulated card) runs its
// message loop for a few seconds with Follow the Card off, and on at 1 s
// and 0.25 s; the figure is the process's CPU time over the wall time, in
// per cent of one core. Goals: below 1 % at 1 s, and 0 with following off.
// Baseline, in the same run: one read-back of the whole card made straight
// through the module (what each tick does at least), so the cost of a tick
// shows as a ratio against it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <time.h>

#include <chrono>
#include <string>

#include "app/CMainWnd.h"
#include "app/CSfpApp.h"
#include "switching/SwitchService.h"

namespace {

constexpr int kWindowMs = 4000;  // long enough for four ticks at 1 s

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

CSfpApp*& TheApp()
{
    static CSfpApp* app = nullptr;
    return app;
}

// Microseconds of CPU for one read-back straight through the module.
double DirectReadBackUs()
{
    CInstr& instr = *TheApp()->m_pInstr;
    constexpr int kCalls = 200;
    std::string text;
    const double start = ProcessCpuSeconds();
    for (int i = 0; i < kCalls; ++i)
        instr.QueryClosedChannels(text);
    return (ProcessCpuSeconds() - start) / kCalls * 1e6;
}

void BM_FollowCpu(benchmark::State& state)
{
    CSfpApp* app = TheApp();
    if (!app || !app->MainWnd() || !app->m_pInstr->IsAttached()) {
        state.SkipWithError("the program did not come up live");
        return;
    }
    const int intervalMs = int(state.range(0));
    CardFollower& follower = app->MainWnd()->Follower();
    follower.SetIntervalMs(intervalMs > 0 ? intervalMs : CardFollower::kDefaultIntervalMs);
    follower.SetOn(intervalMs > 0);
    const double readBackUs = DirectReadBackUs();
    double cpuPercent = 0;
    for (auto _ : state) {
        QApplication::processEvents();
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(kWindowMs, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        cpuPercent = cpu / wall * 100;
        state.SetIterationTime(wall);
        const double ticks = intervalMs > 0 ? wall * 1000 / intervalMs : 0;
        state.counters["cpu_percent_of_a_core"] = cpuPercent;
        state.counters["direct_read_back_us"] = readBackUs;
        if (ticks > 0)
            state.counters["tick_cpu_over_direct_read_back"] = cpu / ticks * 1e6 / readBackUs;
    }
    follower.SetOn(false);
}
BENCHMARK(BM_FollowCpu)
    ->ArgName("interval_ms")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(250)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int appArgc = 1;
    char name[] = "cvs7316";
    char* appArgv[] = {name, nullptr};
    TheApp() = new CSfpApp(appArgc, appArgv);  // lives until the process ends, as the program's does
    TheApp()->InitInstance();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
