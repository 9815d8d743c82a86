// Making a picture of one pixel value.

#include "image.h"

#include <cstddef>
#include <new>

Image::Image(int width, int height, Pixel fill)
{
    if (width <= 0 || height <= 0)
        return;
    // Counted in 64 bits: a count beyond what a vector can hold is a shortage of memory too,
    // on a 32-bit target as well.
    const auto count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (count > pixels.max_size())
        throw std::bad_alloc();
    pixels.assign(static_cast<std::size_t>(count), fill);
    w = width;
    h = height;
}
