#pragma once

// Which pixels of a rectangle take the pen and which the brush.

#include <algorithm>
#include <cstdint>

// The pixel rule of a filled rectangle with a one-pixel outline, kept in one place for
// every painter. The area is columns [left, right) by rows [top, bottom), non-empty.
// Row y is pen on [left, brushBegin), brush on [brushBegin, brushEnd), pen on
// [brushEnd, right): the top and bottom rows are pen throughout, and an area one or
// two pixels wide has no brush at all.
struct RowRule {
    std::int32_t brushBegin;
    std::int32_t brushEnd;

    template <class Color> constexpr Color at(std::int32_t x, Color pen, Color brush) const
    {
        return x < brushBegin || x >= brushEnd ? pen : brush;
    }
};

constexpr RowRule rowRule(std::int32_t left, std::int32_t top, std::int32_t right,
                          std::int32_t bottom, std::int32_t y)
{
    if (y == top || y == bottom - 1)
        return {right, right};
    return {left + 1, std::max(left + 1, right - 1)};
}
