/*
 * Draws the dialog's controls and turns Qt input into commands and scroll codes for the dialog. A
 * drawn control records its drawing, replays it onto a persistent image unless the cache has the
 * result, and shows that image. Button releases, double clicks and keys go first to the owning
 * object, which may call back the Default methods; these update the pressed state, redraw and
 * notify the dialog. The scroll bar reports actions, leaves steps for the dialog to carry out, and
 * closes a run of reports with one end code.
 */
#include "ControlWidgets.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <QStyle>
#include <QStyleOptionSlider>

#include "ControlFont.h"
#include "KeyCodes.h"
#include "QtCanvas.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/Keys.h"
#include "framework/OwnerDraw.h"
#include "framework/ScrollBar.h"
#include "framework/Static.h"

namespace fw {
namespace {

// Rounds up so that a fractional ratio still covers the last logical pixel: 101 pixels at 1.25 are
// 126.25 and take 127.
QSize PhysicalSize(QSize logical, qreal ratio)
{
    return {int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio))};
}

COLORREF FromQColor(const QColor& c)
{
    return RGB(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

unsigned KeyFlags(const QMouseEvent* e)
{
    // On a release, buttons() no longer includes the button just let go, so a left release comes
    // without MK_LBUTTON.
    unsigned f = 0;
    if (e->buttons() & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton)
        f |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

Point ToPoint(QPoint p)
{
    return {p.x(), p.y()};
}

}  // namespace

COLORREF DialogGround()
{
    return FromQColor(QApplication::palette().color(QPalette::Window));
}
COLORREF DialogTextColor()
{
    return FromQColor(QApplication::palette().color(QPalette::WindowText));
}

// The character after an ampersand is copied unexamined, so "Save && E&xit" becomes "Save & Exit";
// an ampersand at the very end is kept.
QString StripMnemonic(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// --- DrawnWidget ---------------------------------------------------------

DrawnWidget::DrawnWidget(QWidget* parent, std::shared_ptr<TextMeasures> measures)
    : QWidget(parent), m_measures(measures ? std::move(measures) : std::make_shared<TextMeasures>())
{
    // Qt need not clear the background first, as the image covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool DrawnWidget::DrawOnImage(const std::function<void(Canvas&)>& draw)
{
    // The image has the screen's own pixels (the size times the device
    // pixel ratio) and is drawn on in logical pixels, so lines and text
    // are as sharp as the screen; the controls' geometry stays logical.
    const qreal ratio = devicePixelRatioF();
    const QSize physical = PhysicalSize(size(), ratio);
    // A new size or pixel ratio needs a new image. The old drawing is carried over because the
    // next one may cover only a part, and the cache is emptied because its images have the old
    // dimensions.
    if (m_image.size() != physical || m_image.devicePixelRatio() != ratio) {
        QImage grown(physical, QImage::Format_RGB32);
        grown.setDevicePixelRatio(ratio);
        grown.fill(Qt::white);
        QPainter keep(&grown);
        keep.drawImage(0, 0, m_image);
        keep.end();
        m_image = std::move(grown);
        m_imageId = 0;
        m_cache.Clear();
    }
    if (m_image.isNull())
        return false;
    const QFont controlFont = font();
    DrawList list;
    {
        OpRecorder recorder(list, controlFont, *m_measures);
        draw(recorder);
    }
    if (list.ops.empty())
        return false;
    // Both the image drawn over and the drawing must match: the same text over another background
    // is another result.
    if (auto made = m_cache.Find(m_imageId, list)) {
        m_imageId = made->first;
        m_image = made->second;
        return true;
    }
    // The image drawn over gets a number even when none is kept of it, so
    // the same drawing over the same pixels is found next time.
    const std::uint64_t before = list.CoversFrom({0, 0, width(), height()}) ? 0
                                 : m_imageId != 0                           ? m_imageId
                                                                            : m_cache.NewNumber();
    {
        // The inner scope ends the painter before Keep takes the image, so no painter is active on
        // the pixels being kept.
        QPainter painter(&m_image);
        QtCanvas canvas(painter, controlFont);
        Replay(list, canvas);
    }
    ++m_rasterised;
    // Filed under the number of the image beneath, or under 0 when the drawing covers the whole
    // control and its result does not depend on what was there.
    m_imageId = m_cache.Keep(before, std::move(list), m_image);
    return true;
}

void DrawnWidget::DrawNow(const std::function<void(Canvas&)>& draw)
{
    // A hidden control still gets the drawing on its image, but no repaint.
    if (!DrawOnImage(draw) || !isVisible())
        return;
    // repaint() calls paintEvent before it returns; the flag makes that event show the image as it
    // is, where a full drawing would replace the partial one just made.
    m_showOnly = true;
    repaint();
    m_showOnly = false;
}

void DrawnWidget::paintEvent(QPaintEvent*)
{
    if (!m_showOnly)
        DrawOnImage([this](Canvas& c) { PaintWhole(c); });
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

// --- ButtonWidget --------------------------------------------------------

ButtonWidget::ButtonWidget(QWidget* parent, CDialog& dialog, int id)
    : DrawnWidget(parent, dialog.ButtonTextMeasures()), m_dialog(dialog), m_id(id)
{
}

unsigned ButtonWidget::ItemState() const
{
    return (m_down ? ODS_SELECTED : 0u) | (hasFocus() ? ODS_FOCUS : 0u);
}

void ButtonWidget::PaintWhole(Canvas& canvas)
{
    const Rect client{0, 0, width(), height()};
    if (m_owner)
        m_owner->DrawItem(ODA_DRAWENTIRE, ItemState(), client, canvas);
    else
        canvas.FillRect(client, DialogGround());
}

void ButtonWidget::DrawAction(int action)
{
    const Rect client{0, 0, width(), height()};
    // Without an owner nothing is recorded, so the image stays as it was.
    DrawNow([&](Canvas& c) {
        if (m_owner)
            m_owner->DrawItem(action, ItemState(), client, c);
    });
}

void ButtonWidget::SetDown(bool down)
{
    // Only a change is drawn, so mouse moves within a pushed button cost no redraw.
    if (m_down == down)
        return;
    m_down = down;
    DrawAction(ODA_SELECT);
}

void ButtonWidget::Notify(int code)
{
    m_dialog.OnCommand(m_id, code);
}

void ButtonWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Focus moves before the press begins, so the owner draws ODA_FOCUS before ODA_SELECT, and a
    // button losing the focus has dropped its own press by then.
    if (focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    m_pressed = true;
    SetDown(true);
}

void ButtonWidget::mouseMoveEvent(QMouseEvent* e)
{
    // Sliding off raises the button and coming back pushes it again; m_pressed stays set
    // throughout.
    if (m_pressed)
        SetDown(rect().contains(e->position().toPoint()));
}

void ButtonWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // The owner's handler or the click it raises may delete this widget, so the guard is checked
    // before members are read again.
    QPointer<ButtonWidget> alive(this);
    const QPoint p = e->position().toPoint();
    if (m_owner)
        m_owner->OnLButtonUp(KeyFlags(e), ToPoint(p));
    else
        DefaultLButtonUp(p);
    // An owner that kept the release to itself still loses the press once
    // the mouse is up (the capture ends): released, but no click.
    if (alive && m_pressed) {
        m_pressed = false;
        SetDown(false);
    }
}

void ButtonWidget::DefaultLButtonUp(QPoint p)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    // Read before SetDown clears m_down. The button is raised before the dialog hears the click,
    // so it does not stay pushed while the command runs, and Notify comes last because the command
    // may delete the widget.
    const bool click = m_down && rect().contains(p);
    SetDown(false);
    if (click)
        Notify(BN_CLICKED);
}

// Qt sends this in place of the second press. With the default handling m_pressed stays false, so
// the release that follows makes no second click.
void ButtonWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    if (m_owner)
        m_owner->OnLButtonDblClk(KeyFlags(e), ToPoint(e->position().toPoint()));
    else
        DefaultLButtonDblClk();
}

void ButtonWidget::DefaultLButtonDblClk()
{
    Notify(BN_DOUBLECLICKED);
}

void ButtonWidget::PushByKey()
{
    m_pressed = true;
    SetDown(true);
}

bool ButtonWidget::DefaultKeyDown(unsigned key, bool repeat)
{
    if (key != VK_SPACE)
        return false;
    // Repeats of a held Space are consumed without pushing again.
    if (!repeat)
        PushByKey();
    return true;
}

bool ButtonWidget::DefaultKeyUp(unsigned key)
{
    if (key != VK_SPACE)
        return false;
    // A Space whose press has already ended, as by a loss of focus, is still consumed but makes no
    // click.
    if (m_pressed) {
        m_pressed = false;
        SetDown(false);
        Notify(BN_CLICKED);
    }
    return true;
}

bool ButtonWidget::KeyDown(unsigned key, bool repeat)
{
    // An owner may call PushByKey for keys other than Space. Comparing m_pressed before and after
    // finds the key that pushed the button, and KeyUp ends the press at that key's release.
    const bool wasPressed = m_pressed;
    const bool handled = key && (m_owner ? m_owner->OnKeyDown(key, repeat) : DefaultKeyDown(key, repeat));
    if (handled && !wasPressed && m_pressed)
        m_pushKey = key;
    return handled;
}

bool ButtonWidget::KeyUp(unsigned key)
{
    QPointer<ButtonWidget> alive(this);
    const bool handled = key && (m_owner ? m_owner->OnKeyUp(key) : DefaultKeyUp(key));
    // A button deleted by its own click reports the key as handled, without reading a member.
    if (!alive)
        return true;
    // As with the mouse: the press ends with the release of its key, even
    // when the owner kept that release to itself.
    if (key && key == m_pushKey) {
        m_pushKey = 0;
        if (m_pressed) {
            m_pressed = false;
            SetDown(false);
        }
    }
    return handled;
}

void ButtonWidget::PressAsSpace()
{
    QPointer<ButtonWidget> alive(this);
    // The release follows only if the press was taken and the widget outlived it.
    if (KeyDown(VK_SPACE, false) && alive)
        KeyUp(VK_SPACE);
}

void ButtonWidget::keyPressEvent(QKeyEvent* e)
{
    // Arrows, Enter, Escape and the rest belong to the dialog.
    if (!KeyDown(VirtualKey(*e), e->isAutoRepeat()))
        e->ignore();
}

void ButtonWidget::keyReleaseEvent(QKeyEvent* e)
{
    // Auto-repeat sends releases too; acting on them would click while the key is still held.
    if (e->isAutoRepeat())
        return;
    if (!KeyUp(VirtualKey(*e)))
        e->ignore();
}

void ButtonWidget::focusInEvent(QFocusEvent*)
{
    DrawAction(ODA_FOCUS);
}

void ButtonWidget::focusOutEvent(QFocusEvent*)
{
    // Losing the focus cancels a press by key or mouse without a click, and the key's later
    // release finds nothing to end.
    m_pushKey = 0;
    if (m_pressed) {
        m_pressed = false;
        SetDown(false);
    }
    DrawAction(ODA_FOCUS);
}

// --- StaticWidget --------------------------------------------------------

StaticWidget::StaticWidget(QWidget* parent, QString text) : DrawnWidget(parent), m_text(std::move(text)) {}

void StaticWidget::SetText(const QString& text)
{
    m_text = text;
    update();
}

void StaticWidget::PaintWhole(Canvas& canvas)
{
    // The owner paints everything, the ground included.
    if (m_owner) {
        m_owner->OnPaint(canvas);
        return;
    }
    const Rect client{0, 0, width(), height()};
    canvas.FillRect(client, DialogGround());
    canvas.DrawText({0, 0}, StripMnemonic(m_text).toStdString(), DialogTextColor(), client);
}

// --- ScrollBarWidget -----------------------------------------------------

ScrollBarWidget::ScrollBarWidget(QWidget* parent, CDialog& dialog, int id)
    : QScrollBar(Qt::Horizontal, parent), m_dialog(dialog), m_id(id)
{
    setSingleStep(1);
    setPageStep(1);
    setTracking(true);
    setInvertedControls(false);  // Right and End move the thumb right
    // Qt emits actionTriggered after moving the slider position but before the value follows,
    // which lets OnAction put the position back.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int a) { OnAction(a); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { Deliver(SB_THUMBPOSITION, sliderPosition()); });
}

void ScrollBarWidget::DropThumbAt(int position)
{
    // Clamped to the range: with 0 to 10, a drop at 14 is delivered as 10.
    Deliver(SB_THUMBPOSITION, std::clamp(position, minimum(), maximum()));
    EndScroll();
}

void ScrollBarWidget::Deliver(unsigned code, int position)
{
    // From the first report on, an end code is owed; a mouse press or key that scrolled nothing
    // sends none.
    m_endPending = true;
    auto* bar = dynamic_cast<CScrollBar*>(m_dialog.GetDlgItem(m_id));
    m_dialog.OnHScroll(code, unsigned(position), bar);
}

void ScrollBarWidget::OnAction(int action)
{
    // Steps, pages and jumps to an end go out with position 0. A thumb drag carries its position
    // and returns early, as its end code comes with the mouse release.
    unsigned code = 0;
    switch (action) {
    case SliderSingleStepSub:
        code = SB_LINELEFT;
        break;
    case SliderSingleStepAdd:
        code = SB_LINERIGHT;
        break;
    case SliderPageStepSub:
        code = SB_PAGELEFT;
        break;
    case SliderPageStepAdd:
        code = SB_PAGERIGHT;
        break;
    case SliderToMinimum:
        code = SB_LEFT;
        break;
    case SliderToMaximum:
        code = SB_RIGHT;
        break;
    case SliderMove:
        // The thumb follows the drag; the dialog hears where it is.
        Deliver(SB_THUMBTRACK, sliderPosition());
        return;
    default:
        return;
    }
    // The bar does not move itself: the dialog sets the position.
    setSliderPosition(value());
    Deliver(code, 0);
    // With no mouse button or key held, no release will follow, so the run ends here. A held arrow
    // key instead gives many line codes and one end code.
    if (!m_inMouse && !m_inKey)
        EndScroll();
}

void ScrollBarWidget::EndScroll()
{
    if (!m_endPending)
        return;
    // Cleared before the call, so a nested EndScroll from the dialog's handler sends nothing more.
    m_endPending = false;
    auto* bar = dynamic_cast<CScrollBar*>(m_dialog.GetDlgItem(m_id));
    m_dialog.OnHScroll(SB_ENDSCROLL, 0, bar);
}

void ScrollBarWidget::mousePressEvent(QMouseEvent* e)
{
    // Set before the base class runs, because it triggers the action from within its own handler.
    m_inMouse = true;
    QScrollBar::mousePressEvent(e);
}

void ScrollBarWidget::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class emits sliderReleased from here after a drag, so SB_THUMBPOSITION reaches the
    // dialog before the end code.
    QScrollBar::mouseReleaseEvent(e);
    m_inMouse = false;
    EndScroll();
}

void ScrollBarWidget::keyPressEvent(QKeyEvent* e)
{
    m_inKey = true;
    QScrollBar::keyPressEvent(e);
}

void ScrollBarWidget::keyReleaseEvent(QKeyEvent* e)
{
    QScrollBar::keyReleaseEvent(e);
    // A release made by auto-repeat does not end the run.
    if (e->isAutoRepeat())
        return;
    m_inKey = false;
    EndScroll();
}

void ScrollBarWidget::paintEvent(QPaintEvent* e)
{
    QScrollBar::paintEvent(e);
    if (!hasFocus())
        return;
    // The style draws no focus on a scroll bar: mark the thumb as the
    // buttons are marked.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    QPainter painter(this);
    QtCanvas canvas(painter, font());
    // QRect's right() and bottom() name the last pixel inside, while Rect ends one past it: a
    // thumb 30 wide at 20 has right() 49 and becomes 20 to 50 before deflating.
    canvas.DrawFocusRect(Rect{thumb.left(), thumb.top(), thumb.right() + 1, thumb.bottom() + 1}.Deflated(2));
}

void ScrollBarWidget::wheelEvent(QWheelEvent* e)
{
    // The wheel goes on to the parent and does not scroll the bar.
    e->ignore();
}

void ScrollBarWidget::contextMenuEvent(QContextMenuEvent* e)
{
    // Keeps QScrollBar's own menu of scroll actions from opening.
    e->ignore();
}

// --- ComboWidget ---------------------------------------------------------

ComboWidget::ComboWidget(QWidget* parent, CDialog& dialog, int id) : QComboBox(parent)
{
    setEditable(false);
    // Qt emits activated only for a choice by the user, even of the item already selected, so
    // SetCurSel sends no command. The dialog is held by reference and must outlive these signals.
    connect(this, &QComboBox::activated, this, [&dialog, id](int) { dialog.OnCommand(id, CBN_SELCHANGE); });
}

}  // namespace fw
