// The devices a server offers and the VXI-11 device names that reach them:
// instN is the bench's N-th resource (inst0 the first), gpibB,pad[,sad] its
// GPIB resource at that address, as a LAN-to-GPIB gateway names them.
#pragma once

#include "sim/SimDevice.h"

#include <memory>
#include <string_view>
#include <vector>

namespace benchserver {

class DeviceDirectory {
public:
    explicit DeviceDirectory(std::vector<std::shared_ptr<visasim::SimDevice>> devices);

    // nullptr when the name reaches no device.
    std::shared_ptr<visasim::SimDevice> Find(std::string_view deviceName) const;
    const std::vector<std::shared_ptr<visasim::SimDevice>>& All() const { return m_devices; }

private:
    std::vector<std::shared_ptr<visasim::SimDevice>> m_devices;
};

}  // namespace benchserver
