// Feeds arbitrary bytes to the setup reader. A text it reads must give,
// written out again section by section, the same relays; a text it refuses
// must name a line within the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/SetupFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SetupRead read = ParseSetup(text);
    if (!read.Ok()) {
        if (read.errorLine < 1 || std::size_t(read.errorLine) > size + 1 || !read.setup.sections.empty())
            std::abort();
        return 0;
    }
    for (const SetupSection& section : read.setup.sections) {
        const std::string address = section.name.empty() ? "GPIB0::1::INSTR" : section.name;
        const SetupRead again = ParseSetup(FormatSetup(address, section.card, section.closed, "now"));
        if (!again.Ok() || again.setup.sections.size() != 1 || again.setup.sections[0].closed != section.closed)
            std::abort();
    }
    return 0;
}
