#pragma once
// The canvas over a QPainter, with the device context's pixel rules:
// outlines inside their rectangles, wide pens centred on their lines.
#include <QFont>
#include <QPainter>

#include "ControlFont.h"
#include "framework/Canvas.h"

namespace fw {

QColor ToQColor(COLORREF c);
// A device context's pen in Qt's terms: wide pens have round ends and joins.
QPen ToQPen(const Pen& pen);

class QtCanvas final : public Canvas {
public:
    // font: the control font, which a null font spec selects.
    QtCanvas(QPainter& painter, const QFont& font);

    void SelectFont(const FontSpec* font) override;
    int ControlFontPixels() const override;
    void FillRect(const Rect& rect, COLORREF color) override;
    void Rectangle(const Rect& rect) override;
    void Ellipse(const Rect& box) override;
    void Arc(const Rect& box, Point start, Point end) override;
    void MoveTo(Point p) override;
    void LineTo(Point p) override;
    Size GetTextExtent(const std::string& text) override;
    void DrawText(Point origin, const std::string& text, COLORREF color, const Rect& clip) override;
    void DrawBitmap(Point dest, const Bitmap& bitmap) override;

private:
    void UsePen();
    void UsePenAndBrush();
    void UseFont(const QFont& font);
    QPointF PenShift() const;

    QPainter& m_painter;
    QFont m_controlFont;
    QFont m_font;
    LineMetrics m_line;
    qreal m_ratio;  // device pixels per logical pixel
    Point m_pos;
};

}  // namespace fw
