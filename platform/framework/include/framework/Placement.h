#pragma once
// Where windows go on the screen: pure functions of rectangles, so a window
// never opens off the screen's usable area and a window opened beside
// another hides as little of it as it can.
#include "framework/Rect.h"

namespace fw {

// `window` moved (never resized) into `area`; where it is larger than the
// area, its left or top edge sits on the area's, so the title and the menu
// bar stay in reach.
Rect ClampToArea(const Rect& window, const Rect& area);

// Where a window of `size` (at least `least`) goes beside `owner` within
// `area`: on its right, else its left, else below, else above, the first
// side with room for at least `least`, narrowed (or shortened) to that room;
// where no side has room, at the size `least`, on the side (moved into the
// area) where it covers the least of `owner`.
Rect PlaceBeside(const Rect& owner, Size size, Size least, const Rect& area);

}  // namespace fw
