/*
 * Binds a window object to a label widget that already exists and paints its text on the dialog
 * ground. DrawNow and GetWindowText cast the attached widget each time, so without one there is no
 * drawing and the text is empty.
 */
#include "framework/Static.h"

#include "ControlWidgets.h"
#include "framework/Canvas.h"
#include "framework/Dialog.h"

namespace fw {
namespace {
StaticWidget* AsStatic(QWidget* w)
{
    return dynamic_cast<StaticWidget*>(w);
}
}  // namespace

bool CStatic::SubclassDlgItem(int id, CDialog& parent)
{
    return SubclassWindow(parent.ClaimItem(id, *this));
}

bool CStatic::SubclassWindow(QWidget* staticWidget)
{
    auto* s = AsStatic(staticWidget);
    // Tested before anything is attached, so a false return leaves the previous widget in place.
    if (!s)
        return false;
    AttachWidget(s);
    s->SetOwner(this);
    return true;
}

void CStatic::EraseBackground(Canvas& canvas) const
{
    canvas.FillRect(GetClientRect(), DialogGround());
}

void CStatic::OnPaint(Canvas& canvas)
{
    const Rect client = GetClientRect();
    EraseBackground(canvas);
    canvas.DrawText({0, 0}, GetWindowText(), DialogTextColor(), client);
}

void CStatic::DrawNow(const std::function<void(Canvas&)>& draw)
{
    if (auto* s = AsStatic(Widget()))
        s->DrawNow(draw);
}

std::string CStatic::GetWindowText() const
{
    auto* s = AsStatic(Widget());
    return s ? StripMnemonic(s->Text()).toLocal8Bit().toStdString() : std::string();
}

}  // namespace fw
