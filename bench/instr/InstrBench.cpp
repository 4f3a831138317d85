// One relay operation through the whole stack (live module -> driver ->
// VISA -> simulated card), against the same VISA traffic written straight
// to a VISA session in the same run. Goal: a relay operation under 20 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "cvr7316/cvr7316.h"
#include "LiveModule.h"
#include "NullUserInterface.h"
#include "framework/DynamicLibrary.h"
#include "instr/CInstrLive.h"
#include "visa/visa.h"

namespace {

constexpr const char* kResource = "GPIB-VXI0::72::INSTR";
const std::string kCloseCommand = "ROUT:CLOS (@105)\n";
const std::string kQueryCommand = "ROUT:CLOS? (@1(00:63))\n";
const std::string kStatusQuery = "*STB?\n";

// The live module as discovery leaves it, with or without error-query
// detection, and a plain VISA session on the same card.
class Stack {
public:
    Stack()
    {
        m_visaLib = fw::SystemLibraryLoader().Load("libvisa.so");
        if (!m_visaLib)
            throw std::runtime_error("libvisa.so not on the loader path");
        const auto openRm = m_visaLib->Bind<decltype(&viOpenDefaultRM)>("viOpenDefaultRM");
        const auto open = m_visaLib->Bind<decltype(&viOpen)>("viOpen");
        m_write = m_visaLib->Bind<decltype(&viWrite)>("viWrite");
        m_read = m_visaLib->Bind<decltype(&viRead)>("viRead");
        if (openRm(&m_rm) < VI_SUCCESS || open(m_rm, kResource, 0, 2000, &m_vi) < VI_SUCCESS)
            throw std::runtime_error("cannot open the card through VISA");
        m_modules[0] = OpenLiveModule(kResource, false, m_conn, m_ui);
        m_modules[1] = OpenLiveModule(kResource, true, m_conn, m_ui);
    }

    CInstrLive& Module(bool detect) { return *m_modules[detect ? 1 : 0]; }

    void DirectWrite(const std::string& command)
    {
        ViUInt32 written = 0;
        if (m_write(m_vi, reinterpret_cast<ViConstBuf>(command.data()), ViUInt32(command.size()), &written) <
            VI_SUCCESS)
            m_failed = true;
    }
    void DirectQuery(const std::string& command)
    {
        DirectWrite(command);
        ViByte reply[CVR7316_TEXT_LEN];
        ViUInt32 got = 0;
        if (m_read(m_vi, reply, sizeof reply, &got) < VI_SUCCESS)
            m_failed = true;
        benchmark::DoNotOptimize(reply);
    }
    // A baseline call failed since the last look: its time is not the card's.
    bool TakeFailure() { return std::exchange(m_failed, false); }

private:
    std::unique_ptr<fw::DynamicLibrary> m_visaLib;
    decltype(&viWrite) m_write = nullptr;
    decltype(&viRead) m_read = nullptr;
    ViSession m_rm = VI_NULL;
    ViSession m_vi = VI_NULL;
    NullUserInterface m_ui;
    ConnectionInfo m_conn;
    std::unique_ptr<CInstrLive> m_modules[2];
    bool m_failed = false;
};

Stack& TheStack()
{
    static Stack stack;
    return stack;
}

template <class Fn>
double SecondsFor(benchmark::IterationCount n, Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < n; ++i)
        fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the module's loop, then the baseline for as many rounds, and
// reports both per operation and their ratio.
template <class Module, class Baseline>
void Compare(benchmark::State& state, Module&& module, Baseline&& baseline)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        module();
    const double moduleSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double baselineSeconds = SecondsFor(state.iterations(), baseline);
    const double n = double(state.iterations());
    state.counters["us_per_op"] = 1e6 * moduleSeconds / n;
    state.counters["baseline_us"] = 1e6 * baselineSeconds / n;
    state.counters["ratio"] = baselineSeconds > 0 ? moduleSeconds / baselineSeconds : 0;
    if (TheStack().TakeFailure())
        state.SkipWithError("a direct VISA call failed");
}

void BM_DirectViWrite(benchmark::State& state)
{
    Stack& stack = TheStack();
    for (auto _ : state)
        stack.DirectWrite(kCloseCommand);
    if (stack.TakeFailure())
        state.SkipWithError("a direct VISA call failed");
}
BENCHMARK(BM_DirectViWrite);

// Arg: error-query detection off (0) or on (1, as the program runs it:
// every command is followed by a status-byte query). The baseline is the
// same VISA traffic written straight to the card: the command, and with
// detection on the status byte query written and its reply read.
void BM_CloseChannel(benchmark::State& state)
{
    Stack& stack = TheStack();
    const bool detect = state.range(0) != 0;
    CInstrLive& module = stack.Module(detect);
    Compare(
        state, [&] { module.CloseChannel(105); },
        [&] {
            stack.DirectWrite(kCloseCommand);
            if (detect)
                stack.DirectQuery(kStatusQuery);
        });
}
BENCHMARK(BM_CloseChannel)->Arg(0)->Arg(1);

void BM_QueryClosedChannels(benchmark::State& state)
{
    Stack& stack = TheStack();
    CInstrLive& module = stack.Module(state.range(0) != 0);
    std::string text;
    Compare(
        state,
        [&] {
            module.QueryClosedChannels(text);
            benchmark::DoNotOptimize(text);
        },
        [&] { stack.DirectQuery(kQueryCommand); });
}
BENCHMARK(BM_QueryClosedChannels)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
