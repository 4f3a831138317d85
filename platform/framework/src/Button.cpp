/*
 * Forwards a button object's calls to the ButtonWidget it has taken over. Subclassing attaches the
 * widget and makes the object its owner; the widget then sends drawing, releases, double clicks
 * and keys to the object, whose handlers here pass the input back to the widget's default
 * handling. An object without a widget ignores such calls or answers false, zero or null.
 */
#include "framework/Button.h"

#include "Accessibility.h"
#include "ControlWidgets.h"
#include "framework/Dialog.h"

namespace fw {
namespace {
ButtonWidget* AsButton(QWidget* w)
{
    return dynamic_cast<ButtonWidget*>(w);
}
}  // namespace

bool CButton::SubclassDlgItem(int id, CDialog& parent)
{
    return SubclassWindow(parent.ClaimItem(id, *this));
}

bool CButton::SubclassWindow(QWidget* buttonWidget)
{
    auto* b = AsButton(buttonWidget);
    // A null pointer or another kind of widget fails the cast, and nothing is attached.
    if (!b)
        return false;
    AttachWidget(b);
    b->SetOwner(this);
    return true;
}

void CButton::DrawItem(int, unsigned, const Rect&, Canvas&) {}

void CButton::OnLButtonUp(unsigned, Point point)
{
    if (auto* b = AsButton(Widget()))
        b->DefaultLButtonUp(QPoint(point.x, point.y));
}

void CButton::OnLButtonDblClk(unsigned, Point)
{
    if (auto* b = AsButton(Widget()))
        b->DefaultLButtonDblClk();
}

bool CButton::OnKeyDown(unsigned key, bool repeat)
{
    auto* b = AsButton(Widget());
    // On false the widget ignores the Qt event, which then goes on to its parent.
    return b && b->DefaultKeyDown(key, repeat);
}

bool CButton::OnKeyUp(unsigned key)
{
    auto* b = AsButton(Widget());
    return b && b->DefaultKeyUp(key);
}

void CButton::PushByKey()
{
    if (auto* b = AsButton(Widget()))
        b->PushByKey();
}

void CButton::SetAccessibleChecked(std::optional<bool> checked)
{
    if (QWidget* w = Widget())
        fw::SetAccessibleChecked(*w, !checked ? 2 : *checked ? 1 : 0);
}

void CButton::DrawNow(const std::function<void(Canvas&)>& draw)
{
    if (auto* b = AsButton(Widget()))
        b->DrawNow(draw);
}

unsigned CButton::GetItemState() const
{
    auto* b = AsButton(Widget());
    return b ? b->ItemState() : 0u;
}

CDialog* CButton::GetParentDialog() const
{
    auto* b = AsButton(Widget());
    return b ? &b->Dialog() : nullptr;
}

int CButton::GetDlgCtrlID() const
{
    auto* b = AsButton(Widget());
    return b ? b->Id() : 0;
}

}  // namespace fw
