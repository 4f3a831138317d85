// A VXI-11 module as an older build made it: its interface number is not
// this library's, so the library must refuse it before calling anything.
#include "lan/Vxi11Module.h"

extern "C" __attribute__((visibility("default"))) const visasim::lan::Vxi11Entries* cvsVxi11Entries()
{
    static const visasim::lan::Vxi11Entries kEntries{0, sizeof(visasim::lan::Vxi11Entries), nullptr, nullptr};
    return &kEntries;
}
