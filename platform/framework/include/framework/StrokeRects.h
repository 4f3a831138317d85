#pragma once
// The pixels a straight stroke along an axis covers, as rectangles to fill:
// filling is much cheaper than stroking and gives the same pixels. A pen of
// one pixel covers both end points; an even-width pen with round ends
// covers the band of its width around the line and, at each end, the
// pixels whose centres lie within half its width of the end point. Qt-free.
#include <vector>

#include "framework/Rect.h"

namespace fw {

// Empty when the line is not along an axis, has no length, or the width is
// odd and above one: those are stroked.
std::vector<Rect> AxisStrokeRects(Point a, Point b, int width);

}  // namespace fw
