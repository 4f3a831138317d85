#include "Library.h"

#include "BenchParser.h"
#include "StateDump.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace visasim {
namespace {

// Nothing arrives by itself on the simulated bench, so an infinite time-out
// would never end: it waits this long instead and then times out.
constexpr ViUInt32 kInfiniteWaitMs = 10000;

}  // namespace

Library& Library::Instance() {
  static Library* const instance = new Library;  // never destroyed, see the header
  return *instance;
}

bool Library::BenchReady() {
  std::call_once(m_loaded, [this] { Load(); });
  return m_ready;
}

void Library::Load() {
  const char* path = std::getenv("VISA_SIM_BENCH");
  Bench bench;
  if (!path || !*path) {
    bench = DefaultBench();
  } else {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    try {
      if (!file) throw BenchError(0, "the file cannot be read");
      bench = ParseBench(text.str());
    } catch (const BenchError& error) {
      std::fprintf(stderr, "%s\n", BenchErrorMessage(path, error).c_str());
      return;
    }
  }
  m_tmoScale = bench.tmoScale;
  for (BenchResource& r : bench.resources) m_devices.push_back(std::make_shared<SimDevice>(std::move(r)));
  m_ready = true;
}

std::shared_ptr<SimDevice> Library::FindDevice(const ResourceName& name) const {
  for (const auto& device : m_devices)
    if (name.Reaches(device->Config().name)) return device;
  return nullptr;
}

void Library::WaitTimeout(ViUInt32 milliseconds) const {
  const double ms = (milliseconds == VI_TMO_INFINITE ? kInfiniteWaitMs : milliseconds) * m_tmoScale;
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

void Library::DumpState() {
  const char* path = std::getenv("VISA_SIM_STATE");
  if (!path || !*path || !BenchReady()) return;
  std::vector<DumpedCard> cards;
  for (const auto& device : m_devices)
    for (SimDevice::CardState& state : device->Snapshot())
      cards.push_back({device->Config().name.Canonical(), std::move(state)});
  std::ofstream out(path, std::ios::trunc);
  out << FormatStateDump(cards);
  if (!out) std::fprintf(stderr, "libvisa: cannot write the state file %s\n", path);
}

// At unload (dlclose of the last reference, or process exit).
__attribute__((destructor)) static void DumpStateAtUnload() { Library::Instance().DumpState(); }

}  // namespace visasim
