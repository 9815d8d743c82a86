#pragma once

// The program's colour values. Plain integers, so the model needs no graphics library.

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

// What each colour is for in the scene's picture.
namespace SceneColors {
inline constexpr TColor Background = Colors::Black;
inline constexpr TColor Frame = Colors::Green; // of the picture and of every box in it
inline constexpr TColor Rectangle = Colors::Red;
inline constexpr TColor Overlap = Colors::Blue;
} // namespace SceneColors
