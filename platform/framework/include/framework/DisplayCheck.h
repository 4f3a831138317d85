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

// Where the display goes away between that question and Qt's own
// connection, Qt's fatal message would abort: instead `line` goes to
// standard error and the process ends with status 1.
void EndQuietlyWithoutDisplay(const char* line);

}  // namespace fw
