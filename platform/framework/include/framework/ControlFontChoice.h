#pragma once
// Which font the controls draw with. The templates are laid out in dialog
// units for a font whose base units are 6 x 13 pixels, so the control font
// is chosen by measuring: the family and pixel size whose average letter
// width and height give those base units. Qt-free.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fw {

struct BaseUnits {
    int x = 0;
    int y = 0;
    friend bool operator==(const BaseUnits&, const BaseUnits&) = default;
};

// The platform's rule: the width of the 52 letters A-Z a-z averaged and
// rounded to a whole pixel, and the font's height.
constexpr BaseUnits BaseUnitsOf(int lettersWidth, int height)
{
    return {(lettersWidth / 26 + 1) / 2, height};
}

// One size of one family as measured.
struct FontSizeMeasure {
    int pixels = 0;        // em size
    int lettersWidth = 0;  // the 52 letters in one line
    int height = 0;        // one line: ascent and descent, each rounded up
};

// The size whose base units come closest to 6 x 13; among equals, the one
// whose average letter width is nearest 6 pixels (so dialog-unit layouts
// fit their texts best), then the smaller. None for an empty list.
std::optional<FontSizeMeasure> ClosestToBaseUnits(std::span<const FontSizeMeasure> sizes);
// The same choice among the sizes smallest-largest, measuring them one by
// one from `first` outwards and only while a size can still be the closest
// (a font's letter width and height never shrink as its size grows).
std::optional<FontSizeMeasure> ClosestToBaseUnitsMeasuring(int smallest, int largest, int first,
                                                           const std::function<FontSizeMeasure(int)>& measure);

// A choice measured once is remembered in a small file, under a key that
// names everything the measurement depends on (the font file and its
// modification time among them): one line with the key, one with the size.
std::string RememberedChoiceText(const std::string& key, int pixels);
// The size remembered in `text` for `key`; none when the text is of another
// key, damaged, or names a size outside smallest-largest.
std::optional<int> RememberedPixels(const std::string& text, const std::string& key, int smallest, int largest);

struct ControlFontInfo {
    std::string family;  // as the font system resolved it
    int pixels = 0;
    BaseUnits units;
};

// The first family of the list the font system has, at its best size; the
// default sans-serif font when it has none of them. With a memo file, a
// size remembered there for the same font file is taken unmeasured, and a
// size measured is remembered.
ControlFontInfo ChooseControlFont(const std::vector<std::string>& families, const std::string& memoFile = {});
// The program's control font (chosen once per application).
ControlFontInfo CurrentControlFont();

}  // namespace fw
