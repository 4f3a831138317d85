// What a user of the relay panel waits for, in the real program: the
// application object started as the program starts it (its own desktop,
// discovery on the built-in bench, the live module with error-query
// detection as discovery turns it on, the driver, VISA and the simulated
// card), then
//   - a relay click: press and release on a contact, with the wait cursor,
//     the module call and the redraw, until the release returns;
//   - a bank redraw: the eight buttons drawn whole with a new bank's states
//     and labels, and the whole bank change from the scroll bar's keys.
// Each figure stands next to baselines measured in the same iterations:
//   - a trivial child widget, opaque, that only blits a cached image
//     (eight of them for a bank), in a window of its own of the same size;
//   - the VISA traffic of a click written straight to the card: the
//     command, the status byte query and its reply.
// Goals: click at most 20 us offscreen and within 2 x the trivial repaint
// under X; bank at most 100 us offscreen.
//
// `--xvfb` runs the same under a private X server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PrivateXServer.h"
#include "app/CMainWnd.h"
#include "app/CSfpApp.h"
#include "framework/DynamicLibrary.h"
#include "framework/ScrollBar.h"
#include "framework/TestDriver.h"
#include "ui/CPan1Dlg.h"
#include "visa/visa.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The drawing baseline: an opaque child that paints a cached image.
class CachedImageChild final : public QWidget {
public:
    CachedImageChild(QWidget* parent, const QRect& geometry) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(geometry);
        const qreal ratio = parent->devicePixelRatioF();
        m_image = QImage(geometry.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        m_image.setDevicePixelRatio(ratio);
        m_image.fill(QColor(192, 192, 192));
        QPainter p(&m_image);
        p.fillRect(QRect(QPoint(0, 0), geometry.size()).adjusted(4, 4, -4, -4), QColor(255, 255, 0));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

// A top-level window of the main window's size holding one cached-image
// child where each relay button is.
class BaselineWindow {
public:
    explicit BaselineWindow(const CPan1Dlg& dialog, QWidget& mainWindow)
    {
        m_window.setAttribute(Qt::WA_OpaquePaintEvent);
        m_window.resize(mainWindow.size());
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            QWidget* relay = dialog.m_pRelay[i]->Widget();
            const QRect geometry(relay->mapTo(&mainWindow, QPoint(0, 0)), relay->size());
            m_children[i] = new CachedImageChild(&m_window, geometry);
        }
        m_window.show();
        WaitExposed(m_window);
    }

    void RepaintOne(std::size_t i) { m_children[i]->repaint(); }

private:
    static void WaitExposed(QWidget& w)
    {
        const auto until = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < until && (!w.windowHandle() || !w.windowHandle()->isExposed()))
            QApplication::processEvents();
        QApplication::processEvents();
    }

    QWidget m_window;
    std::array<CachedImageChild*, kBankSize> m_children{};
};

// The module-call baseline: the VISA traffic of one click with error-query
// detection on, written straight to the card.
class DirectVisa {
public:
    explicit DirectVisa(const std::string& resource)
    {
        m_lib = fw::SystemLibraryLoader().Load("libvisa.so");
        if (!m_lib)
            throw std::runtime_error("libvisa.so not on the loader path");
        const auto openRm = m_lib->Bind<decltype(&viOpenDefaultRM)>("viOpenDefaultRM");
        const auto open = m_lib->Bind<decltype(&viOpen)>("viOpen");
        m_close = m_lib->Bind<decltype(&viClose)>("viClose");
        m_write = m_lib->Bind<decltype(&viWrite)>("viWrite");
        m_read = m_lib->Bind<decltype(&viRead)>("viRead");
        if (openRm(&m_rm) < VI_SUCCESS || open(m_rm, resource.c_str(), VI_NULL, 2000, &m_vi) < VI_SUCCESS)
            throw std::runtime_error("cannot open " + resource + " through VISA");
    }
    ~DirectVisa()
    {
        m_close(m_vi);
        m_close(m_rm);
    }

    // Closes or opens channel 1nn as the driver would, then asks for the
    // status byte; false when a call failed.
    bool Switch(bool close, int index)
    {
        char command[48];
        const int n = std::snprintf(command, sizeof command, "ROUT:%s (@1%02d)\n", close ? "CLOS" : "OPEN", index);
        ViByte reply[64];
        ViUInt32 count = 0;
        return Write(command, n) && Write("*STB?\n", 6) && m_read(m_vi, reply, sizeof reply, &count) >= VI_SUCCESS;
    }

private:
    bool Write(const char* text, int n)
    {
        ViUInt32 written = 0;
        return m_write(m_vi, reinterpret_cast<ViConstBuf>(text), ViUInt32(n), &written) >= VI_SUCCESS;
    }

    std::unique_ptr<fw::DynamicLibrary> m_lib;
    decltype(&viClose) m_close = nullptr;
    decltype(&viWrite) m_write = nullptr;
    decltype(&viRead) m_read = nullptr;
    ViSession m_rm = VI_NULL;
    ViSession m_vi = VI_NULL;
};

// The program, started once for the whole run.
struct Program {
    CSfpApp* app = nullptr;
    CPan1Dlg* dialog = nullptr;
    std::unique_ptr<BaselineWindow> baseline;
    std::unique_ptr<DirectVisa> visa;
    std::string error;
};

Program& TheProgram()
{
    static Program program;
    return program;
}

bool Ready(benchmark::State& state)
{
    if (!TheProgram().error.empty()) {
        state.SkipWithError(TheProgram().error.c_str());
        return false;
    }
    return true;
}

// The centre of a contact circle, where a user clicks.
fw::Point Centre(const fw::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Arg 0: a click on the common contact (toggle); 1: on NC and NO in turn.
void BM_RelayClick(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Program& p = TheProgram();
    CRelayButton& relay = *p.dialog->m_pRelay[2];
    const bool contacts = state.range(0) == 1;
    std::vector<double> click, repaint, visa;
    bool visaFailed = false;
    int n = 0;
    for (auto _ : state) {
        const fw::Point at = !contacts ? Centre(relay.m_rcCom) : Centre(n % 2 ? relay.m_rcNc : relay.m_rcNo);
        const auto t0 = Clock::now();
        fw::testing::MousePress(relay, at);
        fw::testing::MouseRelease(relay, at);
        const auto t1 = Clock::now();
        p.baseline->RepaintOne(2);
        const auto t2 = Clock::now();
        visaFailed = !p.visa->Switch(n % 2 == 0, 10) || visaFailed;
        const auto t3 = Clock::now();
        click.push_back(Micros(t0, t1));
        repaint.push_back(Micros(t1, t2));
        visa.push_back(Micros(t2, t3));
        state.SetIterationTime(click.back() / 1e6);
        ++n;
    }
    if (visaFailed)
        state.SkipWithError("a direct VISA call failed");
    const double clickUs = Median(click);
    state.counters["click_us"] = clickUs;
    state.counters["trivial_repaint_us"] = Median(repaint);
    state.counters["x_trivial_repaint"] = clickUs / Median(repaint);
    state.counters["visa_write_read_us"] = Median(visa);
    state.counters["x_visa_write_read"] = clickUs / Median(visa);
}
BENCHMARK(BM_RelayClick)->ArgName("nc_no")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void ReportBank(benchmark::State& state, const std::vector<double>& bank, const std::vector<double>& repaint)
{
    const double bankUs = Median(bank);
    state.counters["bank_us"] = bankUs;
    state.counters["trivial_repaints_us"] = Median(repaint);
    state.counters["x_trivial_repaints"] = bankUs / Median(repaint);
}

// Eight trivial repaints, the baseline of a bank.
double TrivialBankUs(BaselineWindow& baseline)
{
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < kBankSize; ++i)
        baseline.RepaintOne(i);
    return Micros(t0, Clock::now());
}

// The eight buttons drawn whole with the next bank's states and labels.
void BM_BankRedraw(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Program& p = TheProgram();
    CPan1Obj& model = *p.dialog->m_pPan1Obj;
    const std::int32_t shown = model.m_nBank;
    std::vector<double> bank, repaint;
    for (auto _ : state) {
        model.m_nBank = model.m_nBank == 0 ? 1 : 0;
        const auto t0 = Clock::now();
        p.dialog->ShowBank();
        for (auto& relay : p.dialog->m_pRelay)
            relay->RedrawNow();
        bank.push_back(Micros(t0, Clock::now()));
        repaint.push_back(TrivialBankUs(*p.baseline));
        state.SetIterationTime(bank.back() / 1e6);
    }
    model.m_nBank = shown;
    p.dialog->ShowBank();
    ReportBank(state, bank, repaint);
}
BENCHMARK(BM_BankRedraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A bank change as the user makes it: a key on the scroll bar, which
// changes the bank and repaints the panel when the key comes up.
void BM_BankScrollKey(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Program& p = TheProgram();
    fw::CScrollBar* bar = p.dialog->BankScrollBar();
    if (!bar) {
        state.SkipWithError("the panel has no bank scroll bar");
        return;
    }
    std::vector<double> bank, repaint;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        fw::testing::PressKey(*bar, n++ % 2 ? fw::testing::Key::Left : fw::testing::Key::Right);
        bank.push_back(Micros(t0, Clock::now()));
        repaint.push_back(TrivialBankUs(*p.baseline));
        state.SetIterationTime(bank.back() / 1e6);
    }
    ReportBank(state, bank, repaint);
}
BENCHMARK(BM_BankScrollKey)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Starts the program as main does, minus the message loop.
void StartProgram(int& argc, char** argv)
{
    Program& p = TheProgram();
    p.app = new CSfpApp(argc, argv);  // lives until the process ends, as the program's does
    p.app->InitInstance();
    CPanel* shown = p.app->m_pShownPanel[0];
    p.dialog = shown ? dynamic_cast<CPan1Dlg*>(shown->m_pWnd) : nullptr;
    if (!p.dialog || !p.app->m_pInstr->IsAttached()) {
        p.error = "the program did not come up live with its relay panel";
        return;
    }
    fw::testing::WaitExposed(*p.app->MainWnd());
    p.baseline = std::make_unique<BaselineWindow>(*p.dialog, *p.app->MainWnd()->Widget());
    p.visa = std::make_unique<DirectVisa>(p.app->m_conn.m_strAddress);
}

}  // namespace

int main(int argc, char** argv)
{
    std::optional<benchsupport::PrivateXServer> x;
    std::vector<char*> args(argv, argv + argc);
    const auto xvfb = std::find_if(args.begin(), args.end(), [](char* a) { return std::strcmp(a, "--xvfb") == 0; });
    if (xvfb != args.end()) {
        args.erase(xvfb);
        if (!benchsupport::XvfbInstalled()) {
            std::fprintf(stderr, "panel_bench: Xvfb is not installed; skipped\n");
            return 77;
        }
        x.emplace();
        if (x->Display().empty()) {
            std::fprintf(stderr, "panel_bench: Xvfb did not start\n");
            return 1;
        }
        setenv("DISPLAY", x->Display().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    int programArgc = 1;
    StartProgram(programArgc, args.data());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    // The program's windows go with the process, after the X server: the
    // teardown is not what is measured here.
    x.reset();
    std::_Exit(0);
}
