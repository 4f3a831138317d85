/*
 * Records drawing calls as lines of text in m_ops instead of painting, so a drawing can be
 * compared as text. The shape and line methods write the current pen, and the brush where the
 * shape is filled, into their own line, so each can be read without earlier ones. MoveTo and
 * GetTextExtent add no line: the first sets where the next LineTo starts, the second answers from
 * the size SelectFont left behind.
 */
#include "framework/RecordingCanvas.h"

#include <cstdio>

#include "framework/Bitmap.h"

namespace fw {
namespace {

std::string PointText(Point p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}
std::string RectText(const Rect& r)
{
    return PointText({r.left, r.top}) + "-" + PointText({r.right, r.bottom});
}

}  // namespace

std::string RecordingCanvas::ColorText(COLORREF c)
{
    // Exactly fits '#', six hex digits and the terminator.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

namespace {
std::string PenText(const Pen& p)
{
    return "pen " + RecordingCanvas::ColorText(p.color) + "/" + std::to_string(p.width);
}
std::string BrushText(const Brush& b)
{
    return "brush " + RecordingCanvas::ColorText(b.color);
}
}  // namespace

void RecordingCanvas::SelectFont(const FontSpec* font)
{
    // The control font is the usual case; only another one is worth a line.
    m_pixels = m_controlPixels;
    if (!font)
        return;
    // Only a pixel size given without a family changes measuring; with a named family, extents
    // stay at the control font's scale.
    if (font->family.empty() && font->pixels > 0) {
        m_pixels = font->pixels;
        m_ops.push_back("font " + std::to_string(font->pixels) + "px");
        return;
    }
    m_ops.push_back("font " + font->family);
}

void RecordingCanvas::FillRect(const Rect& rect, COLORREF color)
{
    m_ops.push_back("fill " + RectText(rect) + " " + ColorText(color));
}

void RecordingCanvas::Rectangle(const Rect& rect)
{
    m_ops.push_back("rectangle " + RectText(rect) + " " + PenText(CurrentPen()) + " " + BrushText(CurrentBrush()));
}

void RecordingCanvas::Ellipse(const Rect& box)
{
    m_ops.push_back("ellipse " + RectText(box) + " " + PenText(CurrentPen()) + " " + BrushText(CurrentBrush()));
}

void RecordingCanvas::Arc(const Rect& box, Point start, Point end)
{
    m_ops.push_back("arc " + RectText(box) + " from " + PointText(start) + " to " + PointText(end) + " " +
                    PenText(CurrentPen()));
}

void RecordingCanvas::MoveTo(Point p)
{
    m_pos = p;
}

void RecordingCanvas::LineTo(Point p)
{
    m_ops.push_back("line " + PointText(m_pos) + "-" + PointText(p) + " " + PenText(CurrentPen()));
    // The end becomes the next start, so successive calls draw a connected path.
    m_pos = p;
}

Size RecordingCanvas::GetTextExtent(const std::string& text)
{
    // Without an entry in m_extents, a text counts 7 units per byte and 13 in height, so results
    // do not depend on installed fonts.
    Size s{int(text.size()) * 7, 13};
    if (auto it = m_extents.find(text); it != m_extents.end())
        s = it->second;
    // Multiplying first keeps the integer division from dropping the scale. With control size 12
    // and selected size 18, "abc" goes from 21x13 to 31x19. m_controlPixels must not be zero.
    return {s.cx * m_pixels / m_controlPixels, s.cy * m_pixels / m_controlPixels};
}

void RecordingCanvas::DrawText(Point origin, const std::string& text, COLORREF color, const Rect& clip)
{
    m_ops.push_back("text '" + text + "' at " + PointText(origin) + " " + ColorText(color) + " clip " + RectText(clip));
}

void RecordingCanvas::DrawBitmap(Point dest, const Bitmap& bitmap)
{
    const Size s = bitmap.GetSize();
    m_ops.push_back("bitmap " + std::to_string(bitmap.Id()) + " at " + PointText(dest) + " size " +
                    std::to_string(s.cx) + "x" + std::to_string(s.cy));
}

void RecordingCanvas::DrawFocusRect(const Rect& rect, std::span<const Rect> keepClear)
{
    // The rectangles to keep clear follow on the same line, in the caller's order.
    std::string op = "focus " + RectText(rect);
    for (const Rect& clear : keepClear)
        op += " clear " + RectText(clear);
    m_ops.push_back(op);
}

}  // namespace fw
