#pragma once
// Drawings kept as images. A control's drawing is first written down as a
// list of operations (cheap: no pixels); the same list drawn over the same
// image always gives the same pixels, so an image already made that way is
// taken instead of drawing again. What is drawn never changes; only how
// often pixels are rasterised does.
#include <QFont>
#include <QImage>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/Bitmap.h"
#include "framework/Canvas.h"

namespace fw {

// One operation with everything it draws with.
struct DrawOp {
    enum class Kind : std::uint8_t { Fill, Rectangle, Ellipse, Arc, Line, Text, Bitmap, FocusMark };
    Kind kind = Kind::Fill;
    Rect rect;           // fill, rectangle, ellipse and arc box, text clip, focus mark
    Point a, b;          // line ends, arc rays, text and bitmap origin
    Pen pen;             // outlines and lines
    Brush brush;         // rectangle and ellipse fill
    COLORREF color = 0;  // fill and text colour
    int font = -1;       // text: index into the list's fonts, -1 the control font
    int item = -1;       // bitmap: index into the list's bitmaps; focus mark: first rectangle kept clear
    int items = 0;       // focus mark: how many rectangles are kept clear
    std::string text;
    friend bool operator==(const DrawOp& x, const DrawOp& y) = default;
};

struct DrawList {
    DrawList() { ops.reserve(32); }
    std::vector<DrawOp> ops;
    std::vector<FontSpec> fonts;  // those the texts name
    std::vector<Bitmap> bitmaps;  // those drawn
    std::vector<Rect> clear;      // the rectangles focus marks keep clear
    bool operator==(const DrawList& other) const;
    // True when the first operation covers the whole area opaquely, so the
    // result does not depend on the image drawn over.
    bool CoversFrom(const Rect& area) const;
};

// Text extents of one control, each text measured once per font (a field
// that shows ever new texts starts afresh now and then).
class TextMeasures {
public:
    // fontKey: the font's QFont::key(), which the caller keeps.
    Size Measure(const QString& fontKey, const QFont& font, const std::string& text);

private:
    std::map<std::pair<QString, std::string>, Size> m_sizes;  // by font key and text
};

// The canvas that writes down. Text extents come from the real font.
class OpRecorder final : public Canvas {
public:
    OpRecorder(DrawList& list, const QFont& controlFont, TextMeasures& measures);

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
    void DrawFocusRect(const Rect& rect, std::span<const Rect> keepClear) override;

private:
    DrawOp& Add(DrawOp::Kind kind);

    DrawList& m_list;
    const QFont& m_controlFont;
    TextMeasures& m_measures;
    QFont m_font;
    QString m_fontKey;  // made when a text is first measured
    int m_fontIndex = -1;
    Point m_pos;
};

// Draws a written-down list on a real canvas.
void Replay(const DrawList& list, Canvas& canvas);

// The images one control has shown, by how they were made: (image drawn
// over, list) -> image. A few of each are kept, the least used go first.
class DrawingCache {
public:
    // The image (and its number) a list drawn over image `before` gives,
    // when it is kept.
    std::optional<std::pair<std::uint64_t, QImage>> Find(std::uint64_t before, const DrawList& list);
    // Keeps what drawing the list over `before` (0: over anything) gave;
    // returns the image's number, that of a kept image of the same pixels
    // when there is one.
    std::uint64_t Keep(std::uint64_t before, DrawList list, const QImage& image);
    // A number for an image that is not kept.
    std::uint64_t NewNumber() { return m_next++; }
    void Clear();

private:
    struct Made {
        std::uint64_t before;  // 0: any image (the list covers everything)
        DrawList list;
        std::uint64_t after;
    };
    std::vector<Made> m_made;                                // most recent last
    std::vector<std::pair<std::uint64_t, QImage>> m_images;  // most recent last
    std::uint64_t m_next = 1;
};

}  // namespace fw
