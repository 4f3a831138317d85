#pragma once
// A VXI-11 resource behind which a switchbox may sit: TCPIP[n]::host::
// gpibB,pad[,sad][::INSTR] (a LAN-to-GPIB gateway's GPIB address) or
// TCPIP[n]::host[::instN][::INSTR] (the instrument itself). Both are
// identified as a GPIB switchbox is.
#include <optional>
#include <string_view>

struct GatewayAddress {
    int primary = 0;    // 0 for instN
    int secondary = 0;  // 0 when none
};

// nullopt for any other resource text (SOCKET, other interfaces, other
// device names). Case-insensitive.
std::optional<GatewayAddress> SwitchboxBehindLan(std::string_view resource);

// The logical address the connection information records for such a
// resource: 10000 + 100 x primary + secondary, as for GPIB.
int GatewayLogicalAddress(const GatewayAddress& address);
