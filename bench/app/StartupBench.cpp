// Process start to shown main window with the relay panel built, next to a
// bare Qt program showing an empty window, measured alternately in the same
// run so the ratio survives a noisy machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

struct ProbeResult {
    double ms = 0;
    long rssKb = -1;
};

ProbeResult RunProbe(const std::string& args)
{
    const std::string cmd = std::string(CVS_BIN_DIR) + "/bench_startup_probe " + args;
    const auto t0 = std::chrono::steady_clock::now();
    FILE* p = popen(cmd.c_str(), "r");
    ProbeResult r;
    if (!p)
        return r;
    if (std::fscanf(p, "rss_kb %ld", &r.rssKb) != 1)
        r.rssKb = -1;
    pclose(p);
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return r;
}

void BM_StartupVsBareQt(benchmark::State& state)
{
    double panelMs = 0, bareMs = 0;
    long panelKb = -1, bareKb = -1;
    int n = 0;
    for (auto _ : state) {
        const ProbeResult bare = RunProbe("--bare");
        const ProbeResult panel = RunProbe("");
        state.SetIterationTime((bare.ms + panel.ms) / 1000.0);
        bareMs += bare.ms;
        panelMs += panel.ms;
        bareKb = bare.rssKb;
        panelKb = panel.rssKb;
        ++n;
    }
    if (panelKb < 0 || bareKb < 0) {
        state.SkipWithError("probe failed");
        return;
    }
    state.counters["panel_ms"] = panelMs / n;
    state.counters["bare_qt_ms"] = bareMs / n;
    state.counters["ratio"] = panelMs / bareMs;
    state.counters["panel_rss_MB"] = double(panelKb) / 1024.0;
    state.counters["bare_qt_rss_MB"] = double(bareKb) / 1024.0;
}

BENCHMARK(BM_StartupVsBareQt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
