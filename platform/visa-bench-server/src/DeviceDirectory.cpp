/*
 * Resolves a VXI-11 device name to one of the bench's devices, by position for instN names and by
 * address for GPIB ones.
 */
#include "DeviceDirectory.h"

#include "names/LanResourceName.h"
#include "visa/visa.h"

namespace benchserver {

DeviceDirectory::DeviceDirectory(std::vector<std::shared_ptr<visasim::SimDevice>> devices)
    : m_devices(std::move(devices))
{
}

std::shared_ptr<visasim::SimDevice> DeviceDirectory::Find(std::string_view deviceName) const
{
    const auto name = visasim::ParseVxi11DeviceName(deviceName);
    if (!name)
        return nullptr;
    // With two devices inst1 is the second and inst2 gives nullptr.
    if (!name->gpib)
        return name->number < static_cast<int>(m_devices.size()) ? m_devices[name->number] : nullptr;
    visasim::ResourceName wanted;
    wanted.intfType = VI_INTF_GPIB;
    wanted.board = static_cast<std::uint16_t>(name->number);
    wanted.address = name->primary;
    wanted.secondary = name->secondary;
    // Devices are tried in bench order and the first match wins.
    for (const auto& device : m_devices)
        if (wanted.Reaches(device->Config().name))
            return device;
    return nullptr;
}

}  // namespace benchserver
