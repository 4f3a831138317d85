/*
 * Computes window positions in plain rectangles, without touching a widget. PlaceBeside tries the
 * four sides of an owner at the wanted size, then falls back to the least size where it overlaps
 * the owner least. Both paths end in ClampToArea, which shifts a rectangle into the area but keeps
 * its size.
 */
#include "framework/Placement.h"

#include <algorithm>
#include <array>

namespace fw {

namespace {

long long OverlapArea(const Rect& a, const Rect& b)
{
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both spans must be positive: two negative ones would multiply to a false overlap.
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}

Rect At(int left, int top, Size size)
{
    return {left, top, left + size.cx, top + size.cy};
}

}  // namespace

Rect ClampToArea(const Rect& window, const Rect& area)
{
    const auto clamp = [](int start, int length, int low, int high) {
        // The low edge wins when the window is longer than the area. In 0..1000, start 900 with
        // length 300 gives 700; with length 1200 it gives 0.
        return std::max(low, std::min(start, high - length));
    };
    const int left = clamp(window.left, window.Width(), area.left, area.right);
    const int top = clamp(window.top, window.Height(), area.top, area.bottom);
    return {left, top, left + window.Width(), top + window.Height()};
}

Rect PlaceBeside(const Rect& owner, Size size, Size least, const Rect& area)
{
    constexpr int kGap = 8;
    const int width = std::min(size.cx, area.Width());
    const int height = std::min(size.cy, area.Height());
    // The room on each side, and the window there as large as it fits.
    const int roomRight = area.right - (owner.right + kGap);
    const int roomLeft = owner.left - kGap - area.left;
    const int roomBelow = area.bottom - (owner.bottom + kGap);
    const int roomAbove = owner.top - kGap - area.top;
    const std::array<Rect, 4> sides{
        At(owner.right + kGap, owner.top, {std::min(width, roomRight), height}),
        At(owner.left - kGap - std::min(width, roomLeft), owner.top, {std::min(width, roomLeft), height}),
        At(owner.left, owner.bottom + kGap, {width, std::min(height, roomBelow)}),
        At(owner.left, owner.top - kGap - std::min(height, roomAbove), {width, std::min(height, roomAbove)}),
    };
    // The order is the preference: right, left, below, above. A side without room has a small or
    // negative extent and fails this test.
    for (const Rect& side : sides)
        if (side.Width() >= least.cx && side.Height() >= least.cy)
            return ClampToArea(side, area);
    // No room anywhere: the least size where it hides the least.
    const std::array<Rect, 4> small{
        At(owner.right + kGap, owner.top, least),
        At(owner.left - kGap - least.cx, owner.top, least),
        At(owner.left, owner.bottom + kGap, least),
        At(owner.left, owner.top - kGap - least.cy, least),
    };
    Rect best{};
    long long bestCover = -1;
    for (const Rect& candidate : small) {
        const Rect placed = ClampToArea(candidate, area);
        const long long cover = OverlapArea(placed, owner);
        // The strict comparison keeps the earlier side on a tie; -1 marks that nothing has been
        // chosen yet.
        if (bestCover < 0 || cover < bestCover) {
            best = placed;
            bestCover = cover;
        }
    }
    return best;
}

}  // namespace fw
