#include "framework/TestDriver.h"

#include <QApplication>
#include <QPalette>
#include <QTest>

#include "ControlWidgets.h"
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

int g_argc = 1;
char g_arg0[] = "test";
char* g_argv[] = {g_arg0, nullptr};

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
    }
    return Qt::Key_unknown;
}

}  // namespace

void EnsureApplication()
{
    if (QApplication::instance())
        return;
    // Never deleted: Qt Test keeps devices that must outlive the exit handlers.
    new QApplication(g_argc, g_argv);
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    p.setColor(QPalette::WindowText, Qt::black);
    QApplication::setPalette(p);
}

void ProcessEvents()
{
    QApplication::processEvents();
}

bool WaitExposed(CWnd& window)
{
    return QTest::qWaitForWindowExposed(W(window)->window());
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
    QApplication::sendEvent(W(window), &e);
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
    QTest::keyClick(W(window), ToQtKey(key));
}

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

Image Grab(CWnd& window)
{
    return FromQImage(W(window)->grab().toImage());
}

Image ControlImage(CWnd& control)
{
    if (auto* d = dynamic_cast<DrawnWidget*>(W(control)))
        return FromQImage(d->Image());
    return {};
}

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

PaintCounter::~PaintCounter() = default;

int PaintCounter::Count() const
{
    return m_filter->count;
}

}  // namespace fw::testing
