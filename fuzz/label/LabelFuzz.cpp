// Feeds arbitrary bytes to the label reader. The first byte picks the
// address text, so sections that match and sections that do not are both
// explored; afterwards every label field must still end within its 8 bytes
// and every interlock group in force must hold two channels at least.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/LabelFileReader.h"

namespace {

constexpr const char* kAddresses[] = {"Addr Unknown", "GPIB-VXI0::72::INSTR", "VXI0::3::INSTR", ""};

void CheckTerminated(const char (&field)[kLabelSize])
{
    if (field[kLabelSize - 1] != '\0' || !std::memchr(field, '\0', kLabelSize))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* address = kAddresses[0];
    if (size > 0) {
        address = kAddresses[data[0] % (sizeof kAddresses / sizeof kAddresses[0])];
        ++data;
        --size;
    }
    ChannelLabelTable labels;
    SetDefaultLabels(labels);
    LabelFileReader reader(labels, address);
    reader.Feed(std::string_view(reinterpret_cast<const char*>(data), size));
    reader.Finish();
    for (const InterlockGroup& group : reader.GetInterlocks())
        if (group.channels.count() < 2)
            std::abort();
    for (const ChannelLabels& ch : labels) {
        CheckTerminated(ch.com);
        CheckTerminated(ch.nc);
        CheckTerminated(ch.no);
    }
    return 0;
}
