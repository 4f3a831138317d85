/*
 * Derives the shadow arc and the lamp from one centred square, which therefore has to be set
 * first.
 */
#include "ui/LedGeometry.h"

#include <cmath>

namespace {
// Just under a quarter turn, so the arc ends fall on the circle's pixels.
constexpr double kArcAngle = 0.7853975;
}  // namespace

LedGeometry ComputeLedGeometry(const fw::Rect& item)
{
    const int W = item.Width();
    const int H = item.Height();
    LedGeometry geo;
    if (H < W) {
        const int left = item.left + (W - H) / 2;
        geo.square = {left, item.top, left + H, item.top + H};
    } else {
        const int top = item.top + (H - W) / 2;
        geo.square = {item.left, top, item.left + W, top + W};
    }
    const int side = geo.square.Width();
    const int r = side / 2;
    const double c = std::cos(kArcAngle);
    const double s = std::sin(kArcAngle);
    const int x1 = geo.square.left;
    const int y1 = geo.square.top;
    // For a 40 by 20 item at 0, 0 the square is 10, 0, 30, 20 and r is 10, so after truncation the
    // arc runs from 12, 17 to 27, 2 and the lamp is 14, 4, 26, 16.
    geo.arcStart = {int(x1 + (1 - c) * r), int(y1 + (1 + s) * r)};
    geo.arcEnd = {int(x1 + (1 + c) * r), int(y1 + (1 - s) * r)};
    const int d = int(0.2 * side);
    geo.lamp = geo.square.Deflated(d);
    return geo;
}
