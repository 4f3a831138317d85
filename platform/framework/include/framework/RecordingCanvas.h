#pragma once
// A canvas that draws nothing and writes down every operation, with the
// pen and brush it used, as one readable line each. Text extents come from
// a table the test fills (unknown texts: 7 x 13 pixels a character), for
// the control font; a smaller size of it scales them down.
#include <map>
#include <string>
#include <vector>

#include "framework/Canvas.h"

namespace fw {

class RecordingCanvas final : public Canvas {
public:
    void SetTextExtent(const std::string& text, Size extent) { m_extents[text] = extent; }

    // The control font's size, 11 pixels unless a test says otherwise.
    void SetControlFontPixels(int pixels) { m_controlPixels = m_pixels = pixels; }

    void SelectFont(const FontSpec* font) override;
    int ControlFontPixels() const override { return m_controlPixels; }
    void FillRect(const Rect& rect, COLORREF color) override;
    void Rectangle(const Rect& rect) override;
    void Ellipse(const Rect& box) override;
    void Arc(const Rect& box, Point start, Point end) override;
    void MoveTo(Point p) override;
    void LineTo(Point p) override;
    Size GetTextExtent(const std::string& text) override;
    void DrawText(Point origin, const std::string& text, COLORREF color, const Rect& clip) override;
    void DrawBitmap(Point dest, const Bitmap& bitmap) override;
    void DrawFocusRect(const Rect& rect, std::span<const Rect> keepClear = {}) override;

    // For example "fill 0,0-112,39 #c0c0c0", "line 0,39-0,0 pen #808080/4",
    // "ellipse 96,21-107,32 pen #000000/1 brush #0000ff", "text 'NC' at 94,5 #000000 clip 0,0-112,39",
    // "focus 2,2-110,37", "focus 2,2-110,37 clear 2,13-36,26".
    const std::vector<std::string>& Ops() const { return m_ops; }
    void Clear() { m_ops.clear(); }

    static std::string ColorText(COLORREF c);

private:
    std::map<std::string, Size> m_extents;
    std::vector<std::string> m_ops;
    Point m_pos;
    int m_controlPixels = 11;
    int m_pixels = 11;  // of the font selected
};

}  // namespace fw
