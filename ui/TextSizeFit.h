#pragma once
// Texts too wide for their room are drawn in a smaller size of the control
// font rather than cut off: the relay labels and the address field share
// one rule for which size.
#include <functional>
#include <string>

#include "framework/Canvas.h"
#include "framework/Rect.h"

// The smallest em size a shrunk text is drawn at, in pixels: below it the
// control font no longer reads.
inline constexpr int kSmallestTextPixels = 6;

// controlPixels when fits(controlPixels); otherwise the largest smaller
// size down to kSmallestTextPixels that fits, or that smallest size when
// none does. fits is called last with the size returned, so a caller may
// keep what it measured there.
int LargestFittingPixels(int controlPixels, const std::function<bool(int pixels)>& fits);

// True when one line of text of this extent, centred in the face, lies
// wholly across it (nothing of it is cut at either side).
bool LineFitsAcross(const fw::Rect& face, fw::Size text);

struct LineFit {
    int pixels = 0;      // em size of the font selected
    fw::Size extent;     // of the text in that font
    bool whole = false;  // false: the text is cut even at the smallest size
};

// Selects the control font, or the largest smaller size of it in which the
// text lies across the face (the smallest when none does), and tells which.
LineFit SelectLineFont(fw::Canvas& canvas, const fw::Rect& face, const std::string& text);
