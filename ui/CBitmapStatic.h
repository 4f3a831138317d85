#pragma once
// A picture: one of the program's bitmaps, unscaled at the top-left corner
// of its control and clipped by it. What the bitmap leaves uncovered shows
// the ground the picture sits on.
#include <cstdint>
#include <optional>

#include "framework/Bitmap.h"
#include "framework/Color.h"
#include "framework/Static.h"

class CBitmapStatic final : public fw::CStatic {
public:
    // ground: the colour around the bitmap; none for the dialog ground.
    explicit CBitmapStatic(std::uint16_t bitmapId, std::optional<fw::COLORREF> ground = std::nullopt)
        : m_nBitmapId(bitmapId), m_crGround(ground)
    {
    }

    void OnPaint(fw::Canvas& canvas) override;

    std::uint16_t m_nBitmapId;
    std::optional<fw::COLORREF> m_crGround;

private:
    fw::Bitmap m_bitmap;  // loaded at the first paint, kept for the next
};
