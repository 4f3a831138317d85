// LAN resource names: TCPIP[board]::host[::device name][::INSTR] for a
// VXI-11 instrument and TCPIP[board]::host::port::SOCKET for a raw socket
// (host: an IPv4 address or a host name);
// and the VXI-11 device names a LAN-to-GPIB gateway serves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace visasim {

struct LanResourceName {
    bool socket = false;  // SOCKET, else INSTR
    std::uint16_t board = 0;
    std::string host;
    std::string device = "inst0";  // INSTR only
    std::uint16_t port = 0;        // SOCKET only

    // Board number written out, the device name and the class given, the
    // host and device name as written.
    std::string Canonical() const;
    bool operator==(const LanResourceName&) const = default;
};

// Case-insensitive in its keywords; nullopt when the text is not such a name.
std::optional<LanResourceName> ParseLanResourceName(std::string_view text);

// A device name behind a VXI-11 server: instN (the N-th instrument) or
// gpibB,pad[,sad] (a GPIB address behind a gateway), any case.
struct Vxi11DeviceName {
    bool gpib = false;
    int number = 0;  // instN: N; gpib: the board
    int primary = 0;
    int secondary = -1;
    bool operator==(const Vxi11DeviceName&) const = default;
};

std::optional<Vxi11DeviceName> ParseVxi11DeviceName(std::string_view text);

}  // namespace visasim
