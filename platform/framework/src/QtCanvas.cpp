#include "QtCanvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "BitmapPixels.h"
#include "framework/StrokeRects.h"

namespace fw {
namespace {

// Outlines and fills of a rectangle stay inside it: Qt's rectangle of
// w x h pixels spans w + 1 columns when outlined, so shrink it by one.
QRect OutlineRect(const Rect& r)
{
    return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

double AngleDegrees(const Rect& box, Point p)
{
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    return std::atan2(-(p.y - cy), p.x - cx) * 180.0 / std::numbers::pi;
}

}  // namespace

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QPen ToQPen(const Pen& p)
{
    return QPen(ToQColor(p.color), p.width, Qt::SolidLine, p.width > 1 ? Qt::RoundCap : Qt::SquareCap,
                p.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
}

QtCanvas::QtCanvas(QPainter& painter, const QFont& font)
    : m_painter(painter), m_controlFont(font), m_ratio(painter.device() ? painter.device()->devicePixelRatioF() : 1.0)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    UseFont(m_controlFont);
}

void QtCanvas::UseFont(const QFont& font)
{
    m_font = font;
    m_line = LineMetricsOf(m_font);
    m_painter.setFont(m_font);
}

void QtCanvas::SelectFont(const FontSpec* font)
{
    if (!font) {
        UseFont(m_controlFont);
    } else if (font->family.empty()) {
        QFont f(m_controlFont);
        if (font->pixels > 0)
            f.setPixelSize(font->pixels);
        else
            f.setPointSize(font->points);
        UseFont(f);
    } else {
        UseFont(FontFor(font));
    }
}

int QtCanvas::ControlFontPixels() const
{
    return m_controlFont.pixelSize() > 0 ? m_controlFont.pixelSize() : QFontInfo(m_controlFont).pixelSize();
}

QPointF QtCanvas::PenShift() const
{
    // Qt centres a pen on its line and puts an odd pixel right and below.
    // At ratio 1 a one-pixel pen thus covers the pixel right of and below
    // its point, as a device context does; at any other ratio the pen is
    // several device pixels wide and would straddle the point, so a pen of
    // odd width moves by half a pixel to cover the same logical pixels.
    if (m_ratio == 1.0 || CurrentPen().width % 2 == 0)
        return {};
    return {0.5, 0.5};
}

void QtCanvas::UsePen()
{
    m_painter.setPen(ToQPen(CurrentPen()));
    m_painter.setBrush(Qt::NoBrush);
}

void QtCanvas::UsePenAndBrush()
{
    UsePen();
    m_painter.setBrush(ToQColor(CurrentBrush().color));
}

void QtCanvas::FillRect(const Rect& rect, COLORREF color)
{
    if (rect.IsEmpty())
        return;
    m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColor(color));
}

void QtCanvas::Rectangle(const Rect& rect)
{
    if (rect.IsEmpty())
        return;
    UsePenAndBrush();
    m_painter.drawRect(QRectF(OutlineRect(rect)).translated(PenShift()));
}

void QtCanvas::Ellipse(const Rect& box)
{
    if (box.IsEmpty())
        return;
    UsePenAndBrush();
    m_painter.drawEllipse(QRectF(OutlineRect(box)).translated(PenShift()));
}

void QtCanvas::Arc(const Rect& box, Point start, Point end)
{
    if (box.IsEmpty())
        return;
    UsePen();
    const double a0 = AngleDegrees(box, start);
    double span = AngleDegrees(box, end) - a0;
    while (span <= 0)
        span += 360.0;
    // The ellipse's own outline, cut to the sector between the two rays:
    // Qt rasterises an arc on slightly other pixels than an ellipse, and an
    // arc must lie on the outline of an ellipse drawn in the same box.
    const QPointF centre((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    const double reach = box.Width() + box.Height() + CurrentPen().width;
    QPainterPath sector(centre);
    sector.arcTo(QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach), a0, span);
    sector.closeSubpath();
    m_painter.save();
    m_painter.setClipPath(sector, Qt::IntersectClip);
    m_painter.drawEllipse(QRectF(OutlineRect(box)).translated(PenShift()));
    m_painter.restore();
}

void QtCanvas::MoveTo(Point p)
{
    m_pos = p;
}

void QtCanvas::LineTo(Point p)
{
    // Along an axis at ratio 1 the stroke's pixels are filled as rectangles;
    // at other ratios the stroke keeps its round ends at the finer pixels.
    if (m_ratio == 1.0) {
        const std::vector<Rect> rects = AxisStrokeRects(m_pos, p, CurrentPen().width);
        if (!rects.empty()) {
            const QColor colour = ToQColor(CurrentPen().color);
            for (const Rect& r : rects)
                m_painter.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), colour);
            m_pos = p;
            return;
        }
    }
    UsePen();
    const QPointF shift = PenShift();
    m_painter.drawLine(QPointF(m_pos.x, m_pos.y) + shift, QPointF(p.x, p.y) + shift);
    m_pos = p;
}

Size QtCanvas::GetTextExtent(const std::string& text)
{
    const QFontMetrics fm(m_font, m_painter.device());
    return {fm.horizontalAdvance(QString::fromLocal8Bit(text.c_str())), m_line.height};
}

void QtCanvas::DrawText(Point origin, const std::string& text, COLORREF color, const Rect& clip)
{
    if (text.empty() || clip.IsEmpty())
        return;
    m_painter.save();
    m_painter.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
    m_painter.setPen(ToQColor(color));
    m_painter.drawText(QPoint(origin.x, origin.y + m_line.ascent), QString::fromLocal8Bit(text.c_str()));
    m_painter.restore();
}

void QtCanvas::DrawBitmap(Point dest, const Bitmap& bitmap)
{
    if (const auto* px = bitmap.Data())
        m_painter.drawImage(QPoint(dest.x, dest.y), px->image);
}

}  // namespace fw
