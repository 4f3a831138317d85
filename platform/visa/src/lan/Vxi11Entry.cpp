// The one entry of libvisa-vxi11.so (lan/Vxi11Module.h).
#include "lan/Vxi11Discovery.h"
#include "lan/Vxi11Link.h"
#include "lan/Vxi11Module.h"

// Unmangled and exported so that dlsym finds it; the table is static, and its first two fields let
// the loader refuse a mismatched build.
extern "C" __attribute__((visibility("default"))) const visasim::lan::Vxi11Entries* cvsVxi11Entries()
{
    static constexpr visasim::lan::Vxi11Entries kEntries{
        visasim::lan::kVxi11ModuleAbi,
        sizeof(visasim::lan::Vxi11Entries),
        &visasim::lan::Vxi11Link::Open,
        &visasim::lan::DiscoverVxi11,
    };
    return &kEntries;
}
