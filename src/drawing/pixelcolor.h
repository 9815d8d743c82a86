#pragma once

// The one place where a colour value becomes a pixel of the drawing layer's images.

#include "color.h"

#include <QRgb>

// TColor is 0x00BBGGRR, QRgb is 0xAARRGGBB.
constexpr QRgb toQRgb(TColor color)
{
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}
