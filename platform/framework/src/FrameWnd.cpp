#include "framework/FrameWnd.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include "framework/Placement.h"
#include "framework/WindowStyles.h"

namespace fw {
namespace {

class FrameWidget final : public QMainWindow {
public:
    explicit FrameWidget(CFrameWnd& owner) : m_owner(owner) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The close box does what the owner says (Exit); run it from the
        // event loop so the widget is not deleted inside its own handler.
        event->ignore();
        QMetaObject::invokeMethod(
            this, [o = &m_owner] { o->OnClose(); }, Qt::QueuedConnection);
    }

private:
    CFrameWnd& m_owner;
};

Qt::WindowFlags FlagsFor(std::uint32_t style)
{
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
    if (style & WS_CAPTION)
        f |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        f |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        f |= Qt::WindowMaximizeButtonHint;
    return f;
}

}  // namespace

void CFrameWnd::Create(const std::string& title, std::uint32_t style, const Rect& rect, const MenuTemplate* menu)
{
    auto* w = new FrameWidget(*this);
    w->setWindowFlags(FlagsFor(style));
    w->setWindowTitle(QString::fromStdString(title));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_client = new QWidget(w);
    m_client->setObjectName("client");
    w->setCentralWidget(m_client);
    if (menu) {
        for (const auto& popup : menu->popups) {
            QMenu* m = w->menuBar()->addMenu(QString::fromUtf8(popup.text));
            QObject::connect(m, &QMenu::aboutToShow, w, [this, m] { UpdateItems(*m); });
            for (const auto& item : popup.items) {
                if (item.id == 0) {
                    m->addSeparator();
                    continue;
                }
                QAction* a = m->addAction(QString::fromUtf8(item.text));
                a->setObjectName(QStringLiteral("cmd_%1").arg(item.id));
                a->setData(item.id);
                if (item.shortcut) {
                    a->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
                    a->setShortcutContext(Qt::WindowShortcut);
                    w->addAction(a);  // the key works with the menu closed
                }
                // Queued: a command may destroy the frame, never inside the menu's own code.
                QObject::connect(a, &QAction::triggered, w, [this, id = item.id] {
                    QMetaObject::invokeMethod(
                        Widget(), [this, id] { OnCommand(id); }, Qt::QueuedConnection);
                });
            }
        }
    }
    AttachWidget(w);
    w->move(rect.left, rect.top);
    if (style & WS_THICKFRAME)
        w->resize(rect.Width(), rect.Height());
    else
        w->setFixedSize(rect.Width(), rect.Height());
    if (style & WS_VISIBLE)
        w->show();
}

void CFrameWnd::UpdateItems(QMenu& menu)
{
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            continue;
        if (const std::optional<std::string> text = MenuItemText(a->data().toUInt())) {
            a->setVisible(!text->empty());
            a->setText(QString::fromStdString(*text));
        }
        const std::optional<bool> checked = MenuItemCheck(a->data().toUInt());
        a->setCheckable(checked.has_value());
        a->setChecked(checked.value_or(false));
    }
}

QWidget* CFrameWnd::ClientParent() const
{
    return m_client;
}

int CFrameWnd::NonClientHeight() const
{
    if (!Widget() || !m_client)
        return 0;
    return Widget()->height() - m_client->height();
}

void CFrameWnd::FitClientTo(int clientWidth, int clientHeight)
{
    auto* w = static_cast<QMainWindow*>(Widget());
    if (!w)
        return;
    // The menu bar's height is what the layout gives it, not what an old
    // client size left over, so ask the bar rather than subtracting.
    // menuWidget(), not menuBar(): asking a frame without a menu for its
    // bar would create an empty one.
    const QWidget* bar = w->menuWidget();
    const int menuHeight = bar ? bar->sizeHint().height() : 0;
    const bool fixed = w->minimumSize() == w->maximumSize();
    const int cx = clientWidth;
    const int cy = clientHeight + menuHeight;
    if (fixed)
        w->setFixedSize(cx, cy);
    else
        w->resize(cx, cy);
    // Grown around a panel, the frame stays on the screen's usable area.
    if (const QScreen* screen = w->screen()) {
        const QRect avail = screen->availableGeometry();
        const QRect frame = w->frameGeometry();
        const Rect placed =
            ClampToArea({frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()},
                        {avail.left(), avail.top(), avail.left() + avail.width(), avail.top() + avail.height()});
        if (placed.left != frame.left() || placed.top != frame.top())
            w->move(w->pos() + QPoint(placed.left - frame.left(), placed.top - frame.top()));
    }
}

std::string CFrameWnd::GetWindowText() const
{
    return Widget() ? Widget()->windowTitle().toStdString() : std::string();
}

}  // namespace fw
