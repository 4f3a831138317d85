#include "session/Library.h"

#include "sim/BenchFile.h"
#include "sim/BenchParser.h"
#include "sim/SimLink.h"
#include "sim/StateDump.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>
#include <thread>

namespace visasim {
namespace {

// Nothing arrives by itself on the simulated bench, so an infinite time-out
// would never end: it waits this long instead and then times out.
constexpr ViUInt32 kInfiniteWaitMs = 10000;

// The value of VISA_SIM_BENCH that asks for the built-in bench.
constexpr std::string_view kBuiltinBench = "builtin";

}  // namespace

Library& Library::Instance()
{
    alignas(Library) static unsigned char storage[sizeof(Library)];
    static Library* const instance = new (storage) Library;  // never destroyed, see the header
    return *instance;
}

bool Library::BenchReady()
{
    std::call_once(m_loaded, [this] {
        Load();
        // Reading a large bench leaves the heap with free pages between the
        // devices; give them back once, as the bench stays as it is now.
        malloc_trim(0);
    });
    return m_ready;
}

void Library::Load()
{
    // The simulated bench only when asked for: without it the library
    // serves what is really there (LAN, GPIB boards), as any VISA does.
    const char* path = std::getenv("VISA_SIM_BENCH");
    Bench bench;
    if (!path || !*path) {
        bench = Bench{};
    } else if (std::string_view(path) == kBuiltinBench) {
        bench = DefaultBench();
    } else {
        try {
            bench = ParseBench(ReadBenchFile(path));
        } catch (const BenchError& error) {
            std::fprintf(stderr, "%s\n", BenchErrorMessage(path, error).c_str());
            return;
        }
    }
    m_tmoScale = bench.tmoScale;
    std::lock_guard lock(m_devicesMutex);
    m_lanNames = bench.lan;
    m_devices.reserve(bench.resources.size());
    m_byName.reserve(bench.resources.size());
    for (BenchResource& r : bench.resources) {
        auto device = std::make_shared<SimDevice>(std::move(r));
        device->SetServiceRequestHandler([raw = device.get()] { DeliverServiceRequest(*raw); });
        m_byName.emplace(device->Name(), m_devices.size());
        m_devices.push_back(std::move(device));
    }
    m_ready = true;
}

std::vector<std::shared_ptr<SimDevice>> Library::Devices()
{
    std::lock_guard lock(m_devicesMutex);
    return m_devices;
}

std::vector<std::string> Library::LanNames()
{
    std::lock_guard lock(m_devicesMutex);
    return m_lanNames;
}

void Library::SetDiscoveryReport(std::vector<std::string> lines)
{
    std::lock_guard lock(m_devicesMutex);
    m_discoveryReport = std::move(lines);
}

std::vector<std::string> Library::DiscoveryReport()
{
    std::lock_guard lock(m_devicesMutex);
    return m_discoveryReport;
}

std::shared_ptr<ResourceLock> Library::Locks(const std::string& name)
{
    std::lock_guard lock(m_devicesMutex);
    if (auto locks = m_locks[name].lock())
        return locks;
    // A resource's locks go with its last session (no lock outlives the
    // sessions holding it): the entries left are swept once they are half
    // the table, so a search that opens every resource keeps none of them.
    if (m_locks.size() >= 2 * m_locksLive) {
        std::erase_if(m_locks, [&](const auto& entry) { return entry.first != name && entry.second.expired(); });
        m_locksLive = m_locks.size();
    }
    auto locks = std::make_shared<ResourceLock>();
    m_locks[name] = locks;
    return locks;
}

std::shared_ptr<Link> Library::SimulatedLink(std::shared_ptr<Device> device)
{
    return std::make_shared<SimLink>(std::move(device), [this](ViUInt32 milliseconds) {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(TimeoutSpan(milliseconds));
    });
}

std::shared_ptr<const gpib::GpibLibrary> Library::Gpib()
{
    std::call_once(m_gpibLoaded, [this] { m_gpib = gpib::GpibLibrary::Open(); });
    return m_gpib;
}

std::shared_ptr<Device> Library::FindDevice(const ResourceName& name)
{
    std::lock_guard lock(m_devicesMutex);
    auto found = m_byName.find(name.Canonical());
    if (found == m_byName.end() && name.secondary == 0) {
        // Secondary address 0 also reaches a device that has none.
        ResourceName primaryOnly = name;
        primaryOnly.secondary = -1;
        found = m_byName.find(primaryOnly.Canonical());
    }
    return found == m_byName.end() ? nullptr : m_devices[found->second];
}

std::chrono::duration<double, std::milli> Library::TimeoutSpan(ViUInt32 milliseconds) const
{
    return std::chrono::duration<double, std::milli>(
        (milliseconds == VI_TMO_INFINITE ? kInfiniteWaitMs : milliseconds) * m_tmoScale);
}

void Library::WaitTimeout(ViUInt32 milliseconds) const
{
    std::this_thread::sleep_for(TimeoutSpan(milliseconds));
}

void Library::DumpState()
{
    const char* path = std::getenv("VISA_SIM_STATE");
    if (!path || !*path || !BenchReady())
        return;
    std::vector<DumpedCard> cards;
    for (const auto& device : Devices())
        for (SimDevice::CardState& state : device->Snapshot())
            cards.push_back({device->Name(), std::move(state)});
    const std::string error = WriteStateFile(path, FormatStateDump(cards));
    if (!error.empty())
        std::fprintf(stderr, "libvisa: the state file %s is not written whole: %s\n", path, error.c_str());
}

void Library::Release()
{
    m_jobs.Stop();
    m_handlers.Stop();
    m_sessions.Clear();
    std::lock_guard lock(m_devicesMutex);
    for (const auto& device : m_devices)
        device->SetServiceRequestHandler({});
    std::vector<std::shared_ptr<SimDevice>>().swap(m_devices);  // frees the storage too
    decltype(m_byName)().swap(m_byName);
    decltype(m_locks)().swap(m_locks);
    decltype(m_lanNames)().swap(m_lanNames);
}

// At unload (dlclose of the last reference, or process exit).
__attribute__((destructor)) static void AtUnload()
{
    Library& library = Library::Instance();
    library.DumpState();
    library.Release();
}

}  // namespace visasim
