// The VXI-11 transport as a module of its own, libvisa-vxi11.so: it needs
// the RPC library (and the Kerberos, GSS and resolver libraries that one
// brings), which libvisa.so then never loads unless a VXI-11 resource is
// opened or VXI-11 discovery runs. The module exports one C entry handing
// back the table below; both sides are built together from this header,
// so the table's C++ types cross unchanged, and the ABI number and the
// table's size catch a module of another build.
#pragma once

#include "lan/Discovery.h"
#include "lan/LanLink.h"
#include "names/LanResourceName.h"

#include <chrono>
#include <cstddef>
#include <memory>

namespace visasim::lan {

// Raised whenever the table or the types it passes change.
constexpr unsigned kVxi11ModuleAbi = 1;

struct Vxi11Entries {
    unsigned abi;      // kVxi11ModuleAbi of the module's build
    std::size_t size;  // sizeof(Vxi11Entries) there
    // Connects, each connection within `timeout`, and creates the link.
    ViStatus (*open)(const LanResourceName& name, std::chrono::milliseconds timeout, std::unique_ptr<LanLink>& out);
    // Sends the discovery queries and collects the answers (lan/Vxi11Discovery.h).
    DiscoveryResult (*discover)(const DiscoverySettings& settings);
};

// The module's file, looked for in the folder of the library that loads it.
constexpr char kVxi11ModuleFile[] = "libvisa-vxi11.so";
constexpr char kVxi11EntryName[] = "cvsVxi11Entries";

}  // namespace visasim::lan

extern "C" const visasim::lan::Vxi11Entries* cvsVxi11Entries();
