// A session's time-out as the GPIB time-out code that honours it: the
// shortest code at least as long (GPIB knows 17 steps from 10 us to
// 1000 s); VI_TMO_INFINITE is "never", longer than 1000 s is 1000 s.
#pragma once

#include "visa/visa.h"

namespace visasim::gpib {

int TimeoutCode(ViUInt32 milliseconds);

}  // namespace visasim::gpib
