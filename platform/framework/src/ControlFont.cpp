#include "ControlFont.h"

namespace fw {

QFont ControlFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont FontFor(const FontSpec* font)
{
    if (!font)
        return ControlFont();
    QFont f(QString::fromStdString(font->family));
    f.setPointSize(font->points > 0 ? font->points : 8);
    return f;
}

}  // namespace fw
