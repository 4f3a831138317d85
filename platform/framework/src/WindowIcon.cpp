/*
 * Sets a window's icon from a built-in picture, so id 5 loads ":/bitmaps/5.png"; false leaves the
 * icon unchanged.
 */
#include "framework/WindowIcon.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include "framework/Wnd.h"

namespace fw {

bool SetWindowIcon(CWnd& window, int iconId)
{
    QWidget* w = window.Widget();
    const QPixmap picture(QStringLiteral(":/bitmaps/%1.png").arg(iconId));
    if (!w || picture.isNull())
        return false;
    w->setWindowIcon(QIcon(picture));
    return true;
}

}  // namespace fw
