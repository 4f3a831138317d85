// A macro list of 1000 viPoke16 records through viMacroExt, against a loop
// of 1000 direct viPoke16 calls on the same session, both on the default
// bench's R7316 scratch register. The two run alternately in every
// iteration so that the machine's noise falls on both alike; the counter
// "ratio" is macro time over direct time (goal: at most 1.10).
#include "regmacro/regmacro.h"
#include "visa/visa.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kPokes = 1000;
constexpr ViUInt32 kScratch = 0x10;

class ScratchCard {
public:
    ScratchCard()
    {
        if (viOpenDefaultRM(&m_rm) != VI_SUCCESS ||
            viOpen(m_rm, "GPIB-VXI0::72::INSTR", VI_NULL, VI_NULL, &m_vi) != VI_SUCCESS ||
            viMapAddress(m_vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &m_window) != VI_SUCCESS) {
            throw std::runtime_error("cannot open and map the default bench's card");
        }
        m_scratch = static_cast<ViUInt8*>(m_window) + kScratch;
        m_list.assign(1 + kPokes, MacroRecord{});
        m_list[0].value = m_vi;
        for (int i = 1; i <= kPokes; ++i) {
            m_list[i].opcode = MACRO_OP_POKE16;
            m_list[i].address = m_scratch;
            m_list[i].value = static_cast<MacroValue>(i);
        }
    }
    ~ScratchCard()
    {
        viUnmapAddress(m_vi);
        viClose(m_vi);
        viClose(m_rm);
    }
    ScratchCard(const ScratchCard&) = delete;
    ScratchCard& operator=(const ScratchCard&) = delete;

    ViStatus RunMacro() { return viMacroExt(m_vi, m_list.data(), static_cast<ViUInt32>(m_list.size())); }
    void PokeDirect()
    {
        for (int i = 1; i <= kPokes; ++i)
            viPoke16(m_vi, m_scratch, static_cast<ViUInt16>(i));
    }

private:
    ViSession m_rm = VI_NULL;
    ViSession m_vi = VI_NULL;
    ViAddr m_window = VI_NULL;
    ViAddr m_scratch = VI_NULL;
    std::vector<MacroRecord> m_list;
};

template <typename Fn>
double Seconds(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MacroPokesAgainstDirectPokes(benchmark::State& state)
{
    ScratchCard card;
    if (card.RunMacro() != VI_SUCCESS_SYNC) {
        state.SkipWithError("viMacroExt did not run the list on its own path");
        return;
    }
    double macro = 0;
    double direct = 0;
    bool macroFirst = true;
    for (auto _ : state) {
        // Alternate the order too, so neither side always runs on a warm cache.
        if (macroFirst) {
            macro += Seconds([&] { benchmark::DoNotOptimize(card.RunMacro()); });
            direct += Seconds([&] { card.PokeDirect(); });
        } else {
            direct += Seconds([&] { card.PokeDirect(); });
            macro += Seconds([&] { benchmark::DoNotOptimize(card.RunMacro()); });
        }
        macroFirst = !macroFirst;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["macro_us"] = macro / n * 1e6;
    state.counters["direct_us"] = direct / n * 1e6;
    state.counters["ratio"] = direct > 0 ? macro / direct : 0;
}
BENCHMARK(BM_MacroPokesAgainstDirectPokes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
