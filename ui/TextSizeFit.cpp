#include "ui/TextSizeFit.h"

#include "ui/FacePainting.h"

int LargestFittingPixels(int controlPixels, const std::function<bool(int pixels)>& fits)
{
    if (fits(controlPixels))
        return controlPixels;
    for (int px = controlPixels - 1; px >= kSmallestTextPixels; --px)
        if (fits(px))
            return px;
    // Measured last at kSmallestTextPixels, or at controlPixels when that
    // is already no larger.
    return controlPixels > kSmallestTextPixels ? kSmallestTextPixels : controlPixels;
}

bool LineFitsAcross(const fw::Rect& face, fw::Size text)
{
    const int left = CentredTextOrigin(face, text).x;
    return left >= face.left && left + text.cx <= face.right;
}

LineFit SelectLineFont(fw::Canvas& canvas, const fw::Rect& face, const std::string& text)
{
    const int controlPixels = canvas.ControlFontPixels();
    LineFit fit;
    const auto fits = [&](int px) {
        const fw::FontSpec smaller{"", 0, px};
        canvas.SelectFont(px == controlPixels ? nullptr : &smaller);
        fit.extent = canvas.GetTextExtent(text);
        fit.whole = LineFitsAcross(face, fit.extent);
        return fit.whole;
    };
    fit.pixels = LargestFittingPixels(controlPixels, fits);
    return fit;
}
