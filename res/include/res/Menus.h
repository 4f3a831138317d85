#pragma once
// Menu resources.
#include "framework/Menu.h"

namespace res {

inline constexpr unsigned IDR_MAINFRAME_MENU = 102;

// The menu bar of the main window: the System, View and Help popups.
const fw::MenuTemplate& MainMenu();

}  // namespace res
