// The canvas: the one-pixel-outline rectangle and the one-to-one copy, clipped to the image.

#include "canvas.h"

#include "pixelcolor.h"
#include "rectanglerule.h"

#include <algorithm>
#include <cstring>

namespace {

// Colours columns [begin, end) of one row. Both ends are clamped to [0, width], so callers may
// pass columns off the image, and a run that is empty after clamping writes nothing.
void fillRun(Pixel* line, int begin, int end, int width, Pixel color)
{
    begin = std::clamp(begin, 0, width);
    end = std::clamp(end, 0, width);
    if (begin < end)
        std::fill(line + begin, line + end, color);
}

} // namespace

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (x1 >= x2 || y1 >= y2 || image.isNull())
        return;
    const Pixel penPixel = toPixel(pen.color);
    const Pixel brushPixel = toPixel(brush.color);
    const int width = image.width();
    const int rowEnd = std::min(y2, image.height());
    if (x2 > 0 && x1 < width) {
        for (int y = std::max(y1, 0); y < rowEnd; ++y) {
            Pixel* line = image.row(y);
            // The rule gets the unclipped corners, so an outline beyond the image is not redrawn
            // at its border: with x1 = -5 and x2 = 10, an inner row has brush in columns 0 to 8
            // and pen in column 9.
            const RowRule row = rowRule(x1, y1, x2, y2, y);
            fillRun(line, x1, row.brushBegin, width, penPixel);
            fillRun(line, row.brushBegin, row.brushEnd, width, brushPixel);
            fillRun(line, row.brushEnd, x2, width, penPixel);
        }
    }
    notify();
}

void Canvas::draw(int x, int y, const Image& from)
{
    if (image.isNull() || from.isNull())
        return;
    // 64 bits: an offset near the int limits must not overflow while clipping.
    const long long left = std::max<long long>(x, 0);
    const long long right =
        std::min<long long>(static_cast<long long>(x) + from.width(), image.width());
    const long long top = std::max<long long>(y, 0);
    const long long bottom =
        std::min<long long>(static_cast<long long>(y) + from.height(), image.height());
    // A source wholly to one side gives left >= right; without this test the negative width would
    // become a huge byte count.
    if (left < right) {
        const auto bytes = static_cast<std::size_t>(right - left) * sizeof(Pixel);
        for (long long row = top; row < bottom; ++row) {
            const Pixel* in = from.row(static_cast<int>(row - y));
            Pixel* out = image.row(static_cast<int>(row));
            // With x = -3, left is 0 and copying starts at source column 3.
            std::memcpy(out + left, in + (left - x), bytes);
        }
    }
    notify();
}

void Canvas::notify()
{
    if (changed)
        changed();
}
