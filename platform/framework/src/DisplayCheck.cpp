#include "framework/DisplayCheck.h"

#include <cstdlib>
#include <string>

#include <xcb/xcb.h>

namespace fw {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// A connection to the X server DISPLAY names, made and closed at once.
bool XServerAnswers()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

}  // namespace

bool CanOpenDisplay()
{
    const std::string platform = Env("QT_QPA_PLATFORM");
    const bool wantsX = StartsWith(platform, "xcb");
    const bool wantsWayland = StartsWith(platform, "wayland");
    if (!platform.empty() && !wantsX && !wantsWayland)
        return true;  // offscreen, minimal, vnc: nothing to open
    const bool wayland = !Env("WAYLAND_DISPLAY").empty();
    if (wantsWayland)
        return wayland;
    if (!Env("DISPLAY").empty() && XServerAnswers())
        return true;
    // Qt chooses Wayland itself where it finds only that.
    return !wantsX && wayland;
}

}  // namespace fw
