// The text of each status the library returns, for viStatusDesc.
#pragma once

#include "visa/visatype.h"

namespace visasim {

// nullptr for a status the library does not know.
const char* StatusText(ViStatus status);

}  // namespace visasim
