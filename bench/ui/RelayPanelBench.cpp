// The relay panel's two hot paths against the simulated card through the
// live module, driver and VISA, each reported as a multiple of the bare
// module call (one CloseChannel on the same card) measured in the same run:
// a whole redraw of the eight buttons of a bank, one relay click from the
// mouse release to the redraw done, and the same click verified (the whole
// card read back and the panel repainted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "LiveModule.h"
#include "UiTestSupport.h"
#include "ui/CPan1Dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kResource = "GPIB-VXI0::72::INSTR";

// Nanoseconds of one CloseChannel on the card, best of a few batches so a
// noisy moment does not inflate the baseline.
double BareCallNs(CInstr& instr)
{
    constexpr int kBatch = 2000;
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            instr.CloseChannel(100 + (i & 63));
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / kBatch);
    }
    return best;
}

struct Panel {
    Panel()
    {
        dialog = new CPan1Dlg(frame, world.panel, context);
        fw::testing::ProcessEvents();
    }
    ~Panel() { dialog->DestroyWindow(); }

    RelayWorld world;
    ConnectionInfo conn;
    std::unique_ptr<CInstrLive> live = OpenLiveModule(kResource, true, conn, world.ui);
    CInstr& instr = *live;
    SwitchService switching{instr, world.ui, world.panel};
    PanelContext context{instr, world.panels, world.ui, {}, fw::RGB(0, 255, 0), &switching};
    TestFrame frame;
    CPan1Dlg* dialog;
};

void Report(benchmark::State& state, double loopNs, double bareNs)
{
    const double perIteration = loopNs / double(state.iterations());
    state.counters["bare_call_ns"] = bareNs;
    state.counters["x_bare_call"] = perIteration / bareNs;
}

void BM_BareModuleCall(benchmark::State& state)
{
    RelayWorld world;
    ConnectionInfo conn;
    const auto live = OpenLiveModule(kResource, true, conn, world.ui);
    std::int32_t ch = 100;
    for (auto _ : state) {
        live->CloseChannel(ch);
        ch = ch == 163 ? 100 : ch + 1;
        benchmark::ClobberMemory();
    }
    state.counters["bare_call_ns"] = BareCallNs(*live);
}
BENCHMARK(BM_BareModuleCall);

void BM_BankWholeRedraw(benchmark::State& state)
{
    Panel p;
    const double bare = BareCallNs(p.instr);
    const auto t0 = Clock::now();
    for (auto _ : state)
        for (auto& relay : p.dialog->m_pRelay)
            relay->RedrawNow();
    Report(state, std::chrono::duration<double, std::nano>(Clock::now() - t0).count(), bare);
}
BENCHMARK(BM_BankWholeRedraw);

void RelayClickToRedraw(benchmark::State& state, bool verify)
{
    Panel p;
    p.switching.SetVerifyAfterSwitching(verify);
    p.context.refreshShownPanel = [&p] { p.dialog->RedrawNow(); };
    CRelayButton& relay = *p.dialog->m_pRelay[2];
    const fw::Point com{(relay.m_rcCom.left + relay.m_rcCom.right) / 2, (relay.m_rcCom.top + relay.m_rcCom.bottom) / 2};
    const double bare = BareCallNs(p.instr);
    double loopNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fw::testing::MousePress(relay, com);  // draws nothing
        state.ResumeTiming();
        const auto t0 = Clock::now();
        fw::testing::MouseRelease(relay, com);  // module call, model, partial redraw
        loopNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
    }
    // A click that failed would have timed the failure report instead.
    if (!p.world.ui.messages.empty())
        state.SkipWithError(("a click reported: " + p.world.ui.messages.front()).c_str());
    Report(state, loopNs, bare);
}

void BM_RelayClickToRedraw(benchmark::State& state)
{
    RelayClickToRedraw(state, false);
}
BENCHMARK(BM_RelayClickToRedraw);

void BM_VerifiedClickToRedraw(benchmark::State& state)
{
    RelayClickToRedraw(state, true);
}
BENCHMARK(BM_VerifiedClickToRedraw);

}  // namespace

int main(int argc, char** argv)
{
    fw::testing::EnsureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
