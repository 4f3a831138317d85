// What a user waits for when the relay panel draws, against the floor of a
// repaint measured in the same run: a trivial opaque control that only
// copies a cached image of a relay button's size (x_trivial_repaint).
// - a relay click: mouse press and release on the common contact (handed
//   to the button as the message loop hands them over), through
//   the real Qt desktop object (its wait cursor) and the live module on the
//   simulated card with error-query detection on, as the program runs it;
// - a bank: the eight relay buttons redrawn whole, against eight trivial
//   repaints; and a change of bank by the scroll bar, which redraws the
//   panel with other labels and states.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "LiveModule.h"
#include "UiTestSupport.h"
#include "framework/QtUserInterface.h"
#include "framework/ScrollBar.h"
#include "ui/CPan1Dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kResource = "GPIB-VXI0::72::INSTR";

// The program's desktop object, without the two parts only the
// application has.
class DesktopUi final : public fw::QtUserInterface {
public:
    DesktopUi() : fw::QtUserInterface("CV R7316 SFP") {}
    int ChooseOne(const std::vector<std::string>&, std::string&) override { return fw::IDCANCEL; }
    void DestroyMainWindow() override {}
};

struct Panel {
    Panel()
    {
        dialog = new CPan1Dlg(frame, world.panel, context);
        // Active, as the window a user clicks in is: the focus then stays
        // with the relay clicked.
        fw::testing::WaitActive(frame);
        fw::testing::ProcessEvents();
    }
    ~Panel() { dialog->DestroyWindow(); }

    // Nanoseconds of one trivial repaint, best of a few batches, on a
    // probe lying where relay 7 is.
    double TrivialRepaintNs()
    {
        fw::testing::BlitProbe probe(*dialog, dialog->m_pRelay[7]->GetWindowRect());
        constexpr int kBatch = 2000;
        double best = 1e300;
        for (int round = 0; round < 5; ++round) {
            const auto t0 = Clock::now();
            for (int i = 0; i < kBatch; ++i)
                probe.Repaint();
            best = std::min(best, std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / kBatch);
        }
        return best;
    }

    RelayWorld world;
    DesktopUi desktop;
    ConnectionInfo conn;
    std::unique_ptr<CInstrLive> live = OpenLiveModule(kResource, true, conn, desktop);
    SwitchService switching{*live, desktop, world.panel};
    PanelContext context{*live, world.panels, desktop, {}, fw::RGB(0, 255, 0), &switching};
    TestFrame frame;
    CPan1Dlg* dialog;
};

void Report(benchmark::State& state, double loopNs, double baselineNs)
{
    const double ns = loopNs / double(state.iterations());
    state.counters["ns"] = ns;
    state.counters["trivial_repaint_ns"] = baselineNs;
    state.counters["x_trivial_repaint"] = ns / baselineNs;
}

void BM_TrivialRepaint(benchmark::State& state)
{
    Panel p;
    fw::testing::BlitProbe probe(*p.dialog, p.dialog->m_pRelay[7]->GetWindowRect());
    const auto t0 = Clock::now();
    for (auto _ : state)
        probe.Repaint();
    state.counters["ns"] =
        std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / double(state.iterations());
}
BENCHMARK(BM_TrivialRepaint);

void BM_RelayClick(benchmark::State& state)
{
    Panel p;
    CRelayButton& relay = *p.dialog->m_pRelay[2];
    const fw::Point com{(relay.m_rcCom.left + relay.m_rcCom.right) / 2, (relay.m_rcCom.top + relay.m_rcCom.bottom) / 2};
    const double baseline = p.TrivialRepaintNs();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        fw::testing::SendMousePress(relay, com);
        fw::testing::SendMouseRelease(relay, com);  // wait cursor, module call, model, redraw
    }
    Report(state, std::chrono::duration<double, std::nano>(Clock::now() - t0).count(), baseline);
}
BENCHMARK(BM_RelayClick);

void BM_BankRedraw(benchmark::State& state)
{
    Panel p;
    const double baseline = 8 * p.TrivialRepaintNs();
    const auto t0 = Clock::now();
    for (auto _ : state)
        for (auto& relay : p.dialog->m_pRelay)
            relay->RedrawNow();
    Report(state, std::chrono::duration<double, std::nano>(Clock::now() - t0).count(), baseline);
}
BENCHMARK(BM_BankRedraw);

// The next bank shown, as the scroll bar's arrow does it: the bank moves,
// and the end of the scrolling redraws the panel with the new labels and
// states (every bank in turn, so most of its drawings are new).
void BM_BankChange(benchmark::State& state)
{
    Panel p;
    p.context.refreshShownPanel = [&] { p.dialog->RedrawNow(); };
    for (int n = 0; n < 64; ++n)
        p.world.panel.m_nState[std::size_t(n)] = n % 3 == 0 ? 1 : 0;
    const double baseline = 8 * p.TrivialRepaintNs();
    fw::CScrollBar* bar = p.dialog->BankScrollBar();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        if (p.world.panel.m_nBank == 7)
            p.dialog->OnHScroll(fw::SB_LEFT, 0, bar);
        else
            p.dialog->OnHScroll(fw::SB_LINERIGHT, 0, bar);
        p.dialog->OnHScroll(fw::SB_ENDSCROLL, 0, bar);
    }
    Report(state, std::chrono::duration<double, std::nano>(Clock::now() - t0).count(), baseline);
}
BENCHMARK(BM_BankChange);

}  // namespace

int main(int argc, char** argv)
{
    fw::testing::EnsureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
