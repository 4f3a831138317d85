#include "ControlFont.h"

namespace fw {

QFont ControlFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont FontFor(const FontSpec* spec)
{
    if (!spec)
        return ControlFont();
    QFont f(QString::fromStdString(spec->family));
    f.setPointSize(spec->points > 0 ? spec->points : 8);
    return f;
}

} // namespace fw
