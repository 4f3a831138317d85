#pragma once
// Colours as the platform colour value 0x00BBGGRR, and the program's table.
#include <cstdint>

namespace fw {

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c)
{
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GetGValue(COLORREF c)
{
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(COLORREF c)
{
    return std::uint8_t((c >> 16) & 0xFF);
}

// The three system colours the table borrows from the desktop theme.
struct SystemColors {
    COLORREF buttonShadow = RGB(128, 128, 128);
    COLORREF buttonHighlight = RGB(255, 255, 255);
    COLORREF buttonFace = RGB(192, 192, 192);
};

enum PanelColorIndex : int {
    kWhite = 0,
    kBlack = 1,
    kButtonShadow = 2,
    kButtonHighlight = 3,
    kDarkGrey = 4,
    kGrey = 5,
    kLightGrey = 6,
    kButtonFace = 7,
    kTeal = 8,
};

// The one colour table of the program; any other index gives white.
constexpr COLORREF PanelColor(int index, const SystemColors& sys)
{
    switch (index) {
    case kBlack:
        return RGB(0, 0, 0);
    case kButtonShadow:
        return sys.buttonShadow;
    case kButtonHighlight:
        return sys.buttonHighlight;
    case kDarkGrey:
        return RGB(64, 64, 64);
    case kGrey:
        return RGB(128, 128, 128);
    case kLightGrey:
        return RGB(192, 192, 192);
    case kButtonFace:
        return sys.buttonFace;
    case kTeal:
        return RGB(0, 128, 128);
    default:
        return RGB(255, 255, 255);
    }
}

}  // namespace fw
