#include "framework/StrokeRects.h"

#include <algorithm>
#include <utility>

namespace fw {
namespace {

// Rows beyond the band's centre line on one side that a round end of
// radius r covers in the k-th column past the end point: the largest j with
// (k + 1/2)^2 + (j + 1/2)^2 < r^2, plus one; in quarter pixels to stay whole.
int CapHalfHeight(int k, int r)
{
    int rows = 0;
    while ((2 * k + 1) * (2 * k + 1) + (2 * rows + 1) * (2 * rows + 1) < 4 * r * r)
        ++rows;
    return rows;
}

}  // namespace

std::vector<Rect> AxisStrokeRects(Point a, Point b, int width)
{
    const bool horizontal = a.y == b.y;
    const bool vertical = a.x == b.x;
    if (horizontal == vertical)  // slanted, or no length
        return {};
    if (width != 1 && (width < 2 || width % 2 != 0))
        return {};
    // Along the line from lo to hi, across at c; rectangles built as
    // (along, across) and turned for a vertical line.
    const int lo = horizontal ? std::min(a.x, b.x) : std::min(a.y, b.y);
    const int hi = horizontal ? std::max(a.x, b.x) : std::max(a.y, b.y);
    const int c = horizontal ? a.y : a.x;
    std::vector<Rect> out;
    const auto add = [&](int along0, int along1, int across0, int across1) {
        out.push_back(horizontal ? Rect{along0, across0, along1, across1} : Rect{across0, along0, across1, along1});
    };
    if (width == 1) {
        add(lo, hi + 1, c, c + 1);
        return out;
    }
    const int r = width / 2;
    add(lo, hi, c - r, c + r);
    for (int k = 0;; ++k) {
        const int j = CapHalfHeight(k, r);
        if (j == 0)
            break;
        add(hi + k, hi + k + 1, c - j, c + j);
        add(lo - 1 - k, lo - k, c - j, c + j);
    }
    return out;
}

}  // namespace fw
