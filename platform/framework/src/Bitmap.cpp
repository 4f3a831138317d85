/*
 * Reads a numbered PNG from the Qt resources into shared, constant 32-bit pixels; an id without a
 * readable image still gives a bitmap, of size zero.
 */
#include "framework/Bitmap.h"

#include "BitmapPixels.h"

namespace fw {

Bitmap Bitmap::Load(int id)
{
    Bitmap b;
    b.m_id = id;
    QImage image(QStringLiteral(":/bitmaps/%1.png").arg(id));
    if (!image.isNull())
        b.m_pixels = std::make_shared<const Pixels>(Pixels{image.convertToFormat(QImage::Format_RGB32)});
    return b;
}

Size Bitmap::GetSize() const
{
    if (!m_pixels)
        return {};
    return {m_pixels->image.width(), m_pixels->image.height()};
}

}  // namespace fw
