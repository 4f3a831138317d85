// The GPIB resources a search lists: the listeners linux-gpib finds on
// each board (FindLstn), boards 0-15. The whole search is bounded in time:
// a board that does not answer by then is left out, and the scan goes on
// by itself without holding up the caller.
#pragma once

#include "gpib/GpibLibrary.h"
#include "names/ResourceName.h"

#include <chrono>
#include <memory>
#include <vector>

namespace visasim::gpib {

inline constexpr int kBoards = 16;

// The resource of one FindLstn result on `board`.
ResourceName ListenerName(int board, Addr4882 address);

std::vector<ResourceName> FindListeners(std::shared_ptr<const GpibLibrary> library, std::chrono::milliseconds budget);

}  // namespace visasim::gpib
