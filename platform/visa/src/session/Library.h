// The library's one instance: the bench it simulates, the devices built
// from it and the session table. It is made on first use in the library's
// own static storage and never destroyed, so a call made while the process
// tears down still finds it; at unload it dumps the state and lets go of
// its sessions and devices.
#pragma once

#include "gpib/GpibLibrary.h"
#include "lan/Vxi11Loader.h"
#include "sim/Bench.h"
#include "session/Events.h"
#include "session/SessionTable.h"
#include "session/Session.h"
#include "sim/SimDevice.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace visasim {

class Library {
public:
    static Library& Instance();

    // Loads the bench on first use. False when the bench file is bad (the
    // message has been printed once).
    bool BenchReady();

    std::vector<std::shared_ptr<SimDevice>> Devices();
    // The LAN resource names the bench lists.
    std::vector<std::string> LanNames();
    // What the last search's LAN discovery did (empty: it did not run).
    void SetDiscoveryReport(std::vector<std::string> lines);
    std::vector<std::string> DiscoveryReport();
    // Constant time: a hash of the canonical names.
    std::shared_ptr<Device> FindDevice(const ResourceName& name);
    // The locks of a resource, by canonical name: each session has a link
    // of its own, and every session on the resource shares these.
    std::shared_ptr<ResourceLock> Locks(const std::string& name);
    // The far end of an in-process session on `device`.
    std::shared_ptr<Link> SimulatedLink(std::shared_ptr<Device> device);
    // linux-gpib, loaded on first use; null when it is not installed.
    std::shared_ptr<const gpib::GpibLibrary> Gpib();
    // The VXI-11 transport, its module loaded on first use.
    lan::Vxi11Loader& Vxi11() { return m_vxi11; }
    SessionTable& Sessions() { return m_sessions; }
    HandlerThread& Handlers() { return m_handlers; }
    // Where asynchronous transfers run, one after the other.
    HandlerThread& Jobs() { return m_jobs; }

    // How long a time-out of the session lasts on this bench: scaled by the
    // bench's tmo_scale, VI_TMO_INFINITE bounded.
    std::chrono::duration<double, std::milli> TimeoutSpan(ViUInt32 milliseconds) const;
    // Sleeps for TimeoutSpan(milliseconds).
    void WaitTimeout(ViUInt32 milliseconds) const;

    // Writes the card states to the file VISA_SIM_STATE names, if any.
    void DumpState();
    // Closes every session and drops the devices; later calls find none.
    void Release();

private:
    Library() = default;
    void Load();

    std::once_flag m_loaded;
    std::once_flag m_gpibLoaded;
    std::shared_ptr<const gpib::GpibLibrary> m_gpib;
    lan::Vxi11Loader m_vxi11;  // before the sessions: their links may be the module's
    bool m_ready = false;
    double m_tmoScale = 1.0;
    std::mutex m_devicesMutex;                          // guards m_devices against Release
    std::vector<std::shared_ptr<SimDevice>> m_devices;  // in bench order
    // Where in m_devices, by canonical name (the device's own string).
    std::unordered_map<std::string_view, std::size_t> m_byName;
    std::vector<std::string> m_lanNames;
    std::vector<std::string> m_discoveryReport;
    std::unordered_map<std::string, std::weak_ptr<ResourceLock>> m_locks;  // of resources with sessions
    std::size_t m_locksLive = 1;                                           // entries after the last sweep of m_locks
    SessionTable m_sessions;
    HandlerThread m_handlers;
    HandlerThread m_jobs;
};

// The locks of the session's resource.
inline ResourceLock& LocksOf(Session& s)
{
    return *s.locks;
}

}  // namespace visasim
