// The YAML text of the final card states written for VISA_SIM_STATE.
#pragma once

#include "SimDevice.h"

#include <string>
#include <vector>

namespace visasim {

struct DumpedCard {
    std::string resource;
    SimDevice::CardState state;
};

std::string FormatStateDump(const std::vector<DumpedCard>& cards);

}  // namespace visasim
