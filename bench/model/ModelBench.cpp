// The label file reader and the relay panel object's construction, each next
// to a baseline measured alternately in the same run, so the ratio holds on
// a noisy machine:
//  - parsing a 64-channel file with sections from memory, against a plain
//    byte loop over the same bytes;
//  - constructing CPan1Obj over that file on disk, against opening and
//    reading the same file with a plain loop.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/CPan1Obj.h"
#include "model/LabelFileReader.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kAddress = "GPIB-VXI0::72::INSTR";

// Labels for two cards: all 64 channels of each, a comment per bank, and a
// few definitions before the first section that apply to every card.
std::string BenchLabelFile()
{
    std::string text = "// bench rack 3: relay labels\nCHAN0[Pump|Off|On]\nchan1[Fan|Stop|Run]\n";
    for (const char* section : {"[GPIB0::9]", "[GPIB-VXI0::72]"}) {
        text += std::string(section) + "\n";
        for (int n = 0; n < 64; ++n) {
            if (n % 8 == 0)
                text += "// bank " + std::to_string(n / 8) + "\n";
            char line[64];
            std::snprintf(line, sizeof line, "CHAN%02d[ Ch%d |Idle%d|Drive%d]  // load\n", n, n, n % 8, n % 8);
            text += line;
        }
    }
    return text;
}

// The baseline: touch every byte once, as any reader must.
std::size_t PlainLoop(const std::string& bytes)
{
    std::size_t lines = 0;
    for (char c : bytes)
        lines += c == '\n';
    return lines;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void BM_ParseVsPlainLoop(benchmark::State& state)
{
    const std::string text = BenchLabelFile();
    constexpr int kBatch = 32;  // amortises the clock reads
    double parse = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(text.data());
            benchmark::DoNotOptimize(PlainLoop(text));
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            ChannelLabelTable labels;
            SetDefaultLabels(labels);
            LabelFileReader(labels, kAddress).Feed(text);
            benchmark::DoNotOptimize(labels);
        }
        const auto t2 = Clock::now();
        plain += Seconds(t1 - t0);
        parse += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1) / kBatch);
    }
    const double runs = double(state.iterations()) * kBatch;
    state.counters["bytes"] = double(text.size());
    state.counters["parse_us"] = parse / runs * 1e6;
    state.counters["plain_loop_us"] = plain / runs * 1e6;
    state.counters["ratio"] = parse / plain;
    state.counters["parse_MB_per_s"] = double(text.size()) * runs / parse / 1e6;
}
BENCHMARK(BM_ParseVsPlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A label file on disk for the length of the benchmark.
class BenchFile {
public:
    explicit BenchFile(const std::string& bytes)
        : m_path(std::filesystem::temp_directory_path() / ("cvs-model-bench-" + std::to_string(::getpid()) + ".lbl"))
    {
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~BenchFile()
    {
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;
    std::string Name() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

class NoWindows : public PanelHost {
public:
    CRelayPanelWnd* CreateRelayPanelWnd(CPan1Obj&) override { return nullptr; }
    CPanelWnd* CreateStatusPanelWnd(CStatObj&) override { return nullptr; }
    void SetShownPanel(int, CPanel*) override {}
};

std::size_t PlainFileRead(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    char chunk[16 * 1024];
    std::size_t lines = 0;
    while (in) {
        in.read(chunk, sizeof chunk);
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            lines += chunk[i] == '\n';
    }
    return lines;
}

void BM_Pan1ObjVsPlainFileRead(benchmark::State& state)
{
    const BenchFile file(BenchLabelFile());
    NoWindows host;
    double construct = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(PlainFileRead(file.Name()));
        const auto t1 = Clock::now();
        {
            CPan1Obj panel(host, file.Name(), kAddress);
            benchmark::DoNotOptimize(panel.m_labels);
        }
        const auto t2 = Clock::now();
        plain += Seconds(t1 - t0);
        construct += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t2 - t1));
    }
    const double runs = double(state.iterations());
    state.counters["construct_us"] = construct / runs * 1e6;
    state.counters["plain_read_us"] = plain / runs * 1e6;
    state.counters["ratio"] = construct / plain;
}
BENCHMARK(BM_Pan1ObjVsPlainFileRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
