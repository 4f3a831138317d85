// What the I/O trace costs a call while it is off: a call through the
// traced wrapper against the same call made directly, both on a trivial
// operation of a session that does not exist (so nothing else is measured);
// the same for the trace-only wrapper of the calls that report nothing.
#include "api/Trace.h"

#include <benchmark/benchmark.h>

namespace {

ViStatus Trivial(ViSession vi, ViUInt32 value)
{
    benchmark::DoNotOptimize(value);
    return vi == 0 ? VI_ERROR_INV_OBJECT : VI_SUCCESS;
}

// The baseline: the call and the exception report every entry point makes.
void BM_Direct(benchmark::State& state)
{
    ViSession vi = 0x7FFF0001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vi);
        benchmark::DoNotOptimize(visasim::Reported(vi, "viTrivial", Trivial(vi, 1)));
    }
}
BENCHMARK(BM_Direct);

// A wrapper with the trace off: `Traced` (reports failures) or `Logged`.
template <ViStatus (*Wrapped)(ViObject, const char*, ViSession, ViUInt32)>
void BM_WrapperOff(benchmark::State& state)
{
    if (visasim::trace::g_on) {
        state.SkipWithError("VISA_TRACE is set: this measures the trace off");
        return;
    }
    ViSession vi = 0x7FFF0001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vi);
        benchmark::DoNotOptimize(Wrapped(vi, "viTrivial", vi, ViUInt32{1}));
    }
}
void BM_TracedOff(benchmark::State& state)
{
    BM_WrapperOff<visasim::trace::Traced<Trivial, ViSession, ViUInt32>>(state);
}
BENCHMARK(BM_TracedOff);

// The calls that raise no exception events: the bare call against the
// trace-only wrapper.
void BM_DirectUnreported(benchmark::State& state)
{
    ViSession vi = 0x7FFF0001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vi);
        benchmark::DoNotOptimize(Trivial(vi, 1));
    }
}
BENCHMARK(BM_DirectUnreported);

void BM_LoggedOff(benchmark::State& state)
{
    BM_WrapperOff<visasim::trace::Logged<Trivial, ViSession, ViUInt32>>(state);
}
BENCHMARK(BM_LoggedOff);

}  // namespace

BENCHMARK_MAIN();
