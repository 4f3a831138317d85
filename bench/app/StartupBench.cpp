// Whole-process start-up: the real program, from the moment it is spawned
// to its first painted window with the relay panel in it, next to a bare Qt
// program showing an empty 402 x 404 main window, on benches of 10, 1,000
// and 10,000 resources, offscreen and, where Xvfb is installed, on an X
// server of its own. The runs alternate within each iteration so the ratios
// survive a noisy machine; every figure is a median. On the smallest bench
// a bare window with a menu is measured too: it loads the fonts, as any
// window that shows a text must.
//
// Goals: start-up within 1.2 x the bare main window with a menu; at 10,000
// resources, each resource beyond the tenth at most 1.5 x what discovery's
// own VISA calls cost per resource on the bare library (bench_bare_discovery,
// timed from spawn to exit on 10 and on 10,000 resources); the resident set
// at 10,000 within 1.3 x that at 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GeneratedBench.h"
#include "PrivateXServer.h"

namespace {

namespace fs = std::filesystem;
using benchsupport::NowNs;
using benchsupport::Pipe;
using benchsupport::ReadLine;

// Below this many widgets a window is not yet the panel (the empty frame
// shown before discovery has no controls).
constexpr int kPanelWidgets = 20;
constexpr int kProbeFd = 3;
constexpr int kWaitMs = 30000;

struct Environment {
    std::vector<std::string> vars;
    void Set(const std::string& name, const std::string& value)
    {
        const std::string prefix = name + "=";
        std::erase_if(vars, [&](const std::string& v) { return v.starts_with(prefix); });
        vars.push_back(prefix + value);
    }
};

Environment Inherited()
{
    Environment env;
    for (char** e = environ; *e; ++e)
        env.vars.emplace_back(*e);
    return env;
}

struct FirstPaint {
    double ms = 0;     // from the spawn
    double rssMb = 0;  // resident set at the first paint
};

// Spawns the program with the first-paint probe preloaded and returns the
// milliseconds from the spawn to its first painted window of at least
// minWidgets widgets, with the resident set then; nullopt with a reason
// when it did not get there.
std::optional<FirstPaint> FirstPaintMs(const std::string& program, Environment env, int minWidgets, std::string& why,
                                       const char* option = nullptr)
{
    Pipe pipe;
    env.Set("LD_PRELOAD", CVS_FIRST_PAINT_PROBE);
    env.Set("LD_LIBRARY_PATH", CVS_LIB_DIR);
    env.Set("CVS_FIRST_PAINT_FD", std::to_string(kProbeFd));
    env.Set("CVS_FIRST_PAINT_MIN_WIDGETS", std::to_string(minWidgets));
    std::vector<char*> envp;
    for (auto& v : env.vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    std::string arg1 = option ? option : "";
    char* argv[] = {arg0.data(), option ? arg1.data() : nullptr, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe.fd[1], kProbeFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const long long start = NowNs();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        why = program + " cannot be started: " + std::strerror(spawned);
        return std::nullopt;
    }
    pipe.CloseWriteEnd();
    const std::string line = ReadLine(pipe.fd[0], start + kWaitMs * 1000000LL);
    if (line.empty())
        kill(pid, SIGKILL);  // only the child this call started
    int status = 0;
    waitpid(pid, &status, 0);
    long long paintedNs = 0;
    int widgets = 0;
    long rssKb = 0;
    long peakKb = 0;
    if (std::sscanf(line.c_str(), "painted %lld %d %ld %ld", &paintedNs, &widgets, &rssKb, &peakKb) < 2) {
        why = program + " showed no window of " + std::to_string(minWidgets) + " widgets";
        return std::nullopt;
    }
    return FirstPaint{double(paintedNs - start) / 1e6, double(rssKb) / 1024};
}

// Milliseconds from the spawn of `program` to its exit with status 0.
std::optional<double> RunMs(const std::string& program, Environment env, std::string& why)
{
    env.Set("LD_LIBRARY_PATH", CVS_LIB_DIR);
    std::vector<char*> envp;
    for (auto& v : env.vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const long long start = NowNs();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        why = program + " cannot be started: " + std::strerror(spawned);
        return std::nullopt;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = program + " failed";
        return std::nullopt;
    }
    return double(NowNs() - start) / 1e6;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The bench files, written once into a folder of their own and removed at
// exit.
class BenchFiles {
public:
    ~BenchFiles()
    {
        std::error_code ec;
        if (!m_dir.empty())
            fs::remove_all(m_dir, ec);
    }
    std::string For(int resources)
    {
        if (m_dir.empty()) {
            std::string pattern = (fs::temp_directory_path() / "cvs-startup-bench-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a folder for the bench files");
            m_dir = pattern;
        }
        const fs::path file = m_dir / ("bench" + std::to_string(resources) + ".yaml");
        if (!fs::exists(file) && !WriteGeneratedBench(file.string(), resources))
            throw std::runtime_error("cannot write " + file.string());
        return file.string();
    }

private:
    fs::path m_dir;
};

BenchFiles& Benches()
{
    static BenchFiles files;
    return files;
}

enum class Screen { Offscreen, Xvfb };

std::optional<Environment> ScreenEnvironment(Screen screen, std::string& why)
{
    Environment env = Inherited();
    if (screen == Screen::Offscreen) {
        env.Set("QT_QPA_PLATFORM", "offscreen");
        return env;
    }
    static benchsupport::PrivateXServer server;
    if (server.Display().empty()) {
        why = "Xvfb did not start";
        return std::nullopt;
    }
    env.Set("QT_QPA_PLATFORM", "xcb");
    env.Set("DISPLAY", server.Display());
    return env;
}

// Arg: the number of resources on the bench. Each iteration starts the bare
// window, the program on 10 resources and, for a larger bench, the program
// on it.
void Startup(benchmark::State& state, Screen screen)
{
    const int resources = int(state.range(0));
    std::string why;
    const auto env = ScreenEnvironment(screen, why);
    if (!env) {
        state.SkipWithError(why.c_str());
        return;
    }
    Environment at10 = *env;
    at10.Set("VISA_SIM_BENCH", Benches().For(10));
    Environment atN = *env;
    atN.Set("VISA_SIM_BENCH", Benches().For(resources));

    // On the smallest bench also the bare window with a menu: the same
    // window once it draws a text, as every window with a menu does.
    const bool withMenu = resources == 10;
    // On a larger bench also the bare library doing discovery's work per
    // resource, on 10 and on the larger bench.
    const bool perResource = resources != 10;
    std::vector<double> bare, menu, small, large, smallRss, largeRss, disc10, discN;
    for (auto _ : state) {
        if (withMenu) {
            const auto m = FirstPaintMs(CVS_BARE_WINDOW, *env, 1, why, "--menu");
            if (!m) {
                state.SkipWithError(why.c_str());
                return;
            }
            menu.push_back(m->ms);
        }
        if (perResource) {
            const auto d10 = RunMs(CVS_BARE_DISCOVERY, at10, why);
            const auto dN = RunMs(CVS_BARE_DISCOVERY, atN, why);
            if (!d10 || !dN) {
                state.SkipWithError(why.c_str());
                return;
            }
            disc10.push_back(*d10);
            discN.push_back(*dN);
        }
        const auto b = FirstPaintMs(CVS_BARE_WINDOW, *env, 1, why);
        const auto s = FirstPaintMs(CVS_PROGRAM, at10, kPanelWidgets, why);
        const auto l = resources == 10 ? s : FirstPaintMs(CVS_PROGRAM, atN, kPanelWidgets, why);
        if (!b || !s || !l) {
            state.SkipWithError(why.c_str());
            return;
        }
        bare.push_back(b->ms);
        small.push_back(s->ms);
        large.push_back(l->ms);
        smallRss.push_back(s->rssMb);
        largeRss.push_back(l->rssMb);
        state.SetIterationTime(l->ms / 1000.0);
    }
    const double bareMs = Median(bare);
    const double smallMs = Median(small);
    const double largeMs = Median(large);
    state.counters["rss_mb"] = Median(largeRss);
    state.counters["program_ms"] = largeMs;
    state.counters["bare_window_ms"] = bareMs;
    state.counters["x_bare_window"] = largeMs / bareMs;
    if (withMenu) {
        state.counters["bare_menu_window_ms"] = Median(menu);
        state.counters["x_bare_menu_window"] = largeMs / Median(menu);
    }
    if (perResource) {
        state.counters["at_10_ms"] = smallMs;
        state.counters["x_at_10"] = largeMs / smallMs;
        state.counters["at_10_rss_mb"] = Median(smallRss);
        state.counters["x_rss_at_10"] = Median(largeRss) / Median(smallRss);
        // What each resource beyond the tenth adds, in the program and on
        // the bare library.
        const double more = resources - 10;
        const double perResourceUs = (largeMs - smallMs) * 1000 / more;
        const double bareUs = (Median(discN) - Median(disc10)) * 1000 / more;
        state.counters["per_resource_us"] = perResourceUs;
        state.counters["bare_library_per_resource_us"] = bareUs;
        state.counters["x_bare_library_per_resource"] = perResourceUs / bareUs;
    }
}

void BM_StartupOffscreen(benchmark::State& state)
{
    Startup(state, Screen::Offscreen);
}
void BM_StartupXvfb(benchmark::State& state)
{
    Startup(state, Screen::Xvfb);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("resources")->Arg(10)->Arg(1000)->Arg(10000);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
}

BENCHMARK(BM_StartupOffscreen)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv)
{
    if (benchsupport::XvfbInstalled())
        BENCHMARK(BM_StartupXvfb)->Apply(Sizes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
