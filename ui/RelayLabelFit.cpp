/*
 * Finds a label size, or shortened labels, with which a relay diagram has no collisions. The test
 * is DiagramIsWhole, which recomputes the geometry for the given extents, because a label's width
 * also moves the contacts. FitRelayLabels and PanelLabelPixels vary the size, for one button or
 * for a whole panel, while ShortenToFit cuts the text at a fixed size. Measuring is left to
 * callbacks; SelectLabelFont supplies one from a canvas.
 */
#include "ui/RelayLabelFit.h"

#include <algorithm>

namespace {

fw::Rect TextRect(fw::Point origin, fw::Size extent)
{
    if (extent.cx <= 0)
        return {};
    return {origin.x, origin.y, origin.x + extent.cx, origin.y + extent.cy};
}

bool Inside(const fw::Rect& inner, const fw::Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

RelayLabelRects LabelRects(const RelayButtonGeometry& geo, const RelayLabelExtents& labels)
{
    return {TextRect(geo.comLabel, labels.com), TextRect(geo.ncLabel, labels.nc), TextRect(geo.noLabel, labels.no)};
}

bool RectsMeet(const fw::Rect& a, const fw::Rect& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    // The inclusive comparisons make a shared border count: a box ending at x 10 meets one
    // starting at 10, but not one starting at 11.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool DiagramIsWhole(int width, int height, const RelayLabelExtents& labels)
{
    // Contacts and labels lie where they do in either state; only the arm moves.
    const RelayButtonGeometry geo = ComputeRelayGeometry(width, height, labels, 0);
    const RelayLabelRects texts = LabelRects(geo, labels);
    const fw::Rect client{0, 0, width, height};
    const fw::Rect contacts[] = {geo.rcCom, geo.rcNc, geo.rcNo};
    const fw::Rect labelRects[] = {texts.com, texts.nc, texts.no};
    for (const auto& t : labelRects) {
        if (!t.IsEmpty() && !Inside(t, client))
            return false;
        for (const auto& c : contacts)
            if (RectsMeet(t, c))
                return false;
    }
    return !RectsMeet(geo.rcCom, geo.rcNc) && !RectsMeet(geo.rcCom, geo.rcNo) && !RectsMeet(geo.rcNc, geo.rcNo);
}

RelayLabelFit FitRelayLabels(int width, int height, int controlPixels,
                             const std::function<RelayLabelExtents(int pixels)>& measure)
{
    RelayLabelFit fit;
    const auto whole = [&](int px) {
        // Each try overwrites fit and the search's return value is dropped, so the result is
        // whichever size LargestFittingPixels tried last.
        fit = {px, measure(px)};
        return DiagramIsWhole(width, height, fit.extents);
    };
    LargestFittingPixels(controlPixels, whole);
    return fit;
}

RelayLabelFit SelectLabelFont(fw::Canvas& canvas, int width, int height, const std::string& com, const std::string& nc,
                              const std::string& no)
{
    const int controlPixels = canvas.ControlFontPixels();
    const auto select = [&](int px) {
        const fw::FontSpec smaller{"", 0, px};
        canvas.SelectFont(px == controlPixels ? nullptr : &smaller);
    };
    const auto measure = [&](int px) {
        select(px);
        const auto extent = [&](const std::string& s) { return s.empty() ? fw::Size{} : canvas.GetTextExtent(s); };
        return RelayLabelExtents{extent(com), extent(nc), extent(no)};
    };
    const RelayLabelFit fit = FitRelayLabels(width, height, controlPixels, measure);
    select(fit.pixels);
    return fit;
}

int PanelLabelPixels(int width, int height, int controlPixels, int channels,
                     const std::function<RelayLabelExtents(int channel, int pixels)>& measure)
{
    // With controlPixels 12 the loop tries 12 down to 9 and otherwise returns 8 unmeasured, so a
    // diagram may still not be whole at that size. With 6 the loop never runs and 6 comes back.
    const int smallest = std::min(controlPixels, kSmallestPanelLabelPixels);
    for (int px = controlPixels; px > smallest; --px) {
        bool all = true;
        for (int ch = 0; ch < channels && all; ++ch)
            all = DiagramIsWhole(width, height, measure(ch, px));
        if (all)
            return px;
    }
    return smallest;
}

ShownLabels ShortenToFit(int width, int height, std::string com, std::string nc, std::string no,
                         const std::function<fw::Size(const std::string&)>& measure)
{
    static const std::string kEllipsis = "\u2026";
    ShownLabels shown{std::move(com), std::move(nc), std::move(no), {}, false};
    // What is left of each label before its "…".
    std::string* texts[] = {&shown.com, &shown.nc, &shown.no};
    std::size_t kept[] = {shown.com.size(), shown.nc.size(), shown.no.size()};
    const auto extent = [&](const std::string& s) { return s.empty() ? fw::Size{} : measure(s); };
    for (;;) {
        // Measured anew each round, so that the returned extents match the returned texts.
        shown.extents = {extent(shown.com), extent(shown.nc), extent(shown.no)};
        if (DiagramIsWhole(width, height, shown.extents))
            return shown;
        const fw::Size sizes[] = {shown.extents.com, shown.extents.nc, shown.extents.no};
        // Ties go to the earlier label, and one whose kept count is down to 1 is passed over. Each
        // round lowers one count, so the loop ends even when the diagram never becomes whole.
        int widest = -1;
        for (int i = 0; i < 3; ++i)
            if (kept[i] > 1 && (widest < 0 || sizes[i].cx > sizes[widest].cx))
                widest = i;
        if (widest < 0)
            return shown;
        // The count leaves out the ellipsis, so the next cut drops the old one: "ABCD" becomes
        // "ABC…", then "AB…".
        --kept[widest];
        *texts[widest] = texts[widest]->substr(0, kept[widest]) + kEllipsis;
        shown.shortened = true;
    }
}
