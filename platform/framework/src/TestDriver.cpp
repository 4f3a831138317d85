/*
 * Drives windows from tests: it creates the application, sends mouse and key input, reads menus
 * and accessibility data, and turns painted output into plain images, text notes and caption
 * sizes. EnsureApplication must run before any widget is made. The helpers reach the Qt widget
 * through W, and the input helpers need a window whose widget is still attached. Client points are
 * in that widget's own coordinates. Helpers for drawn controls give an empty or zero result for
 * other kinds of widget.
 */
#include "framework/TestDriver.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "ControlFont.h"
#include "Accessibility.h"
#include "ControlWidgets.h"
#include "QtCanvas.h"
#include "framework/Dialog.h"
#include "framework/Wnd.h"

namespace fw::testing {
namespace {

QWidget* W(CWnd& window)
{
    return window.Widget();
}
QPoint Q(Point p)
{
    return QPoint(p.x, p.y);
}

// QApplication keeps references to the argument count and array, so they must live as long as it
// does.
int g_argc = 1;
char g_arg0[] = "test";
char* g_argv[] = {g_arg0, nullptr};

// Converts to one known format first, then stores the pixels row by row: pixel (x, y) lands at
// index y * width + x. Sizes are in device pixels, so a grab on a scaled screen is larger than the
// widget.
Image FromQImage(const QImage& source)
{
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    Image out;
    out.width = img.width();
    out.height = img.height();
    out.pixels.reserve(std::size_t(out.width) * std::size_t(out.height));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            out.pixels.push_back(RGB(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))));
        }
    return out;
}

Qt::Key ToQtKey(Key k)
{
    switch (k) {
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Space:
        return Qt::Key_Space;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    case Key::Home:
        return Qt::Key_Home;
    case Key::End:
        return Qt::Key_End;
    case Key::PageUp:
        return Qt::Key_PageUp;
    case Key::PageDown:
        return Qt::Key_PageDown;
    case Key::Up:
        return Qt::Key_Up;
    case Key::Down:
        return Qt::Key_Down;
    case Key::Tab:
        return Qt::Key_Tab;
    case Key::BackTab:
        return Qt::Key_Backtab;
    case Key::F1:
        return Qt::Key_F1;
    case Key::C:
        return Qt::Key_C;
    case Key::O:
        return Qt::Key_O;
    }
    // The switch has no default label, so a compiler that checks enum switches can point out a new
    // key that lacks a case.
    return Qt::Key_unknown;
}

// Qt reports Shift+Tab as Key_Backtab with Shift still held, so the modifier has to go with the
// key.
Qt::KeyboardModifiers ModifiersOf(Key key)
{
    return key == Key::BackTab ? Qt::ShiftModifier : Qt::NoModifier;
}

}  // namespace

void EnsureApplication()
{
    // Repeated calls are harmless, and an application made elsewhere keeps its palette.
    if (QApplication::instance())
        return;
    // Never deleted: Qt Test keeps devices that must outlive the exit handlers.
    new QApplication(g_argc, g_argv);
    // Fixes the window ground and text colours, so that they do not follow the desktop theme of
    // the machine running the tests.
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    p.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(p);
    InstallAccessibility();
}

void ProcessEvents()
{
    QApplication::processEvents();
}

// Waiting works on the top-level window, so a child control may be passed too. False means the
// wait timed out.
bool WaitExposed(CWnd& window)
{
    return QTest::qWaitForWindowExposed(W(window)->window());
}

bool WaitActive(CWnd& window)
{
    QWidget* top = W(window)->window();
    top->activateWindow();
    return QTest::qWaitForWindowActive(top);
}

void MousePress(CWnd& window, Point client)
{
    QTest::mousePress(W(window), Qt::LeftButton, {}, Q(client));
}

void MouseMove(CWnd& window, Point client)
{
    // QTest's move carries no button state; send the event a drag makes.
    QMouseEvent e(QEvent::MouseMove, QPointF(Q(client)), W(window)->mapToGlobal(QPointF(Q(client))), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    // Delivered directly, not queued, so the event on the stack outlives its handling.
    QApplication::sendEvent(W(window), &e);
}

namespace {
// Sends a left-button event straight to the widget, without QTest. held is the state after the
// event, as Qt defines it: the press includes the left button, the release no longer does.
void SendMouse(CWnd& window, QEvent::Type type, Point client, Qt::MouseButtons held)
{
    const QPointF at(Q(client));
    QMouseEvent e(type, at, W(window)->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(W(window), &e);
}
}  // namespace

void SendMousePress(CWnd& window, Point client)
{
    SendMouse(window, QEvent::MouseButtonPress, client, Qt::LeftButton);
}

void SendMouseRelease(CWnd& window, Point client)
{
    SendMouse(window, QEvent::MouseButtonRelease, client, Qt::NoButton);
}

void MouseRelease(CWnd& window, Point client)
{
    QTest::mouseRelease(W(window), Qt::LeftButton, {}, Q(client));
}

void Click(CWnd& window, Point client)
{
    MousePress(window, client);
    MouseRelease(window, client);
}

// Follows the order of a real double click: press, release, a double-click event in place of the
// second press, release.
void DoubleClick(CWnd& window, Point client)
{
    Click(window, client);
    MouseDoubleClick(window, client);
    MouseRelease(window, client);
}

void MouseDoubleClick(CWnd& window, Point client)
{
    QTest::mouseDClick(W(window), Qt::LeftButton, {}, Q(client));
}

void PressKey(CWnd& window, Key key)
{
    QTest::keyClick(W(window), ToQtKey(key), ModifiersOf(key));
}

void KeyDown(CWnd& window, Key key)
{
    QTest::keyPress(W(window), ToQtKey(key), ModifiersOf(key));
}

void KeyUp(CWnd& window, Key key)
{
    QTest::keyRelease(W(window), ToQtKey(key), ModifiersOf(key));
}

// Sends the key to the widget that has the focus within the top-level window, or to that window if
// none has. Qt remembers this widget even while the window is inactive.
void PressKeyInFocus(CWnd& window, Key key)
{
    QWidget* top = W(window)->window();
    QWidget* target = top->focusWidget() ? top->focusWidget() : top;
    QTest::keyClick(target, ToQtKey(key), ModifiersOf(key));
}

bool Activate(CWnd& window)
{
    QWidget* top = W(window)->window();
    top->activateWindow();
    return QTest::qWaitForWindowActive(top);
}

// 0 stands for no focus; otherwise the dialog maps the widget to its id.
int FocusedItemId(CDialog& dialog)
{
    QWidget* focus = W(dialog)->window()->focusWidget();
    return focus ? dialog.ItemId(focus) : 0;
}

// Reads the menus without opening them. Top-level entries that have no popup are left out, and so
// are hidden items.
std::vector<MenuPopupInfo> MenuBar(CWnd& frame)
{
    std::vector<MenuPopupInfo> out;
    auto* main = qobject_cast<QMainWindow*>(W(frame));
    // menuWidget() is asked first because menuBar() would create an empty bar where there is none.
    if (!main || !main->menuWidget())
        return out;
    for (QAction* top : main->menuBar()->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        // Handlers that fill or update a popup run on this signal, so it is sent by hand before
        // the items are read.
        Q_EMIT menu->aboutToShow();
        MenuPopupInfo popup{top->text().toStdString(), {}};
        for (QAction* a : menu->actions())
            if (a->isVisible())  // a separator shows as id 0 with no text
                popup.items.push_back({a->data().toUInt(), a->text().toStdString(),
                                       a->shortcut().toString(QKeySequence::PortableText).toStdString(),
                                       a->isCheckable(), a->isChecked()});
        out.push_back(std::move(popup));
    }
    return out;
}

bool TriggerMenuItem(CWnd& frame, unsigned id)
{
    // Menu actions are found by object name: id 42 looks for "cmd_42". A true result says that the
    // item was found, not that its command did anything, since a disabled action ignores the
    // trigger.
    auto* a = W(frame)->findChild<QAction*>(QStringLiteral("cmd_%1").arg(id));
    if (!a)
        return false;
    a->trigger();
    QApplication::processEvents();
    return true;
}

// Collects what a screen reader could ask of the control. Without an accessible interface all
// fields keep their defaults. Names and values come back in the local 8-bit encoding, but action
// names in UTF-8.
AccessibleInfo Accessible(CWnd& control)
{
    AccessibleInfo info;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(control));
    if (!a)
        return info;
    info.name = a->text(QAccessible::Name).toLocal8Bit().toStdString();
    info.description = a->text(QAccessible::Description).toLocal8Bit().toStdString();
    info.value = a->text(QAccessible::Value).toLocal8Bit().toStdString();
    const QAccessible::State s = a->state();
    info.focusable = s.focusable;
    info.checkable = s.checkable;
    info.checked = s.checked;
    info.mixed = s.checkStateMixed;
    // Turns the role number into its enum name, such as "CheckBox", so that tests can compare
    // readable text.
    info.role = QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"))
                    .valueToKey(a->role());
    if (QAccessibleActionInterface* actions = a->actionInterface())
        for (const QString& name : actions->actionNames())
            info.actions.push_back(name.toStdString());
    if (QAccessibleTextInterface* text = a->textInterface()) {
        // Tells a control with empty text from one that offers no text interface at all.
        info.hasText = true;
        info.text = text->text(0, text->characterCount()).toLocal8Bit().toStdString();
    }
    for (const auto& [label, relation] : a->relations(QAccessible::Label))
        info.labelledBy.push_back(label->text(QAccessible::Name).toLocal8Bit().toStdString());
    return info;
}

std::vector<std::string> AccessibleChildren(CWnd& window)
{
    std::vector<std::string> names;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(window));
    for (int i = 0; a && i < a->childCount(); ++i)
        if (QAccessibleInterface* child = a->child(i))
            names.push_back(child->text(QAccessible::Name).toLocal8Bit().toStdString());
    return names;
}

bool DoAccessibleAction(CWnd& control, const std::string& action)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(control));
    QAccessibleActionInterface* actions = a ? a->actionInterface() : nullptr;
    const QString name = QString::fromStdString(action);
    // doAction returns nothing, so support is checked beforehand to give the caller an answer.
    if (!actions || !actions->actionNames().contains(name))
        return false;
    actions->doAction(name);
    QApplication::processEvents();
    return true;
}

bool SetAccessibleCurrentValue(CWnd& control, double value)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(W(control));
    QAccessibleValueInterface* v = a ? a->valueInterface() : nullptr;
    if (!v)
        return false;
    v->setCurrentValue(value);
    // Lets queued reactions to the new value run before the caller looks at the result.
    QApplication::processEvents();
    return true;
}

// The result is that of QImage::save. An image with no width or height makes a null QImage, which
// cannot be saved, so it gives false.
bool Image::SavePng(const std::string& path) const
{
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = Pixel(x, y);
            img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return img.save(QString::fromStdString(path), "PNG");
}

// Renders the widget together with its children, so child controls appear in the picture.
Image Grab(CWnd& window)
{
    return FromQImage(W(window)->grab().toImage());
}

// Takes the image a drawn control hands out, where Grab renders the widget anew.
Image ControlImage(CWnd& control)
{
    if (auto* d = dynamic_cast<DrawnWidget*>(W(control)))
        return FromQImage(d->Image());
    return {};
}

namespace {

// Passes every operation on to the real canvas and notes the texts.
class TextNotingCanvas final : public Canvas {
public:
    TextNotingCanvas(Canvas& inner, std::vector<DrawnText>& notes)
        : m_inner(inner), m_notes(notes), m_pixels(inner.ControlFontPixels())
    {
    }
    void SelectFont(const FontSpec* font) override
    {
        m_inner.SelectFont(font);
        // Keeps the size that later notes report. No font, or one without a positive pixel size,
        // counts as the control font.
        m_pixels = font && font->pixels > 0 ? font->pixels : m_inner.ControlFontPixels();
    }
    int ControlFontPixels() const override { return m_inner.ControlFontPixels(); }
    void FillRect(const Rect& rect, COLORREF color) override { m_inner.FillRect(rect, color); }
    void Rectangle(const Rect& rect) override { Sync().Rectangle(rect); }
    void Ellipse(const Rect& box) override { Sync().Ellipse(box); }
    void Arc(const Rect& box, Point start, Point end) override { Sync().Arc(box, start, end); }
    void MoveTo(Point p) override { m_inner.MoveTo(p); }
    void LineTo(Point p) override { Sync().LineTo(p); }
    Size GetTextExtent(const std::string& text) override { return m_inner.GetTextExtent(text); }
    void DrawText(Point origin, const std::string& text, COLORREF color, const Rect& clip) override
    {
        const Size e = m_inner.GetTextExtent(text);
        // The noted box is the full extent of the text: origin (10, 20) and extent 30 by 12 give
        // 10, 20, 40, 32. Clipping does not shrink it; the clip is noted beside it.
        m_notes.push_back({text, {origin.x, origin.y, origin.x + e.cx, origin.y + e.cy}, m_pixels, clip});
        m_inner.DrawText(origin, text, color, clip);
    }
    void DrawBitmap(Point dest, const Bitmap& bitmap) override { m_inner.DrawBitmap(dest, bitmap); }
    void DrawFocusRect(const Rect& rect, std::span<const Rect> keepClear) override
    {
        m_inner.DrawFocusRect(rect, keepClear);
    }

private:
    // Pen and brush selections are not forwarded when they are made, since this class does not
    // override them. They are handed to the inner canvas here, just before a shape is drawn;
    // without this the shape would use whatever the inner canvas last had.
    Canvas& Sync()
    {
        m_inner.SelectPen(CurrentPen());
        m_inner.SelectBrush(CurrentBrush());
        return m_inner;
    }
    Canvas& m_inner;
    std::vector<DrawnText>& m_notes;
    int m_pixels;
};

// The width is the advance of the unwrapped text; the height comes from the framework's own line
// metrics, not from QFontMetrics.
Size SingleLine(const QFont& font, const QString& text)
{
    return {QFontMetrics(font).horizontalAdvance(text), LineMetricsOf(font).height};
}

}  // namespace

// Has the control paint itself whole through the noting canvas, so the list holds the texts in
// drawing order, including those outside their clip.
std::vector<DrawnText> PaintNotingTexts(CWnd& control)
{
    std::vector<DrawnText> notes;
    if (auto* d = dynamic_cast<DrawnWidget*>(W(control)))
        d->DrawNow([&](Canvas& c) {
            TextNotingCanvas noting(c, notes);
            d->PaintWholeOn(noting);
        });
    return notes;
}

Image StrokeWithQtPen(Size size, COLORREF colour, const std::vector<StrokedLine>& lines)
{
    QImage img(size.cx, size.cy, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    // Without antialiasing a pixel is either background or pen colour, so images can be compared
    // exactly.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& line : lines) {
        painter.setPen(ToQPen({colour, line.width}));
        painter.drawLine(QPoint(line.from.x, line.from.y), QPoint(line.to.x, line.to.y));
    }
    // The painter must let go of the image before its pixels are read.
    painter.end();
    return FromQImage(img);
}

// 0 can mean either that nothing was rasterised or that this is not a drawn control.
int Rasterisations(CWnd& control)
{
    auto* d = dynamic_cast<DrawnWidget*>(W(control));
    return d ? d->Rasterised() : 0;
}

// Pairs the size each caption needs with the room it has, so a caller can find text that is cut
// off. Only direct children count. Labels and statics without text are skipped, but a push button
// is listed even when its text is empty.
std::vector<Caption> Captions(CWnd& dialog)
{
    std::vector<Caption> out;
    for (QWidget* w : W(dialog)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QFont font = w->font();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            Caption c{label->text().toStdString(),
                      SingleLine(font, label->text()),
                      {label->contentsRect().width(), label->contentsRect().height()},
                      label->wordWrap()};
            if (c.wraps) {
                // A wrapped label needs a height that depends on its width, so the text is laid
                // out at the real width with practically unlimited height.
                const QRect need =
                    QFontMetrics(font).boundingRect(QRect(0, 0, c.room.cx, 100000), Qt::TextWordWrap, label->text());
                c.needed = {need.width(), need.height()};
            }
            out.push_back(c);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            // The style's contents rectangle leaves out the button's border, so the room is
            // smaller than the widget.
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
            const QString text = StripMnemonic(button->text());
            out.push_back({text.toStdString(), SingleLine(font, text), {room.width(), room.height()}});
        } else if (auto* st = dynamic_cast<StaticWidget*>(w)) {
            const QString text = StripMnemonic(st->Text());
            if (!text.isEmpty())
                out.push_back({text.toStdString(), SingleLine(font, text), {st->width(), st->height()}});
        }
    }
    return out;
}

// Paints nothing but a ready-made image. The opaque attribute keeps Qt from filling the background
// first, so a repaint comes down to one image copy.
struct BlitProbe::Widget : QWidget {
    explicit Widget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void resizeEvent(QResizeEvent*) override
    {
        // The image is built in device pixels: 100 by 50 at ratio 2 makes 200 by 100. Setting the
        // ratio on it then draws it at its logical size without scaling.
        image = QImage(size() * devicePixelRatioF(), QImage::Format_RGB32);
        image.setDevicePixelRatio(devicePixelRatioF());
        image.fill(Qt::gray);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image);
    }
    QImage image;
};

// The parent widget owns the probe's widget and may delete it first. The QPointer then turns null,
// so Repaint does nothing and the destructor deletes nothing.
struct BlitProbe::Handle {
    QPointer<Widget> widget;
};

BlitProbe::BlitProbe(CWnd& parent, Rect rect) : m_handle(std::make_unique<Handle>())
{
    m_handle->widget = new Widget(W(parent));
    m_handle->widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    m_handle->widget->show();
    QApplication::processEvents();
}

BlitProbe::~BlitProbe()
{
    delete m_handle->widget.data();
}

// repaint() paints before it returns, where update() would only queue the work.
void BlitProbe::Repaint()
{
    if (m_handle->widget)
        m_handle->widget->repaint();
}

// Counts the paint events sent to the watched widget itself; its children's do not pass through
// here. Returning false lets each event go on to the widget.
struct PaintCounter::Filter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

PaintCounter::PaintCounter(CWnd& window) : m_filter(std::make_unique<Filter>())
{
    W(window)->installEventFilter(m_filter.get());
}

// Defaulted here because unique_ptr needs the complete Filter to delete it. A destroyed filter
// object drops out of the widget's filter list by itself.
PaintCounter::~PaintCounter() = default;

int PaintCounter::Count() const
{
    return m_filter->count;
}

}  // namespace fw::testing
