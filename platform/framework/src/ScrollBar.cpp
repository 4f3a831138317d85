/*
 * Gives a Qt scroll bar widget the calls of a classic scroll bar control. One of the Subclass
 * methods attaches the widget first; the other methods look it up again on each call through
 * AsBar. Until a suitable widget is attached, setters do nothing and getters report 0.
 */
#include "framework/ScrollBar.h"

#include <algorithm>

#include "ControlWidgets.h"
#include "framework/Dialog.h"

namespace fw {
namespace {
QScrollBar* AsBar(QWidget* w)
{
    // The cast gives null for a null pointer as well as for another kind of widget, so callers
    // need one test.
    return dynamic_cast<ScrollBarWidget*>(w);
}
}  // namespace

bool CScrollBar::SubclassDlgItem(int id, CDialog& parent)
{
    return SubclassWindow(parent.ClaimItem(id, *this));
}

bool CScrollBar::SubclassWindow(QWidget* scrollBarWidget)
{
    auto* b = AsBar(scrollBarWidget);
    if (b)
        AttachWidget(b);
    return b != nullptr;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, bool redraw)
{
    auto* b = AsBar(Widget());
    if (!b)
        return;
    // A maximum below the minimum collapses to a single position: 5 and 2 give 5..5.
    b->setRange(minPos, std::max(minPos, maxPos));
    if (redraw)
        b->update();
}

void CScrollBar::GetScrollRange(int& minPos, int& maxPos) const
{
    auto* b = AsBar(Widget());
    minPos = b ? b->minimum() : 0;
    maxPos = b ? b->maximum() : 0;
}

int CScrollBar::SetScrollPos(int pos, bool redraw)
{
    auto* b = AsBar(Widget());
    if (!b)
        return 0;
    // Read before the move, because the caller gets the previous position back.
    const int old = b->value();
    // With a range of 0..10, a request for 15 lands on 10.
    b->setValue(std::clamp(pos, b->minimum(), b->maximum()));
    if (redraw)
        b->update();
    return old;
}

int CScrollBar::GetScrollPos() const
{
    auto* b = AsBar(Widget());
    return b ? b->value() : 0;
}

}  // namespace fw

namespace fw {

// Goes through Qt's slider actions rather than setValue, so actionTriggered is emitted as it is
// for a user's step, and the widget's own step sizes apply.
void CScrollBar::SendAction(unsigned code)
{
    auto* b = AsBar(Widget());
    if (!b)
        return;
    switch (code) {
    case SB_LINELEFT:
        b->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case SB_LINERIGHT:
        b->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case SB_PAGELEFT:
        b->triggerAction(QAbstractSlider::SliderPageStepSub);
        break;
    case SB_PAGERIGHT:
        b->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case SB_LEFT:
        b->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case SB_RIGHT:
        b->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    default:
        break;  // the thumb's codes come from dragging it, never from an action
    }
}

}  // namespace fw
