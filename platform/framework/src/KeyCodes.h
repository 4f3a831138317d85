#pragma once
// Qt key events in the framework's virtual key codes.
#include <QKeyEvent>

namespace fw {

// 0 for a key the framework has no code for (or one with Ctrl or Alt held,
// which belongs to menus and shortcuts).
unsigned VirtualKey(const QKeyEvent& e);

}  // namespace fw
