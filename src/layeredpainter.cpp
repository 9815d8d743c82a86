// The layered painter: rectangles painted topmost first, each pixel written once.

#include "layeredpainter.h"

#include "rectanglerule.h"

#include <algorithm>
#include <numeric>

LayeredPainter::LayeredPainter(QImage& target)
    : image(target)
    , width(image.width())
    , height(image.height())
    , links(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height))
    , openInRow(static_cast<std::size_t>(height), width)
    , openPixels(std::int64_t{width} * height)
{
    // Self-links mark all columns open. The link at index width is never changed, so it ends every
    // search in its row.
    for (std::int32_t y = 0; y < height; ++y) {
        std::int32_t* row = rowLinks(y);
        std::iota(row, row + width + 1, 0);
    }
}

std::int32_t* LayeredPainter::rowLinks(std::int32_t y)
{
    return links.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width + 1);
}

std::int32_t LayeredPainter::nextOpen(std::int32_t* row, std::int32_t x)
{
    while (row[x] != x) {
        // Shortens the chain while walking it, so later searches over the same painted run take
        // fewer steps.
        row[x] = row[row[x]]; // path halving
        x = row[x];
    }
    return x;
}

// Calls must come topmost rectangle first, since a pixel painted once is never written again.
void LayeredPainter::paintBelow(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom, QRgb pen, QRgb brush)
{
    if (left >= right || top >= bottom || right <= 0 || bottom <= 0 || left >= width ||
        top >= height)
        return;
    const std::int32_t columnBegin = std::max(left, 0);
    const std::int32_t columnEnd = std::min(right, width);
    const std::int32_t rowEnd = std::min(bottom, height);
    for (std::int32_t y = std::max(top, 0); y < rowEnd; ++y) {
        if (openInRow[static_cast<std::size_t>(y)] == 0)
            continue;
        std::int32_t* row = rowLinks(y);
        const std::int32_t first = nextOpen(row, columnBegin);
        if (first >= columnEnd)
            continue;
        // Uses the edges before clipping: with left = -4 and right = 6 an inner row of a wider
        // image has brush on columns 0 to 4 and pen on 5, with no pen at column 0.
        const RowRule rule = rowRule(left, top, right, bottom, y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::int32_t painted = 0;
        std::int32_t x = first;
        while (x < columnEnd) {
            line[x] = (x < rule.brushBegin || x >= rule.brushEnd) ? pen : brush;
            // Linking to the right neighbour closes the pixel; the search that follows may jump
            // over columns painted by earlier calls.
            row[x] = x + 1;
            ++painted;
            x = nextOpen(row, x + 1);
        }
        // If columns 2 to 5 are now painted and 6 is open, row[2] becomes 6 instead of 3.
        row[first] = x; // the whole span is painted now: one step over it next time
        // Both counts drop by the pixels newly painted in this row, not by the span's width, so
        // openPixels stays the sum of openInRow.
        openInRow[static_cast<std::size_t>(y)] -= painted;
        openPixels -= painted;
    }
}
