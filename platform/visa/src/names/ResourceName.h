// Instrument resource names of the three interfaces the bench can hold:
// GPIB[n]::pad[::sad][::INSTR], GPIB-VXI[n]::la[::sad][::INSTR],
// VXI[n]::la[::INSTR].
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace visasim {

struct ResourceName {
    std::uint16_t intfType = 0;  // VI_INTF_GPIB, VI_INTF_VXI or VI_INTF_GPIB_VXI
    std::uint16_t board = 0;
    int address = 0;     // GPIB primary address or VXI logical address
    int secondary = -1;  // secondary address, -1 when there is none

    // Whether this name reaches the resource `bench` names: a secondary
    // address 0 also reaches a device that has none, as clients that write
    // every name with a secondary address expect.
    bool Reaches(const ResourceName& bench) const;

    // Upper case, board number written out, "::INSTR" appended.
    std::string Canonical() const;
    bool operator==(const ResourceName&) const = default;
};

// Case-insensitive; nullopt when the text is not such a name.
std::optional<ResourceName> ParseResourceName(std::string_view text);

}  // namespace visasim
