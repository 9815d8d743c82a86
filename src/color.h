#pragma once

#include <QRgb>
#include <cstdint>

// Colours are 0x00BBGGRR: red sits in the low byte.
using TColor = std::uint32_t;

namespace Colors {
inline constexpr TColor Black = 0x000000;
inline constexpr TColor Green = 0x008000;
inline constexpr TColor Red = 0x0000FF;
inline constexpr TColor Blue = 0xFF0000;
inline constexpr TColor White = 0xFFFFFF;
} // namespace Colors

// The one place where a colour becomes a pixel value (QRgb is 0xAARRGGBB).
constexpr QRgb toQRgb(TColor color)
{
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}
