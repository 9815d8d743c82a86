// The pair search. Every edge is replaced by its rank among the distinct values of its
// axis; for a block of 64 rectangles, a table indexed by rank then answers "which of the 64
// overlap this extent" in one lookup, so one rectangle is tested against 64 others with
// four lookups and three ANDs. Each word of pairs is used as soon as it is made and never
// kept, so the search needs no memory for the pairs it finds.

#include "pairsearch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace {

// The edges of every rectangle in flat arrays.
struct Edges {
    std::vector<std::int32_t> left, top, right, bottom;

    explicit Edges(const std::vector<TRect>& rects)
        : left(rects.size())
        , top(rects.size())
        , right(rects.size())
        , bottom(rects.size())
    {
        for (std::size_t i = 0; i < rects.size(); ++i) {
            left[i] = rects[i].Left;
            top[i] = rects[i].Top;
            right[i] = rects[i].Right;
            bottom[i] = rects[i].Bottom;
            // An empty rectangle overlaps nothing; a left edge that nothing lies right of
            // keeps it out of every pair, from either side.
            if (rects[i].IsEmpty())
                left[i] = std::numeric_limits<std::int32_t>::max();
        }
    }

    bool empty(std::size_t i) const { return left[i] >= right[i]; }
};

// Both edges of one axis replaced by their rank among the axis's distinct values: ranks
// compare as the values do, and there are at most 2n of them, few enough to index a table.
struct AxisRanks {
    std::vector<std::uint32_t> low, high;
    std::size_t count = 0;

    AxisRanks(const std::vector<std::int32_t>& lowEdges, const std::vector<std::int32_t>& highEdges)
        : low(lowEdges.size())
        , high(highEdges.size())
    {
        std::vector<std::int32_t> values(lowEdges);
        values.insert(values.end(), highEdges.begin(), highEdges.end());
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        count = values.size();
        auto rank = [&](std::int32_t v) {
            return static_cast<std::uint32_t>(std::lower_bound(values.begin(), values.end(), v) -
                                              values.begin());
        };
        std::transform(lowEdges.begin(), lowEdges.end(), low.begin(), rank);
        std::transform(highEdges.begin(), highEdges.end(), high.begin(), rank);
    }
};

// For one block of 64 rectangles and one axis: bit k of lowBelow[r] is set when rectangle k
// has its low edge at a rank below r, bit k of highAbove[r] when its high edge lies above r.
class BlockAxis {
public:
    explicit BlockAxis(std::size_t ranks)
        : lowBelow(ranks + 1)
        , highAbove(ranks + 1)
    {}

    void fill(const AxisRanks& axis, const Edges& edges, std::size_t first, std::size_t end)
    {
        std::fill(lowBelow.begin(), lowBelow.end(), 0);
        std::fill(highAbove.begin(), highAbove.end(), 0);
        for (std::size_t j = first; j < end; ++j) {
            if (edges.empty(j))
                continue; // its high rank may be 0; it must not appear in any word anyway
            const std::uint64_t bit = std::uint64_t{1} << (j - first);
            lowBelow[axis.low[j] + 1] |= bit;
            highAbove[axis.high[j] - 1] |= bit;
        }
        for (std::size_t r = 1; r < lowBelow.size(); ++r)
            lowBelow[r] |= lowBelow[r - 1];
        for (std::size_t r = highAbove.size() - 1; r > 0; --r)
            highAbove[r - 1] |= highAbove[r];
    }

    // The rectangles of the block whose extent on this axis overlaps (low, high) of another.
    std::uint64_t overlapping(std::uint32_t low, std::uint32_t high) const
    {
        return lowBelow[high] & highAbove[low];
    }

private:
    std::vector<std::uint64_t> lowBelow, highAbove;
};

// Calls visit(i, first, word) for every rectangle i and block of 64 starting at first, with
// bit k of word set when rectangle i overlaps rectangle first + k and i < first + k. Words
// come block by block, not in pair order. Stops when visit returns false.
template <class Visit> void visitOverlapWords(const std::vector<TRect>& rects, Visit visit)
{
    const std::size_t n = rects.size();
    if (n < 2)
        return;
    const Edges edges(rects);
    const AxisRanks xs(edges.left, edges.right);
    const AxisRanks ys(edges.top, edges.bottom);
    BlockAxis x(xs.count), y(ys.count);
    for (std::size_t first = 0; first < n; first += 64) {
        const std::size_t end = std::min(n, first + 64);
        x.fill(xs, edges, first, end);
        y.fill(ys, edges, first, end);
        for (std::size_t i = 0; i + 1 < end; ++i) {
            std::uint64_t word =
                x.overlapping(xs.low[i], xs.high[i]) & y.overlapping(ys.low[i], ys.high[i]);
            if (i >= first)
                word &= (~std::uint64_t{0} << (i - first)) << 1; // only j > i
            if (word != 0 && !visit(i, first, word))
                return;
        }
    }
}

} // namespace

std::size_t countOverlaps(const std::vector<TRect>& rects)
{
    std::size_t count = 0;
    visitOverlapWords(rects, [&](std::size_t, std::size_t, std::uint64_t word) {
        count += static_cast<std::size_t>(std::popcount(word));
        return true;
    });
    return count;
}

bool anyOverlap(const std::vector<TRect>& rects)
{
    bool found = false;
    visitOverlapWords(rects, [&](std::size_t, std::size_t, std::uint64_t) {
        found = true;
        return false;
    });
    return found;
}

std::uint64_t sumOverlapAreas(const std::vector<TRect>& rects)
{
    // Differences in 64 bits are exact; the unsigned product keeps the sum's wrap defined.
    std::uint64_t sum = 0;
    visitOverlapWords(rects, [&](std::size_t i, std::size_t first, std::uint64_t word) {
        for (; word != 0; word &= word - 1) {
            TRect overlap;
            IntersectRect(overlap, rects[i],
                          rects[first + static_cast<std::size_t>(std::countr_zero(word))]);
            const auto width =
                static_cast<std::uint64_t>(std::int64_t{overlap.Right} - overlap.Left);
            const auto height =
                static_cast<std::uint64_t>(std::int64_t{overlap.Bottom} - overlap.Top);
            sum += width * height;
        }
        return true;
    });
    return sum;
}
