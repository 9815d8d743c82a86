// Resizing the off-screen picture: new pixels white, shared pixels kept.

#include "bitmap.h"

#include "pixelcolor.h"

#include <algorithm>
#include <cstring>

void Bitmap::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    Image resized(width, height, toPixel(Colors::White));
    // Pixels that both sizes share are kept.
    const int rows = std::min(resized.height(), pixels.height());
    const auto bytes =
        static_cast<std::size_t>(std::min(resized.width(), pixels.width())) * sizeof(Pixel);
    for (int y = 0; y < rows; ++y)
        std::memcpy(resized.row(y), pixels.row(y), bytes);
    pixels = std::move(resized);
    w = width;
    h = height;
}
