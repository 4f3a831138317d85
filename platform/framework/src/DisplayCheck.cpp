#include "framework/DisplayCheck.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

#include <QString>
#include <QtGlobal>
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

const char* g_noDisplayLine = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::string_view category = context.category ? context.category : "";
    // Qt's own words for a display it cannot reach, and then its fatal one.
    if (category.starts_with("qt.qpa.xcb") || category.starts_with("qt.qpa.plugin"))
        return;
    if (type == QtFatalMsg) {
        const std::string line = std::string(g_noDisplayLine) + "\n";
        (void)!::write(STDERR_FILENO, line.data(), line.size());
        ::_exit(1);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

}  // namespace

void EndQuietlyWithoutDisplay(const char* line)
{
    g_noDisplayLine = line;
    g_previousHandler = qInstallMessageHandler(NoDisplayHandler);
}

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
