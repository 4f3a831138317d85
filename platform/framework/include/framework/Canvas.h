#pragma once
// A drawing surface with the operations the drawn controls need, in the
// manner of a device context: a current pen and brush, integer pixel
// coordinates, rectangles with exclusive right and bottom edges.
#include <span>
#include <string>
#include <utility>

#include "framework/Color.h"
#include "framework/Rect.h"

namespace fw {

class Bitmap;

struct Pen {
    COLORREF color = RGB(0, 0, 0);
    int width = 1;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    COLORREF color = RGB(255, 255, 255);
    friend bool operator==(const Brush&, const Brush&) = default;
};

// A font by family and size; controls pass none for the control font. No
// family is the control font's; pixels, when set, overrides points.
struct FontSpec {
    std::string family;
    int points = 8;
    int pixels = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // The pen and brush the surface starts with.
    static constexpr Pen kDefaultPen{RGB(0, 0, 0), 1};
    static constexpr Brush kDefaultBrush{RGB(255, 255, 255)};

    // Each returns the one it replaces, so a drawing can restore it.
    Pen SelectPen(const Pen& pen) { return std::exchange(m_pen, pen); }
    Brush SelectBrush(const Brush& brush) { return std::exchange(m_brush, brush); }
    const Pen& CurrentPen() const { return m_pen; }
    const Brush& CurrentBrush() const { return m_brush; }
    // Null selects the control font.
    virtual void SelectFont(const FontSpec* font) = 0;
    // The em size of the control font in pixels.
    virtual int ControlFontPixels() const = 0;

    // Fills without an outline, ignoring the current pen and brush.
    virtual void FillRect(const Rect& rect, COLORREF color) = 0;
    // Outlined with the pen and filled with the brush, inside the rectangle.
    virtual void Rectangle(const Rect& rect) = 0;
    virtual void Ellipse(const Rect& box) = 0;
    // The part of the ellipse in box from the ray through start to the ray
    // through end, counter-clockwise as seen on the screen, with the pen.
    virtual void Arc(const Rect& box, Point start, Point end) = 0;

    virtual void MoveTo(Point p) = 0;
    virtual void LineTo(Point p) = 0;
    void Polyline(std::span<const Point> points)
    {
        if (points.empty())
            return;
        MoveTo(points.front());
        for (auto p : points.subspan(1))
            LineTo(p);
    }

    // Width and height of one line of text in the current font.
    virtual Size GetTextExtent(const std::string& text) = 0;
    // Text with its top-left corner at origin, no background, clipped.
    virtual void DrawText(Point origin, const std::string& text, COLORREF color, const Rect& clip) = 0;

    // Unscaled copy with the bitmap's top-left corner at dest.
    virtual void DrawBitmap(Point dest, const Bitmap& bitmap) = 0;

    // The keyboard focus mark: a dotted black outline just inside the
    // rectangle, every other pixel set, starting at the top-left corner. It
    // gives way to whatever lies in keepClear (texts stay legible).
    virtual void DrawFocusRect(const Rect& rect, std::span<const Rect> keepClear = {})
    {
        if (rect.IsEmpty())
            return;
        const auto dot = [&](int x, int y) {
            if ((x + y) % 2 != 0)
                return;
            for (const Rect& clear : keepClear)
                if (clear.Contains({x, y}))
                    return;
            FillRect({x, y, x + 1, y + 1}, RGB(0, 0, 0));
        };
        for (int x = rect.left; x < rect.right; ++x) {
            dot(x, rect.top);
            dot(x, rect.bottom - 1);
        }
        for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
            dot(rect.left, y);
            dot(rect.right - 1, y);
        }
    }

private:
    Pen m_pen = kDefaultPen;
    Brush m_brush = kDefaultBrush;
};

// Restores the pen and brush a drawing found, whatever path it leaves by.
class CanvasStateSaver {
public:
    explicit CanvasStateSaver(Canvas& canvas)
        : m_canvas(canvas), m_pen(canvas.CurrentPen()), m_brush(canvas.CurrentBrush())
    {
    }
    ~CanvasStateSaver()
    {
        m_canvas.SelectPen(m_pen);
        m_canvas.SelectBrush(m_brush);
    }
    CanvasStateSaver(const CanvasStateSaver&) = delete;
    CanvasStateSaver& operator=(const CanvasStateSaver&) = delete;

private:
    Canvas& m_canvas;
    Pen m_pen;
    Brush m_brush;
};

}  // namespace fw
