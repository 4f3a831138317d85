#pragma once
// Dialog units to pixels with the fixed base units 6 x 13, so the pixel
// geometry of every template is the same on every desktop and font.
#include "framework/Rect.h"

namespace fw {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 13;

constexpr int DluToPixelX(int x)
{
    return x * kBaseUnitX / 4;
}
constexpr int DluToPixelY(int y)
{
    return y * kBaseUnitY / 8;
}

// Position and size convert separately, so equal sizes in the template
// stay equal in pixels wherever the control sits.
constexpr Rect DluToPixels(int x, int y, int cx, int cy)
{
    const int left = DluToPixelX(x);
    const int top = DluToPixelY(y);
    return {left, top, left + DluToPixelX(cx), top + DluToPixelY(cy)};
}

}  // namespace fw
