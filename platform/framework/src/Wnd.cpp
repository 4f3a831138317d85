#include "framework/Wnd.h"

#include <utility>

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "Accessibility.h"

namespace fw {

namespace {
constexpr const char* kAttached = "fwWindowObject";

// Qt announces a widget's destruction before it deletes the children, so
// the child windows (widgets with a window object) are deleted first here,
// innermost first: a window's PostNcDestroy then runs after those of all
// its child windows, as window teardown promises. Qt's own inner widgets
// (menus, viewports) are left to Qt.
void DeleteChildWindowsFirst(QWidget* widget)
{
    // Guarded: a child's PostNcDestroy may delete a sibling's window object.
    QList<QPointer<QWidget>> children;
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        children.append(child);
    for (const QPointer<QWidget>& child : children) {
        if (!child)
            continue;
        DeleteChildWindowsFirst(child);
        if (child && child->property(kAttached).toBool())
            delete child.data();
    }
}

// Drawn controls cover their whole rectangle and are marked opaque, so Qt
// leaves them out of their parent's repaint unless they are marked too.
void MarkWithChildren(QWidget* w)
{
    w->update();
    for (QWidget* child : w->findChildren<QWidget*>())
        child->update();
}
}  // namespace

void CWnd::PostCall(std::function<void()> call)
{
    if (m_widget)
        QMetaObject::invokeMethod(m_widget, std::move(call), Qt::QueuedConnection);
}

CWnd::~CWnd()
{
    if (m_widget) {
        QWidget* w = m_widget;
        m_widget = nullptr;
        QObject::disconnect(w, nullptr, nullptr, nullptr);
        delete w;
    }
}

void CWnd::AttachWidget(QWidget* widget)
{
    m_widget = widget;
    widget->setProperty(kAttached, true);
    QObject::connect(widget, &QObject::destroyed, [this] { OnWidgetDestroyed(); });
}

void CWnd::OnWidgetDestroyed()
{
    m_widget = nullptr;
    PostNcDestroy();
}

Rect CWnd::GetClientRect() const
{
    if (!m_widget)
        return {};
    return {0, 0, m_widget->width(), m_widget->height()};
}

Rect CWnd::GetWindowRect() const
{
    if (!m_widget)
        return {};
    const QRect g = m_widget->isWindow() ? m_widget->frameGeometry() : m_widget->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWnd::SetWindowSize(int cx, int cy)
{
    if (m_widget)
        m_widget->resize(cx, cy);
}

void CWnd::Invalidate(bool)
{
    if (m_widget)
        MarkWithChildren(m_widget);
}

void CWnd::UpdateWindow()
{
    if (m_widget)
        m_widget->repaint();
}

void CWnd::RedrawNow()
{
    if (!m_widget)
        return;
    MarkWithChildren(m_widget);
    m_widget->repaint();
}

void CWnd::ShowWindow(bool show)
{
    if (m_widget)
        m_widget->setVisible(show);
}

void CWnd::SetToolTipText(const std::string& text)
{
    if (m_widget)
        m_widget->setToolTip(QString::fromStdString(text));
}

std::string CWnd::GetToolTipText() const
{
    return m_widget ? m_widget->toolTip().toStdString() : std::string();
}

bool CWnd::IsWindowVisible() const
{
    return m_widget && m_widget->isVisible();
}

bool CWnd::HasFocus() const
{
    return m_widget && m_widget->hasFocus();
}

void CWnd::SetFocus()
{
    if (m_widget)
        m_widget->setFocus(Qt::OtherFocusReason);
}

void CWnd::SetAccessibleName(const std::string& name)
{
    const QString text = QString::fromLocal8Bit(name.c_str());
    if (m_widget && m_widget->accessibleName() != text)
        m_widget->setAccessibleName(text);
}

void CWnd::SetAccessibleDescription(const std::string& description)
{
    const QString text = QString::fromLocal8Bit(description.c_str());
    if (m_widget && m_widget->accessibleDescription() != text)
        m_widget->setAccessibleDescription(text);
}

void CWnd::SetAccessibleValue(const std::string& value)
{
    if (m_widget)
        fw::SetAccessibleValue(*m_widget, QString::fromLocal8Bit(value.c_str()));
}

void CWnd::SetAccessibleKind(AccessibleKind kind)
{
    if (m_widget)
        fw::SetAccessibleKind(*m_widget, kind);
}

void CWnd::DestroyWindow()
{
    if (!m_widget)
        return;
    DeleteChildWindowsFirst(m_widget);
    if (m_widget)
        delete m_widget;  // the destroyed signal clears m_widget and runs PostNcDestroy
}

}  // namespace fw
