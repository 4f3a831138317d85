#pragma once
// Whether the windows can be shown at all, asked before anything of Qt
// exists: Qt ends the process (abort, core dump) when its display cannot be
// opened, so the program asks first and says so in its own words.

namespace fw {

// True when the window system Qt will use can be reached: an X server
// that accepts a connection (DISPLAY), a Wayland socket name
// (WAYLAND_DISPLAY), or a platform that needs no display
// (QT_QPA_PLATFORM=offscreen, ...).
bool CanOpenDisplay();

}  // namespace fw
