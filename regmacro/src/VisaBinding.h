// The VISA library regmacro found when it was loaded, and its entry points.
#pragma once

#include "VisaEntryPoints.h"

namespace regmacro {

// Bound once, when this library is loaded into the process.
const VisaEntryPoints& BoundVisa();

}  // namespace regmacro
