// The YAML text of the final card states written for VISA_SIM_STATE.
#pragma once

#include "sim/SimDevice.h"

#include <string>
#include <vector>

namespace visasim {

struct DumpedCard {
    std::string resource;
    SimDevice::CardState state;
};

std::string FormatStateDump(const std::vector<DumpedCard>& cards);

// Writes `text` to the file at `path`, replacing it. Returns an empty string
// when every byte reached the file, else what failed and why (for example
// "cannot open ...: Permission denied", "... No space left on device").
// Never blocks on a FIFO without a reader.
std::string WriteStateFile(const std::string& path, const std::string& text);

}  // namespace visasim
