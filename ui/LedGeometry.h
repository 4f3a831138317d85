#pragma once
// The round lamp in its item rectangle: the largest centred square, the
// shadow arc on its lower-right half, and the inset lamp.
#include "framework/Rect.h"

struct LedGeometry {
    fw::Rect square;     // the bezel's bounding square
    fw::Point arcStart;  // lower-left point of the shadow arc
    fw::Point arcEnd;    // upper-right point
    fw::Rect lamp;
};

LedGeometry ComputeLedGeometry(const fw::Rect& item);
