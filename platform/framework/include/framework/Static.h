#pragma once
// A static control whose object paints it, onto a persistent image of the
// control (what DrawNow draws stays until the next paint).
#include <functional>
#include <string>

#include "framework/Wnd.h"

namespace fw {

class Canvas;
class CDialog;

class CStatic : public CWnd {
public:
    CStatic() = default;

    bool SubclassDlgItem(int id, CDialog& parent);
    // False, attaching nothing, when the widget is not of this kind.
    bool SubclassWindow(QWidget* staticWidget);

    // The whole control; the default paints the dialog ground and the text.
    virtual void OnPaint(Canvas& canvas);

    // Fills the control with the dialog ground, as the window system erases it.
    void EraseBackground(Canvas& canvas) const;

    void DrawNow(const std::function<void(Canvas&)>& draw);
    std::string GetWindowText() const;
};

}  // namespace fw
