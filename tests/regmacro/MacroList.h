// Builds macro lists for the tests: a header naming the session the
// operations run on, then one record per step.
#pragma once

#include "regmacro/regmacro.h"

#include <cstdint>
#include <vector>

namespace regmacro_test {

struct Step {
    ViUInt16 opcode;
    ViUInt32 offset;  // from the start of the mapped window
    MacroValue value = 0;
    ViUInt32 value2 = 0;
};

inline MacroValue PointerValue(const void* p)
{
    return static_cast<MacroValue>(reinterpret_cast<std::uintptr_t>(p));
}

inline std::vector<MacroRecord> MakeList(ViSession session, ViAddr window, const std::vector<Step>& steps)
{
    std::vector<MacroRecord> list(1 + steps.size(), MacroRecord{});
    list[0].value = session;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        MacroRecord& r = list[i + 1];
        r.opcode = steps[i].opcode;
        r.address = static_cast<ViUInt8*>(window) + steps[i].offset;
        r.value = steps[i].value;
        r.value2 = steps[i].value2;
    }
    return list;
}

}  // namespace regmacro_test
