// The layered painter: rectangles painted topmost first, each pixel written once.

#include "layeredpainter.h"

#include "rectanglerule.h"

#include <algorithm>
#include <numeric>

// Starts with every pixel open: each column links to itself, and the counters hold full rows and
// the full area. The paint calls reach their rows through forOpenRows, find open columns with
// nextOpen and close each pixel they write, which is why the topmost rectangles must come first.
// The size is read once and the image held by reference, so the target must outlive the painter
// and keep its size.
LayeredPainter::LayeredPainter(Image& target)
    : image(target)
    , width(image.width())
    , height(image.height())
    , links(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height))
    , openInRow(static_cast<std::size_t>(height), width)
    , openPixels(std::int64_t{width} * height)
{
    for (std::int32_t y = 0; y < height; ++y) {
        std::int32_t* row = rowLinks(y);
        // The extra column, width, is never closed, so its link to itself ends every search in the
        // row.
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
        // With links 2 to 3 to 4 to 5 and column 5 open, a search from 2 relinks 2 to 4, moves to
        // 4 and ends at 5.
        row[x] = row[row[x]]; // path halving
        x = row[x];
    }
    return x;
}

// The pixel must be open: closing it twice would count it twice, and finished() would no longer
// match the picture.
void LayeredPainter::close(std::int32_t* row, std::int32_t x, std::int32_t y)
{
    row[x] = x + 1;
    --openInRow[static_cast<std::size_t>(y)];
    --openPixels;
}

template <class Visit> void LayeredPainter::forOpenRows(const TRect& rect, Visit visit)
{
    if (rect.IsEmpty() || rect.Right <= 0 || rect.Bottom <= 0 || rect.Left >= width ||
        rect.Top >= height)
        return;
    const std::int32_t columnBegin = std::max(rect.Left, 0);
    const std::int32_t columnEnd = std::min(rect.Right, width);
    const std::int32_t rowEnd = std::min(rect.Bottom, height);
    for (std::int32_t y = std::max(rect.Top, 0); y < rowEnd; ++y) {
        if (openInRow[static_cast<std::size_t>(y)] != 0)
            visit(y, rowLinks(y), image.row(y), columnBegin, columnEnd);
    }
}

void LayeredPainter::paintBelow(const TRect& rect, Pixel pen, Pixel brush)
{
    forOpenRows(rect, [&](std::int32_t y, std::int32_t* row, Pixel* line, std::int32_t begin,
                          std::int32_t end) {
        const std::int32_t first = nextOpen(row, begin);
        if (first >= end)
            return;
        const RowRule rule = rowRule(rect.Left, rect.Top, rect.Right, rect.Bottom, y);
        std::int32_t x = first;
        while (x < end) {
            line[x] = rule.at(x, pen, brush);
            close(row, x, y);
            x = nextOpen(row, x + 1);
        }
        // Here x is the first open column at or after end, and all from first up to it are closed,
        // so the longer link skips no open pixel.
        row[first] = x; // the whole span is painted now: one step over it next time
    });
}

void LayeredPainter::paintPairsBelow(const std::vector<TRect>& rects, Pixel pen, Pixel brush)
{
    // Walking down from the top, a pixel remembers the first rectangle that covers it; the
    // second one closes it with the overlap of the two.
    constexpr std::int32_t None = -1;
    std::vector<std::int32_t> topmost(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), None);
    // The test comes before the decrement, so k runs from size - 1 down to 0 and an empty list
    // never enters the loop.
    for (std::size_t k = rects.size(); k-- > 0 && !finished();) {
        const TRect& rect = rects[k];
        forOpenRows(rect, [&](std::int32_t y, std::int32_t* row, Pixel* line, std::int32_t begin,
                              std::int32_t end) {
            std::int32_t* above =
                topmost.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            // A pixel met for the first time stays open, so the search must go on from x + 1 or it
            // would find the same pixel again.
            for (std::int32_t x = nextOpen(row, begin); x < end; x = nextOpen(row, x + 1)) {
                if (above[x] == None) {
                    above[x] = static_cast<std::int32_t>(k);
                    continue;
                }
                TRect overlap;
                // Both rectangles cover this pixel, so the overlap is not empty, as rowRule
                // requires. Columns [0, 10) and [4, 14) overlap in [4, 10), with pen at 4 and 9 on
                // inner rows.
                IntersectRect(overlap, rect, rects[static_cast<std::size_t>(above[x])]);
                const RowRule rule =
                    rowRule(overlap.Left, overlap.Top, overlap.Right, overlap.Bottom, y);
                line[x] = rule.at(x, pen, brush);
                close(row, x, y);
            }
        });
    }
}
