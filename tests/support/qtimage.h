#pragma once

// The drawing layer's pictures as Qt's, for the tests that compare them with the screen.

#include "image.h"

#include <QImage>

// A copy of image's pixels as QImage::Format_RGB32, which holds them as Image does.
inline QImage toQImage(const Image& image)
{
    if (image.isNull())
        return {};
    return QImage(reinterpret_cast<const uchar*>(image.bits()), image.width(), image.height(),
                  image.width() * qsizetype{sizeof(Pixel)}, QImage::Format_RGB32)
        .copy();
}
