// The pair search. Every edge is replaced by its rank among the distinct values of its
// axis; for a block of 64 rectangles, a table indexed by rank then answers "which of the 64
// overlap this extent" in one lookup, so one rectangle is tested against 64 others with
// four lookups and three ANDs. The words of pair bits are kept and read back row by row
// with count-trailing-zeros, which yields the overlaps in pair order.

#include "pairsearch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace {

// The edges of every rectangle in flat arrays.
struct Edges {
    std::vector<std::int32_t> left, top, right, bottom;

    explicit Edges(const std::vector<TBaseRecht>& list)
        : left(list.size())
        , top(list.size())
        , right(list.size())
        , bottom(list.size())
    {
        for (std::size_t i = 0; i < list.size(); ++i) {
            left[i] = list[i].GetCorner(0, 0);
            top[i] = list[i].GetCorner(0, 1);
            right[i] = list[i].GetCorner(2, 0);
            bottom[i] = list[i].GetCorner(2, 1);
            // An empty rectangle overlaps nothing; a left edge that nothing lies right of
            // keeps it out of every pair, from either side.
            if (left[i] >= right[i] || top[i] >= bottom[i])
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

} // namespace

void appendOverlaps(const std::vector<TBaseRecht>& rects, std::vector<TBaseRecht>& overlaps)
{
    const std::size_t n = rects.size();
    if (n < 2)
        return;
    const Edges edges(rects);
    const AxisRanks xs(edges.left, edges.right);
    const AxisRanks ys(edges.top, edges.bottom);

    // Pairs are tested 64 at a time. For each block of 64 rectangles, a table per axis turns
    // "which of them overlap this extent" into one lookup, so the word of pairs (i, block) is
    // four lookups and three ANDs. The words are kept, block by block, for the rows i that
    // reach into the block (n^2/16 bytes, about one byte per overlap in a generated scene);
    // they are counted so that the list grows once, with no slack, and then read back row by
    // row, which is pair order.
    const std::size_t blocks = (n + 63) / 64;
    std::vector<std::size_t> blockStart(blocks + 1, 0);
    for (std::size_t b = 0; b < blocks; ++b)
        blockStart[b + 1] = blockStart[b] + std::min(n, 64 * (b + 1));
    std::vector<std::uint64_t> pairBits(blockStart[blocks]);

    BlockAxis x(xs.count), y(ys.count);
    std::size_t total = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t first = 64 * b;
        const std::size_t end = std::min(n, first + 64);
        x.fill(xs, edges, first, end);
        y.fill(ys, edges, first, end);
        std::uint64_t* words = pairBits.data() + blockStart[b];
        for (std::size_t i = 0; i < end; ++i) {
            std::uint64_t word =
                x.overlapping(xs.low[i], xs.high[i]) & y.overlapping(ys.low[i], ys.high[i]);
            if (i >= first)
                word &= (~std::uint64_t{0} << (i - first)) << 1; // only j > i
            words[i] = word;
            total += static_cast<std::size_t>(std::popcount(word));
        }
    }

    // An emptied list too small for the result gives its block back first, so that the peak
    // stays one list; one large enough is filled again without fresh pages.
    if (overlaps.empty() && overlaps.capacity() < total)
        std::vector<TBaseRecht>().swap(overlaps);
    overlaps.reserve(overlaps.size() + total);

    // Plain pointers and locals: the stores into the list could alias the edge vectors for
    // all the compiler knows, and would make it reload them for every overlap.
    const std::int32_t* lefts = edges.left.data();
    const std::int32_t* tops = edges.top.data();
    const std::int32_t* rights = edges.right.data();
    const std::int32_t* bottoms = edges.bottom.data();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::int32_t left = lefts[i], top = tops[i], right = rights[i], bottom = bottoms[i];
        for (std::size_t b = i / 64; b < blocks; ++b) {
            for (std::uint64_t word = pairBits[blockStart[b] + i]; word != 0; word &= word - 1) {
                const std::size_t j = 64 * b + static_cast<std::size_t>(std::countr_zero(word));
                // Built in place: a copy would reload the corners just stored one by one.
                overlaps.emplace_back().SetCorners(std::max(left, lefts[j]), std::max(top, tops[j]),
                                                   std::min(right, rights[j]),
                                                   std::min(bottom, bottoms[j]));
            }
        }
    }
}
