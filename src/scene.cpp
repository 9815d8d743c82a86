#include "scene.h"

#include "layeredpainter.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// Coordinates wrap at 32 bits like the original arithmetic; unsigned keeps that defined.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrappingSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The edges of every rectangle in flat arrays.
struct Edges {
    std::vector<std::int32_t> left, top, right, bottom;

    explicit Edges(const RechtListe& list)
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

#if defined(__linux__)
// The list is written once from front to back. With huge pages the kernel takes one fault
// per 2 MiB instead of one per 4 KiB, and at millions of overlaps the faults cost more than
// the writing.
void adviseHugePages(const void* begin, std::size_t bytes)
{
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    if (bytes < 16 * huge) // smaller blocks may lie inside malloc's own heap
        return;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(begin) + huge - 1) & ~(huge - 1);
    const std::uintptr_t stop = (reinterpret_cast<std::uintptr_t>(begin) + bytes) & ~(huge - 1);
    madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE); // only a hint
}
#else
void adviseHugePages(const void*, std::size_t) {}
#endif

} // namespace

void Scene::CreateRechtecke(std::int32_t Count, std::int32_t Width, std::int32_t Height)
{
    if (Count <= 0)
        return;
    // All or nothing: the memory is claimed before the first draw, so a count too large for
    // it throws with the list and the random sequence as they were. Growth stays geometric.
    const auto count = static_cast<std::size_t>(Count);
    if (RechtList.capacity() - RechtList.size() < count)
        RechtList.reserve(std::max(RechtList.size() + count, 2 * RechtList.size()));
    for (std::int32_t k = 0; k < Count; ++k) {
        TBaseRecht recht;
        recht.SetX(Random.Random(Width));
        recht.SetY(Random.Random(Height));
        // The four margins are drawn right, bottom, top, left; this order fixes the sequence.
        const std::int32_t x2 = wrappingAdd(recht.X, 10 + Random.Random(50));
        const std::int32_t y2 = wrappingAdd(recht.Y, 10 + Random.Random(50));
        const std::int32_t y1 = wrappingSub(recht.Y, 10 + Random.Random(50));
        const std::int32_t x1 = wrappingSub(recht.X, 10 + Random.Random(50));
        recht.SetCorners(x1, y1, x2, y2);
        recht.SetColor(Colors::Red);
        RechtList.push_back(recht);
    }
}

void Scene::ClearList(RechtListe& List)
{
    RechtListe().swap(List);
}

void Scene::CalcOverlaps()
{
    const std::size_t n = RechtList.size();
    if (n < 2)
        return;
    const Edges edges(RechtList);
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

    OverlapList.reserve(OverlapList.size() + total);
    adviseHugePages(OverlapList.data() + OverlapList.size(), total * sizeof(TBaseRecht));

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
                OverlapList.emplace_back().SetCorners(
                    std::max(left, lefts[j]), std::max(top, tops[j]), std::min(right, rights[j]),
                    std::min(bottom, bottoms[j]));
            }
        }
    }
}

std::int64_t Scene::CalcArea() const
{
    // Differences in 64 bits are exact; the unsigned product keeps even absurd input defined.
    std::uint64_t sum = 0;
    for (const TBaseRecht& o : OverlapList) {
        const std::int64_t height = std::int64_t{o.GetCorner(3, 1)} - o.GetCorner(0, 1);
        const std::int64_t width = std::int64_t{o.GetCorner(1, 0)} - o.GetCorner(0, 0);
        sum += static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(width);
    }
    return static_cast<std::int64_t>(sum);
}

void Scene::InitBitmap(std::int32_t Width, std::int32_t Height)
{
    BitmapPaint.setWidth(Width);
    BitmapPaint.setHeight(Height);
    paintBackground(); // the pen is still a new canvas's black one: all black
}

void Scene::paintBackground()
{
    Canvas& canvas = BitmapPaint.canvas();
    canvas.brush.color = Colors::Black;
    canvas.rectangle(0, 0, BitmapPaint.width(), BitmapPaint.height());
}

void Scene::DrawAll(Canvas& drawingArea)
{
    for (TBaseRecht& recht : RechtList)
        recht.SetColor(Colors::Red);
    for (TBaseRecht& overlap : OverlapList)
        overlap.SetColor(Colors::Blue);

    Canvas& canvas = BitmapPaint.canvas();
    canvas.pen.color = Colors::Green;
    paintBackground();

    // Painted topmost first, so each pixel is written once and the work stops when the
    // picture is final, however many rectangles lie underneath. Same pixels as drawing
    // every rectangle in list order.
    LayeredPainter painter(BitmapPaint.image());
    const QRgb pen = toQRgb(Colors::Green);
    for (const RechtListe* list : {&OverlapList, &RechtList}) {
        for (auto it = list->rbegin(); it != list->rend() && !painter.finished(); ++it)
            painter.paintBelow(it->GetCorner(0, 0), it->GetCorner(0, 1), it->GetCorner(2, 0),
                               it->GetCorner(2, 1), pen, toQRgb(it->Color));
    }

    // The canvas ends as drawing the rectangles one by one would have left it.
    const RechtListe& lastDrawn = OverlapList.empty() ? RechtList : OverlapList;
    if (!lastDrawn.empty()) {
        canvas.pen.width = 1;
        canvas.brush.color = lastDrawn.back().Color;
    }
    drawingArea.draw(0, 0, BitmapPaint);
}

void Scene::ClearBitmap(Canvas& drawingArea)
{
    paintBackground();
    drawingArea.draw(0, 0, BitmapPaint);
}
