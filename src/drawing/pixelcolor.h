#pragma once

// The one place where a colour value becomes a pixel of the drawing layer's images, and back.

#include "color.h"
#include "image.h"

// TColor is 0x00BBGGRR, a Pixel 0xFFRRGGBB.
constexpr Pixel toPixel(TColor color)
{
    return Pixel{0xFF000000} | (color & 0xFF) << 16 | (color & 0xFF00) | (color >> 16 & 0xFF);
}

// The colour value a pixel shows; alpha is not part of it.
constexpr TColor toTColor(Pixel pixel)
{
    return (pixel >> 16 & 0xFF) | (pixel & 0xFF00) | (pixel & 0xFF) << 16;
}
