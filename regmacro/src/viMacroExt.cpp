#include "MacroInterpreter.h"
#include "VisaBinding.h"
#include "Wait.h"

extern "C" REGMACRO_API ViStatus viMacroExt(ViSession vi, MacroRecord* records, ViUInt32 count)
{
    const regmacro::MacroServices services{&regmacro::BoundVisa(), &regmacro::WaitMilliseconds};
    return regmacro::RunMacroList(services, vi, records, count);
}
