/*
 * Writes drawing calls down as a comparable list, replays such a list on a real canvas, and
 * remembers which image a list produced. OpRecorder fills a DrawList; DrawingCache::Find looks for
 * an image already made from it, and after a miss the result of Replay can be handed to Keep.
 * Images are known by number, and the number one drawing returns serves as the `before` of the
 * next, which is how partial drawings are told apart. The number 0 stands for any image beneath,
 * for lists whose outcome does not depend on it.
 */
#include "DrawingCache.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

#include "ControlFont.h"

namespace fw {
namespace {

// More lists than images are kept because several lists can lead to the same image.
constexpr std::size_t kKeptImages = 6;
constexpr std::size_t kKeptLists = 12;
constexpr std::size_t kKeptMeasures = 256;

bool SameFont(const FontSpec& x, const FontSpec& y)
{
    return x.family == y.family && x.points == y.points && x.pixels == y.pixels;
}

bool Covers(const Rect& r, const Rect& area)
{
    return r.left <= area.left && r.top <= area.top && r.right >= area.right && r.bottom >= area.bottom;
}

}  // namespace

// Operations refer to fonts, bitmaps and clear rectangles by index, so equal operations mean the
// same drawing only if those side lists are equal too.
bool DrawList::operator==(const DrawList& other) const
{
    // A bitmap is one of the program's compiled-in resources: its number
    // and size name its pixels.
    const auto sameBitmap = [](const Bitmap& x, const Bitmap& y) {
        return x.Id() == y.Id() && x.GetSize() == y.GetSize();
    };
    return ops == other.ops && clear == other.clear &&
           std::equal(fonts.begin(), fonts.end(), other.fonts.begin(), other.fonts.end(), SameFont) &&
           std::equal(bitmaps.begin(), bitmaps.end(), other.bitmaps.begin(), other.bitmaps.end(), sameBitmap);
}

// Only the first operation is tested. For an area of 100 x 20, one fill of the whole area gives
// true, but two fills of 50 x 20 side by side give false. An empty list leaves the old image
// standing and so gives false.
bool DrawList::CoversFrom(const Rect& area) const
{
    if (ops.empty())
        return false;
    const DrawOp& first = ops.front();
    return (first.kind == DrawOp::Kind::Fill || first.kind == DrawOp::Kind::Rectangle) && Covers(first.rect, area);
}

Size TextMeasures::Measure(const QString& fontKey, const QFont& font, const std::string& text)
{
    auto key = std::make_pair(fontKey, text);
    if (auto it = m_sizes.find(key); it != m_sizes.end())
        return it->second;
    const Size s{QFontMetrics(font).horizontalAdvance(QString::fromLocal8Bit(text.c_str())),
                 LineMetricsOf(font).height};
    // Emptied as a whole before the insertion: with 256 entries held, the next new text leaves
    // just its own entry.
    if (m_sizes.size() >= kKeptMeasures)
        m_sizes.clear();
    m_sizes.emplace(std::move(key), s);
    return s;
}

// The list, the control font and the measures are held by reference and must outlive the recorder.
OpRecorder::OpRecorder(DrawList& list, const QFont& controlFont, TextMeasures& measures)
    : m_list(list), m_controlFont(controlFont), m_measures(measures), m_font(controlFont)
{
}

// Each operation carries the pen and brush current at that moment, so selecting them needs no
// operation of its own. The reference points into a vector and is valid only until the next Add.
DrawOp& OpRecorder::Add(DrawOp::Kind kind)
{
    DrawOp& op = m_list.ops.emplace_back();
    op.kind = kind;
    op.pen = CurrentPen();
    op.brush = CurrentBrush();
    return op;
}

// Clears the font key so that the next GetTextExtent makes it for the new font; a stale key would
// return extents measured with the old one.
void OpRecorder::SelectFont(const FontSpec* font)
{
    m_fontKey.clear();
    if (!font) {
        m_font = m_controlFont;
        m_fontIndex = -1;
        return;
    }
    // A spec without a family changes only the size of the control font, and a pixel size takes
    // precedence over points.
    if (font->family.empty()) {
        m_font = m_controlFont;
        if (font->pixels > 0)
            m_font.setPixelSize(font->pixels);
        else
            m_font.setPointSize(font->points);
    } else {
        m_font = FontFor(font);
    }
    const auto& fonts = m_list.fonts;
    const auto it = std::find_if(fonts.begin(), fonts.end(), [&](const FontSpec& f) { return SameFont(f, *font); });
    // For a font not yet listed this is the list's size, the very index push_back then gives it:
    // with two fonts held, the new one is number 2. It is computed first because push_back may
    // invalidate the iterator.
    m_fontIndex = int(it - fonts.begin());
    if (it == fonts.end())
        m_list.fonts.push_back(*font);
}

// QFont::pixelSize() is -1 for a font set in points; QFontInfo then gives the size actually used.
int OpRecorder::ControlFontPixels() const
{
    return m_controlFont.pixelSize() > 0 ? m_controlFont.pixelSize() : QFontInfo(m_controlFont).pixelSize();
}

void OpRecorder::FillRect(const Rect& rect, COLORREF color)
{
    // Empty shapes are left out here and below, so they neither make two lists differ nor take the
    // first place that CoversFrom tests.
    if (rect.IsEmpty())
        return;
    DrawOp& op = Add(DrawOp::Kind::Fill);
    op.rect = rect;
    op.color = color;
}

void OpRecorder::Rectangle(const Rect& rect)
{
    if (!rect.IsEmpty())
        Add(DrawOp::Kind::Rectangle).rect = rect;
}

void OpRecorder::Ellipse(const Rect& box)
{
    if (!box.IsEmpty())
        Add(DrawOp::Kind::Ellipse).rect = box;
}

void OpRecorder::Arc(const Rect& box, Point start, Point end)
{
    if (box.IsEmpty())
        return;
    DrawOp& op = Add(DrawOp::Kind::Arc);
    op.rect = box;
    op.a = start;
    op.b = end;
}

// Moving records nothing, since each line stores both ends. MoveTo (0, 0), LineTo (10, 0), LineTo
// (10, 5) gives two operations, the second from (10, 0) to (10, 5).
void OpRecorder::MoveTo(Point p)
{
    m_pos = p;
}

void OpRecorder::LineTo(Point p)
{
    DrawOp& op = Add(DrawOp::Kind::Line);
    op.a = m_pos;
    op.b = p;
    m_pos = p;
}

Size OpRecorder::GetTextExtent(const std::string& text)
{
    if (m_fontKey.isEmpty())
        m_fontKey = m_font.key();
    return m_measures.Measure(m_fontKey, m_font, text);
}

void OpRecorder::DrawText(Point origin, const std::string& text, COLORREF color, const Rect& clip)
{
    if (text.empty() || clip.IsEmpty())
        return;
    DrawOp& op = Add(DrawOp::Kind::Text);
    op.a = origin;
    op.text = text;
    op.color = color;
    op.rect = clip;
    op.font = m_fontIndex;
}

void OpRecorder::DrawBitmap(Point dest, const Bitmap& bitmap)
{
    DrawOp& op = Add(DrawOp::Kind::Bitmap);
    op.a = dest;
    op.item = int(m_list.bitmaps.size());
    m_list.bitmaps.push_back(bitmap);
}

void OpRecorder::DrawFocusRect(const Rect& rect, std::span<const Rect> keepClear)
{
    if (rect.IsEmpty())
        return;
    DrawOp& op = Add(DrawOp::Kind::FocusMark);
    op.rect = rect;
    // The start index must be read before the insertion. With three rectangles held and two added,
    // item is 3 and items is 2, and Replay takes entries 3 and 4.
    op.item = int(m_list.clear.size());
    op.items = int(keepClear.size());
    m_list.clear.insert(m_list.clear.end(), keepClear.begin(), keepClear.end());
}

void Replay(const DrawList& list, Canvas& canvas)
{
    // Differs from -1, the control font, so the first text always selects its font, whatever the
    // canvas had before.
    int font = -2;  // none selected yet
    for (const DrawOp& op : list.ops) {
        canvas.SelectPen(op.pen);
        canvas.SelectBrush(op.brush);
        switch (op.kind) {
        case DrawOp::Kind::Fill:
            canvas.FillRect(op.rect, op.color);
            break;
        case DrawOp::Kind::Rectangle:
            canvas.Rectangle(op.rect);
            break;
        case DrawOp::Kind::Ellipse:
            canvas.Ellipse(op.rect);
            break;
        case DrawOp::Kind::Arc:
            canvas.Arc(op.rect, op.a, op.b);
            break;
        case DrawOp::Kind::Line:
            canvas.MoveTo(op.a);
            canvas.LineTo(op.b);
            break;
        case DrawOp::Kind::Text:
            if (op.font != font) {
                canvas.SelectFont(op.font < 0 ? nullptr : &list.fonts[std::size_t(op.font)]);
                font = op.font;
            }
            canvas.DrawText(op.a, op.text, op.color, op.rect);
            break;
        case DrawOp::Kind::Bitmap:
            canvas.DrawBitmap(op.a, list.bitmaps[std::size_t(op.item)]);
            break;
        case DrawOp::Kind::FocusMark:
            canvas.DrawFocusRect(op.rect, std::span(list.clear).subspan(std::size_t(op.item), std::size_t(op.items)));
            break;
        }
    }
}

// Searches from the newest entry back. An entry made over 0 fits any `before`; otherwise the
// numbers must agree.
std::optional<std::pair<std::uint64_t, QImage>> DrawingCache::Find(std::uint64_t before, const DrawList& list)
{
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
        if ((it->before != 0 && it->before != before) || !(it->list == list))
            continue;
        const std::uint64_t after = it->after;
        const auto image =
            std::find_if(m_images.begin(), m_images.end(), [&](const auto& i) { return i.first == after; });
        // The image may have been dropped while its list is still held. Once drawn again, Keep
        // adds a newer entry, which this search meets before the old one.
        if (image == m_images.end())
            return std::nullopt;
        // Most recently used last, so the oldest go first.
        std::rotate(it.base() - 1, it.base(), m_made.end());
        std::rotate(image, image + 1, m_images.end());
        return m_images.back();
    }
    return std::nullopt;
}

std::uint64_t DrawingCache::Keep(std::uint64_t before, DrawList list, const QImage& image)
{
    // A partial drawing often gives back an image shown before (a relay
    // switched back): that one's number, so the next drawing finds it.
    std::uint64_t after = 0;
    for (const auto& [id, kept] : m_images)
        if (kept == image)
            after = id;
    // 0 can mean "none found" because m_next starts at 1. Trimming comes after the addition, so
    // the new image is never the one dropped.
    if (after == 0) {
        after = m_next++;
        m_images.emplace_back(after, image);
        if (m_images.size() > kKeptImages)
            m_images.erase(m_images.begin());
    }
    m_made.push_back({before, std::move(list), after});
    if (m_made.size() > kKeptLists)
        m_made.erase(m_made.begin());
    return after;
}

// m_next runs on, so a number given out earlier never comes to mean another image. Lists name the
// control font only as -1, so a change of that font does not make them differ, and images made
// with the old one go only by being cleared or pushed out.
void DrawingCache::Clear()
{
    m_made.clear();
    m_images.clear();
}

}  // namespace fw
