/*
 * Maps a Qt key event to a framework key code in two steps: letters and digits pass through
 * unchanged, and other keys go through a table.
 */
#include "KeyCodes.h"

#include "framework/Keys.h"

namespace fw {

unsigned VirtualKey(const QKeyEvent& e)
{
    // Shift and the keypad flag are not tested, so Shift+Left still gives VK_LEFT.
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const int k = e.key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return unsigned(k);  // Qt's codes for these are their upper-case characters too
    switch (k) {
    case Qt::Key_Tab:
        return VK_TAB;
    // Qt tells the main Return from the keypad's Enter; callers see one code.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_F1:
        return VK_F1;
    default:
        return 0;
    }
}

}  // namespace fw
