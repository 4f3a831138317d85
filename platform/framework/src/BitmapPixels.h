/*
 * Defines the pixel holder nested in Bitmap, a single QImage.
 */
#pragma once
#include <QImage>

#include "framework/Bitmap.h"

namespace fw {

struct Bitmap::Pixels {
    QImage image;
};

}  // namespace fw
