#pragma once
// Dialog template 100, the About box, and its control ids.
#include "framework/DialogTemplate.h"

namespace res {

inline constexpr unsigned IDD_ABOUTBOX = 100;

// The icon and the centred texts need ids of their own so the dialog can
// draw them; the user never sees these.
inline constexpr int IDC_ABOUT_ICON = 1100;
inline constexpr int IDC_ABOUT_TEXT[6] = {1101, 1102, 1103, 1104, 1105, 1106};

const fw::DialogTemplate& AboutBoxTemplate();

}  // namespace res
