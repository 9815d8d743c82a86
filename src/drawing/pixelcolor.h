#pragma once

// The one place where a colour value becomes a pixel of the drawing layer's images, and back.

#include "color.h"

#include <QRgb>

// TColor is 0x00BBGGRR, QRgb is 0xAARRGGBB.
constexpr QRgb toQRgb(TColor color)
{
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

// The colour value a pixel shows; alpha is not part of it.
constexpr TColor toTColor(QRgb pixel)
{
    return static_cast<TColor>(qRed(pixel)) | static_cast<TColor>(qGreen(pixel)) << 8 |
           static_cast<TColor>(qBlue(pixel)) << 16;
}
