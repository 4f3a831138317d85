// Discovery over a bench of 50 resources (search, identification of each,
// driver open, card choice), against the bare VISA loop that finds and opens
// the same 50 resources, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "discovery/CInstrFinder.h"
#include "NullUserInterface.h"
#include "framework/DynamicLibrary.h"
#include "visa/visa.h"

namespace {

// Keeps the VISA library and the driver loaded for the run, so each round
// measures discovery, not the loader.
class Bench {
public:
    Bench()
    {
        m_visaLib = fw::SystemLibraryLoader().Load("libvisa.so");
        m_driverLib = fw::SystemLibraryLoader().Load("cvr7316_32.so");
        if (!m_visaLib || !m_driverLib)
            throw std::runtime_error("libvisa.so or cvr7316_32.so not on the loader path");
        m_visa = BindVisa(*m_visaLib);
    }

    // Discovery as the program runs it; true when it found the card.
    bool Discover()
    {
        ConnectionInfo conn;
        const auto module = DiscoverInstrument(CommandLineOptions{}, m_loader, m_ui, conn);
        return module->IsAttached();
    }

    // Find every instrument resource and open and close each one.
    int FindAndOpen()
    {
        ViSession rm = VI_NULL;
        m_visa.openDefaultRM(&rm);
        ViFindList list = VI_NULL;
        ViUInt32 count = 0;
        ViChar desc[VI_FIND_BUFLEN];
        int opened = 0;
        if (m_visa.findRsrc(rm, "?*INSTR", &list, &count, desc) >= VI_SUCCESS) {
            for (ViUInt32 i = 0; i < count; ++i) {
                if (i > 0)
                    m_visa.findNext(list, desc);
                ViSession vi = VI_NULL;
                if (m_visa.open(rm, desc, VI_NULL, 0, &vi) == VI_SUCCESS) {
                    ++opened;
                    m_visa.close(vi);
                }
            }
            m_visa.close(list);
        }
        m_visa.close(rm);
        return opened;
    }

private:
    std::unique_ptr<fw::DynamicLibrary> m_visaLib;
    std::unique_ptr<fw::DynamicLibrary> m_driverLib;
    VisaEntryPoints m_visa;
    fw::SystemLibraryLoader m_loader;
    NullUserInterface m_ui;
};

void BM_DiscoveryAgainstFindAndOpen(benchmark::State& state)
{
    static Bench bench;
    if (!bench.Discover() || bench.FindAndOpen() != 50) {
        state.SkipWithError("the bench is not the 50-resource bench with one card");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Discover());
    const double discovery = std::chrono::duration<double>(Clock::now() - start).count();

    const auto baseStart = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(bench.FindAndOpen());
    const double baseline = std::chrono::duration<double>(Clock::now() - baseStart).count();

    const double n = double(state.iterations());
    state.counters["discovery_us"] = discovery / n * 1e6;
    state.counters["find_open_us"] = baseline / n * 1e6;
    state.counters["ratio"] = baseline > 0 ? discovery / baseline : 0;
}
BENCHMARK(BM_DiscoveryAgainstFindAndOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
