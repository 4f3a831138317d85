#pragma once
// A picture: one of the program's bitmaps, unscaled at the top-left corner
// of its control and clipped by it.
#include <cstdint>

#include "framework/Static.h"

class CBitmapStatic final : public fw::CStatic {
public:
    explicit CBitmapStatic(std::uint16_t bitmapId) : m_nBitmapId(bitmapId) {}

    void OnPaint(fw::Canvas& canvas) override;

    std::uint16_t m_nBitmapId;
};
