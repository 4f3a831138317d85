#pragma once
// Dialog template 107, the Select Instrument dialog, and its control ids.
#include "framework/DialogTemplate.h"

namespace res {

inline constexpr unsigned IDD_SELECT_INSTR = 107;

inline constexpr int IDC_INSTR_LIST = 1042;

const fw::DialogTemplate& SelectInstrTemplate();

}  // namespace res
