// The VISA functions the macro interpreter calls, each bound by name and
// each possibly absent (null) when the installed VISA library lacks it.
#pragma once

#include "regmacro/regmacro.h"
#include "visa/visa.h"

namespace regmacro {

struct VisaEntryPoints {
    bool loaded = false;  // a VISA library was found at all
    decltype(&::viPeek8) peek8 = nullptr;
    decltype(&::viPeek16) peek16 = nullptr;
    decltype(&::viPeek32) peek32 = nullptr;
    decltype(&::viPoke8) poke8 = nullptr;
    decltype(&::viPoke16) poke16 = nullptr;
    decltype(&::viPoke32) poke32 = nullptr;
    // The vendor's macro function takes the list as it came to viMacroExt.
    ViStatus (*cvMacro)(ViSession vi, MacroRecord* records, ViUInt32 count) = nullptr;
    decltype(&::viGetAttribute) getAttribute = nullptr;
};

}  // namespace regmacro
