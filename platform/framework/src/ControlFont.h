#pragma once
// The font every control draws with: a sans font at 8 points. Geometry
// comes from dialog units, never from this font.
#include <QFont>

#include "framework/Canvas.h"

namespace fw {

QFont ControlFont();
// The control font when font is null.
QFont FontFor(const FontSpec* font);

}  // namespace fw
