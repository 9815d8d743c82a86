#pragma once

// The drawing layer's pixels, in the standard library alone.

#include <cstddef>
#include <cstdint>
#include <vector>

// A pixel as 0xFFRRGGBB: opaque, red in bits 16 to 23, blue in the lowest byte.
using Pixel = std::uint32_t;

// A width x height picture, rows top down, each row's pixels left to right, one row right
// after the other. Null (0 x 0, no pixels) unless both sides are above 0.
class Image {
public:
    Image() = default;
    // Every pixel fill. Throws std::bad_alloc when the memory for it is short.
    Image(int width, int height, Pixel fill);

    int width() const { return w; }
    int height() const { return h; }
    bool isNull() const { return pixels.empty(); }

    // Row y, 0 <= y < height().
    Pixel* row(int y) { return pixels.data() + offset(y); }
    const Pixel* row(int y) const { return pixels.data() + offset(y); }
    // The first pixel: rows follow one another with no gap, width() pixels each.
    const Pixel* bits() const { return pixels.data(); }
    Pixel pixel(int x, int y) const { return row(y)[x]; }

    bool operator==(const Image&) const = default;

private:
    std::size_t offset(int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    }

    int w = 0;
    int h = 0;
    std::vector<Pixel> pixels;
};
