// The overlap list: appending a list of rectangles, its summed area over unit cells, and
// reading the entries back in pair order.

#include "pairoverlaps.h"

#include "pairsearch.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The grid of unit cells over the rectangles' bounding box is used up to this many cells
// (16 MB of counts); the drawing area's rectangles, 410 x 394 and their margins, stay far
// below it. Beyond it the area is summed pair by pair.
constexpr std::uint64_t MaxCells = std::uint64_t{1} << 22;

// The summed area of the overlaps of every pair, as a sum over unit cells: a cell that c
// rectangles cover lies in c(c - 1)/2 of the overlaps. Time and memory grow with the
// rectangles and the cells of their bounding box, not with the pairs. Nothing when the box
// has more than MaxCells cells.
std::optional<std::uint64_t> sumOverCells(const std::vector<TRect>& rects)
{
    std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left;
    std::int64_t right = std::numeric_limits<std::int64_t>::min(), bottom = right;
    for (const TRect& r : rects) {
        if (r.IsEmpty())
            continue;
        left = std::min<std::int64_t>(left, r.Left);
        top = std::min<std::int64_t>(top, r.Top);
        right = std::max<std::int64_t>(right, r.Right);
        bottom = std::max<std::int64_t>(bottom, r.Bottom);
    }
    if (left > right)
        return 0; // no rectangle covers anything
    // Each side is below 2^32, so their product fits.
    const auto boxWidth = static_cast<std::uint64_t>(right - left);
    const auto boxHeight = static_cast<std::uint64_t>(bottom - top);
    if (boxWidth * boxHeight > MaxCells)
        return std::nullopt;
    // Neither side is 0 (a rectangle covers the box), so each is at most MaxCells now and
    // fits a size_t of 32 bits too.
    const auto width = static_cast<std::size_t>(boxWidth);
    const auto height = static_cast<std::size_t>(boxHeight);

    // A rectangle adds 1 to its top left corner, takes 1 off beyond its right and below its
    // bottom, and adds 1 back beyond both; summed up from the top left, the deltas give how
    // many rectangles cover each cell.
    const std::size_t stride = width + 1;
    std::vector<std::int32_t> delta(stride * (height + 1));
    for (const TRect& r : rects) {
        if (r.IsEmpty())
            continue;
        const auto x0 = static_cast<std::size_t>(r.Left - left);
        const auto x1 = static_cast<std::size_t>(r.Right - left);
        const auto y0 = static_cast<std::size_t>(r.Top - top) * stride;
        const auto y1 = static_cast<std::size_t>(r.Bottom - top) * stride;
        ++delta[y0 + x0];
        --delta[y0 + x1];
        --delta[y1 + x0];
        ++delta[y1 + x1];
    }
    std::vector<std::int32_t> coverAbove(width, 0);
    std::uint64_t sum = 0;
    for (std::size_t y = 0; y < height; ++y) {
        const std::int32_t* row = delta.data() + y * stride;
        std::int32_t run = 0;
        for (std::size_t x = 0; x < width; ++x) {
            run += row[x];
            coverAbove[x] += run;
            const auto cover = static_cast<std::uint64_t>(coverAbove[x]);
            sum += cover * (cover - 1) / 2; // 0 for an uncovered cell, unsigned
        }
    }
    return sum;
}

} // namespace

void PairOverlaps::AppendPairsOf(const std::vector<TBaseRecht>& rects)
{
    auto edges = std::make_shared<std::vector<TRect>>();
    edges->reserve(rects.size());
    for (const TBaseRecht& r : rects)
        edges->push_back(r.Rect());
    Layer added;
    if (const std::optional<std::uint64_t> cells = sumOverCells(*edges)) {
        added.area = *cells;
        added.anyPair = *cells > 0; // every overlap covers at least one cell
    } else {
        // Coordinates too far apart for a grid: every pair, exactly.
        added.area = sumOverlapAreas(*edges);
        added.anyPair = anyOverlap(*edges);
    }
    added.rects = std::move(edges);
    layers.push_back(std::move(added));
}

void PairOverlaps::clear() noexcept
{
    std::vector<Layer>().swap(layers);
}

void PairOverlaps::SetColor(TColor color)
{
    for (Layer& layer : layers)
        layer.color = color;
}

std::size_t PairOverlaps::size() const
{
    std::size_t count = 0;
    for (const Layer& layer : layers)
        count += layer.anyPair ? countOverlaps(*layer.rects) : 0;
    return count;
}

bool PairOverlaps::empty() const
{
    return std::none_of(layers.begin(), layers.end(), [](const Layer& l) { return l.anyPair; });
}

std::int64_t PairOverlaps::Area() const
{
    std::uint64_t sum = 0;
    for (const Layer& layer : layers)
        sum += layer.area;
    return static_cast<std::int64_t>(sum);
}

PairOverlaps::Iterator::Iterator(const std::vector<Layer>* list, std::size_t first)
    : layers(list)
    , layer(first)
{
    settle();
}

PairOverlaps::Iterator& PairOverlaps::Iterator::operator++()
{
    ++j;
    settle();
    return *this;
}

PairOverlaps::Iterator PairOverlaps::Iterator::operator++(int)
{
    Iterator before = *this;
    ++*this;
    return before;
}

void PairOverlaps::Iterator::settle()
{
    for (; layer < layers->size(); ++layer, i = 0, j = 1) {
        const Layer& current = (*layers)[layer];
        if (!current.anyPair)
            continue;
        const std::vector<TRect>& rects = *current.rects;
        for (; i + 1 < rects.size(); ++i, j = i + 1) {
            for (; j < rects.size(); ++j) {
                TRect overlap;
                if (IntersectRect(overlap, rects[i], rects[j])) {
                    entry = TBaseRecht();
                    entry.SetCorners(overlap.Left, overlap.Top, overlap.Right, overlap.Bottom);
                    entry.SetColor(current.color);
                    return;
                }
            }
        }
    }
}
