#pragma once

// The window's stored layout: where each control stands, in logical pixels of the client
// area, and the window's outer size. Read by the window, and by the tests and benchmarks that
// click it or draw what it shows.

#include <QRect>
#include <QSize>

namespace Layout {
inline constexpr QRect ImagePaint(32, 32, 410, 394);
inline constexpr QRect Label1(464, 88, 113, 16);
inline constexpr QRect Label_Numbers(579, 88, 21, 16);
inline constexpr QRect Label_area(467, 160, 119, 16);
inline constexpr QRect Label2(464, 144, 122, 16);
inline constexpr QRect Button_createRecht(464, 32, 137, 25);
inline constexpr QRect Button_delete(464, 208, 137, 25);
inline constexpr QRect Button_Overlap(464, 112, 137, 25);
inline constexpr QRect ScrollBar_Numbers(464, 64, 137, 16);
inline constexpr QSize Window(626, 513);
// What a button's bevel and the air around its caption take of its width.
inline constexpr int ButtonBevelAndAir = 16;
} // namespace Layout
