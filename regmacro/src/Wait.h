#pragma once

#include "visa/visatype.h"

namespace regmacro {

// Blocks the calling thread for ms milliseconds (0 still enters the
// scheduler once, as a zero-length sleep does).
void WaitMilliseconds(ViUInt32 ms);

}  // namespace regmacro
