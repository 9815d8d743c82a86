#pragma once

// The fuzzer's one entry point into the scene checks.

#include <cstddef>
#include <cstdint>

// Reads data as a sequence of scene operations, runs each on a Scene and on a plain model of
// one side by side, and aborts with a message at the first difference. Any input is valid;
// the work per input is bounded whatever it holds.
//
// Input: an operation byte (taken modulo 10) and its numbers, again and again; a missing byte
// reads as 0. A number starts with a kind byte (modulo 8):
//   0: one signed byte   1: two bytes, unsigned   2: four bytes, little-endian
//   3: INT32_MIN + byte  4: INT32_MAX - byte      5: 0   6: -1   7: 1 << (byte % 32)
// Operations:
//   0 CreateRechtecke(count, width, height)   5 ClearList(OverlapList)
//   1 CalcOverlaps                            6 ClearBitmap
//   2 CalcArea                                7 InitBitmap(width, height)
//   3 DrawAll                                 8 resize the drawing area(width, height)
//   4 ClearList(RechtList)                    9 append a rectangle(left, top, right, bottom)
// A positive count is cut to what is left of the budget of rectangles; picture sides above 64
// are taken modulo 65. An operation that would go past the budget of overlaps or of painting
// is skipped on both sides.
void checkSceneOperations(const std::uint8_t* data, std::size_t size);
