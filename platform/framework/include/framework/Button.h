#pragma once
// An owner-drawn push button: the framework tracks press, release and
// focus and asks DrawItem to draw; the click goes to the dialog as
// BN_CLICKED. The drawing lands on a persistent image of the control, so a
// partial redraw composes over the last one.
#include <functional>
#include <optional>

#include "framework/OwnerDraw.h"
#include "framework/Wnd.h"

namespace fw {

class Canvas;
class CDialog;

// Key flags of mouse messages.
inline constexpr unsigned MK_LBUTTON = 0x0001;
inline constexpr unsigned MK_RBUTTON = 0x0002;
inline constexpr unsigned MK_SHIFT = 0x0004;
inline constexpr unsigned MK_CONTROL = 0x0008;

class CButton : public CWnd {
public:
    CButton() = default;

    // Takes over the owner-drawn button of that id; false when there is
    // none or it has an object already.
    bool SubclassDlgItem(int id, CDialog& parent);
    // False, attaching nothing, when the widget is not of this kind.
    bool SubclassWindow(QWidget* buttonWidget);

    // rect is the client rectangle; state holds ODS_* bits.
    virtual void DrawItem(int action, unsigned state, const Rect& rect, Canvas& canvas);

    // Point in client coordinates. The defaults are the standard handling:
    // a release over the pressed button clicks it; a double click is not a
    // press, it tells the dialog BN_DOUBLECLICKED.
    virtual void OnLButtonUp(unsigned flags, Point point);
    virtual void OnLButtonDblClk(unsigned flags, Point point);

    // Keys while the button has the focus, as VK_* codes; true when
    // handled. The defaults are the standard handling: Space pushes the
    // button and its release clicks it. Keys left unhandled go to the
    // dialog's OnKeyDown.
    virtual bool OnKeyDown(unsigned key, bool repeat);
    virtual bool OnKeyUp(unsigned key);

    // The button stays drawn pushed until the release, as while Space is
    // held; the standard handling of a release then clicks it.
    void PushByKey();
    // Whether the accessible state shows the button as checked, or
    // (nullopt) as neither, its state unknown; a button told once is
    // checkable from then on.
    void SetAccessibleChecked(std::optional<bool> checked);

    // Draws through the control's canvas now, onto its image, and shows it.
    void DrawNow(const std::function<void(Canvas&)>& draw);
    unsigned GetItemState() const;
    CDialog* GetParentDialog() const;
    int GetDlgCtrlID() const;
};

}  // namespace fw
