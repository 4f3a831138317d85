#pragma once
// A horizontal scroll bar. It never moves itself: every arrow, trough,
// thumb or key action goes to the dialog's OnHScroll as a code, and the
// dialog sets the position. Each action is followed by SB_ENDSCROLL when
// it ends (button or key released).
#include "framework/Wnd.h"

namespace fw {

class CDialog;

inline constexpr unsigned SB_LINELEFT = 0;
inline constexpr unsigned SB_LINERIGHT = 1;
inline constexpr unsigned SB_PAGELEFT = 2;
inline constexpr unsigned SB_PAGERIGHT = 3;
inline constexpr unsigned SB_THUMBPOSITION = 4;
inline constexpr unsigned SB_THUMBTRACK = 5;
inline constexpr unsigned SB_LEFT = 6;
inline constexpr unsigned SB_RIGHT = 7;
inline constexpr unsigned SB_ENDSCROLL = 8;

class CScrollBar : public CWnd {
public:
    bool SubclassDlgItem(int id, CDialog& parent);
    // False, attaching nothing, when the widget is not of this kind.
    bool SubclassWindow(QWidget* scrollBarWidget);

    void SetScrollRange(int minPos, int maxPos, bool redraw = true);
    void GetScrollRange(int& minPos, int& maxPos) const;
    // Returns the previous position; the position is kept within the range.
    int SetScrollPos(int pos, bool redraw = true);
    int GetScrollPos() const;

    // Runs one of the bar's own actions (SB_LINELEFT to SB_RIGHT) as its
    // arrows, trough and keys do: the dialog hears the code, then
    // SB_ENDSCROLL.
    void SendAction(unsigned code);
};

}  // namespace fw
