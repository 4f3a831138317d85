// Runs a macro list against a given set of VISA entry points. Kept apart
// from the loaded library's own binding so that a test harness can drive it
// with an in-process VISA layer.
#pragma once

#include "VisaEntryPoints.h"

namespace regmacro {

struct MacroServices {
    const VisaEntryPoints* visa;
    void (*waitMilliseconds)(ViUInt32 ms);
};

// The whole of viMacroExt: vendor path or own interpreter, see regmacro.h.
ViStatus RunMacroList(const MacroServices& services, ViSession vi, MacroRecord* records, ViUInt32 count);

}  // namespace regmacro
