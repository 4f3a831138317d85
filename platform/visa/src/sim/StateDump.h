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

// Writes `text` to the file at `path`, replacing it: into a new file in the
// same folder, renamed over the old one once whole (a FIFO or a device is
// written directly). Returns an empty string when every byte reached the
// file, else what failed and why (for example "cannot open it: Permission
// denied", "only 0 of 120 bytes written: No space left on device; the
// previous file is kept"). Never follows a symbolic link at `path`; never
// blocks on a FIFO without a reader.
std::string WriteStateFile(const std::string& path, const std::string& text);

}  // namespace visasim
