// LAN resource names and VXI-11 device names from any bytes: no crash, and
// a name's canonical form parses back to the same name.
#include "names/LanResourceName.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto name = visasim::ParseLanResourceName(text)) {
        const auto again = visasim::ParseLanResourceName(name->Canonical());
        if (!again || !(*again == *name))
            std::abort();
    }
    visasim::ParseVxi11DeviceName(text);
    return 0;
}
