#pragma once
// The font every control draws with, chosen by measuring (see
// framework/ControlFontChoice.h). Geometry comes from dialog units, never
// from this font.
#include <QFont>

#include "framework/Canvas.h"

namespace fw {

// Chosen once per application and kept by it.
QFont ControlFont();
// The control font when font is null; a font asked for without a family
// is the control font's family at the size asked for.
QFont FontFor(const FontSpec* font);

// One line of text in a font, in whole pixels: the baseline lies ascent
// below the top, and height holds the highest and lowest glyphs.
struct LineMetrics {
    int ascent = 0;
    int height = 0;
};
LineMetrics LineMetricsOf(const QFont& font);

}  // namespace fw
