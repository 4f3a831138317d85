// The cost of the simulated library's hot paths, each next to a baseline
// timed in the same benchmark so that the ratio survives a noisy machine:
// viPeek16 against a plain memory read and against viGetAttribute, and a
// direct viWrite of one relay command against viGetAttribute.
#include "visa/visa.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBaselineCalls = 20000;

// A session on the default bench's card, with its registers mapped.
class Card {
public:
    Card()
    {
        if (viOpenDefaultRM(&m_rm) != VI_SUCCESS ||
            viOpen(m_rm, "GPIB-VXI0::72::INSTR", VI_NULL, 0, &m_vi) != VI_SUCCESS ||
            viMapAddress(m_vi, VI_A16_SPACE, 0, 0x40, VI_FALSE, VI_NULL, &m_base) != VI_SUCCESS)
            throw std::runtime_error("cannot open the simulated card");
    }
    ~Card() { viClose(m_rm); }
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    ViSession Session() const { return m_vi; }
    ViAddr Register(int offset) const { return static_cast<char*>(m_base) + offset; }

private:
    ViSession m_rm = VI_NULL;
    ViSession m_vi = VI_NULL;
    ViAddr m_base = nullptr;
};

template <typename F>
double NanosPerCall(int calls, F&& f)
{
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
}

double GetAttributeNanos(const Card& card)
{
    ViUInt32 tmo = 0;
    return NanosPerCall(kBaselineCalls, [&] {
        viGetAttribute(card.Session(), VI_ATTR_TMO_VALUE, &tmo);
        benchmark::DoNotOptimize(tmo);
    });
}

double MemoryReadNanos()
{
    volatile ViUInt16 reg = 0x1234;
    return NanosPerCall(kBaselineCalls, [&] { benchmark::DoNotOptimize(reg + 0); });
}

// Runs `op` as the benchmark's loop and reports its ratio to the baselines.
template <typename Op>
void MeasureAgainstBaselines(benchmark::State& state, const Card& card, Op&& op, bool withMemory)
{
    const double attrNanos = GetAttributeNanos(card);
    const double memoryNanos = withMemory ? MemoryReadNanos() : 0.0;
    std::int64_t calls = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        op();
        ++calls;
    }
    const double nanos = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(calls);
    state.counters["ns_per_call"] = nanos;
    state.counters["x_getattr"] = nanos / attrNanos;
    if (withMemory)
        state.counters["x_memory_read"] = nanos / memoryNanos;
}

void BM_GetAttribute(benchmark::State& state)
{
    Card card;
    ViUInt32 tmo = 0;
    MeasureAgainstBaselines(
        state, card,
        [&] {
            viGetAttribute(card.Session(), VI_ATTR_TMO_VALUE, &tmo);
            benchmark::DoNotOptimize(tmo);
        },
        true);
}
BENCHMARK(BM_GetAttribute);

void BM_Peek16(benchmark::State& state)
{
    Card card;
    const ViAddr reg = card.Register(0x08);
    ViUInt16 value = 0;
    MeasureAgainstBaselines(
        state, card,
        [&] {
            viPeek16(card.Session(), reg, &value);
            benchmark::DoNotOptimize(value);
        },
        true);
}
BENCHMARK(BM_Peek16);

void BM_WriteRouteClose(benchmark::State& state)
{
    Card card;
    static const char kCommand[] = "ROUT:CLOS (@101)";
    ViUInt32 written = 0;
    MeasureAgainstBaselines(
        state, card,
        [&] { viWrite(card.Session(), reinterpret_cast<ViConstBuf>(kCommand), sizeof kCommand - 1, &written); }, false);
}
BENCHMARK(BM_WriteRouteClose);

}  // namespace

BENCHMARK_MAIN();
