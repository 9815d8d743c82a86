#pragma once

// Plain, obviously correct versions of the scene's rules, for tests, the fuzzer and the
// benchmarks' checks to compare against.

#include "pairoverlaps.h"
#include "pixelcolor.h"
#include "rechteck.h"
#include "scene.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

struct Box {
    std::int32_t left, top, right, bottom;
    auto operator<=>(const Box&) const = default;
};

inline Box boxOf(const TBaseRecht& r)
{
    return {r.Corners[0][0], r.Corners[0][1], r.Corners[2][0], r.Corners[2][1]};
}

inline TBaseRecht rechtOf(Box b)
{
    TBaseRecht r;
    r.SetCorners(b.left, b.top, b.right, b.bottom);
    return r;
}

inline std::optional<Box> intersection(Box a, Box b)
{
    const Box c{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (c.left < c.right && c.top < c.bottom)
        return c;
    return std::nullopt;
}

// Coordinates wrap around at 32 bits: the low 32 bits of the exact value.
inline std::int32_t wrap32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The fixed, unseeded random rule: the state becomes state * 134775813 + 1 modulo 2^32, and
// the value is the upper half of the 64-bit product of that state and n, n read as unsigned.
struct PlainRandom {
    std::uint64_t state = 0; // always below 2^32

    std::int32_t next(std::int32_t n)
    {
        state = (state * 134775813u + 1u) % (std::uint64_t{1} << 32);
        const std::uint64_t range = static_cast<std::uint32_t>(n);
        return wrap32(static_cast<std::int64_t>((state * range) >> 32));
    }
};

// A generated rectangle: its edges and the reference point they lie around.
struct PlainRecht {
    Box box;
    std::int32_t x, y;
};

// One rectangle of "Rechtecke erstellen": the reference point in width x height, then the
// margins right, bottom, top and left, each 10 plus a number below 50.
inline PlainRecht plainRecht(PlainRandom& random, std::int32_t width, std::int32_t height)
{
    PlainRecht r{};
    r.x = random.next(width);
    r.y = random.next(height);
    r.box.right = wrap32(std::int64_t{r.x} + 10 + random.next(50));
    r.box.bottom = wrap32(std::int64_t{r.y} + 10 + random.next(50));
    r.box.top = wrap32(std::int64_t{r.y} - 10 - random.next(50));
    r.box.left = wrap32(std::int64_t{r.x} - 10 - random.next(50));
    return r;
}

// Any list of TBaseRecht: a vector, or the overlap list read in order.
template <class List> std::vector<Box> boxesOf(const List& list)
{
    std::vector<Box> result;
    for (const TBaseRecht& r : list)
        result.push_back(boxOf(r));
    return result;
}

// The intersection of every overlapping pair (i, j), i < j, in that order.
inline std::vector<Box> naiveOverlaps(const std::vector<Box>& boxes)
{
    std::vector<Box> result;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (auto c = intersection(boxes[i], boxes[j]))
                result.push_back(*c);
    return result;
}

inline std::vector<Box> naiveOverlaps(const std::vector<TBaseRecht>& list)
{
    return naiveOverlaps(boxesOf(list));
}

inline std::uint64_t areaOf(Box b)
{
    return static_cast<std::uint64_t>(std::int64_t{b.right} - b.left) *
           static_cast<std::uint64_t>(std::int64_t{b.bottom} - b.top);
}

// The summed area of boxes, modulo 2^64 as CalcArea gives it.
inline std::int64_t areaOf(const std::vector<Box>& boxes)
{
    std::uint64_t sum = 0;
    for (const Box& b : boxes)
        sum += areaOf(b);
    return static_cast<std::int64_t>(sum);
}

// How many pairs overlap and their summed area, modulo 2^64 as CalcArea gives it, without a
// list of the overlaps: for scenes whose overlaps would not fit in memory.
struct PairSum {
    std::size_t count = 0;
    std::int64_t area = 0;
};

inline PairSum naivePairSum(const std::vector<Box>& boxes)
{
    std::uint64_t area = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (auto c = intersection(boxes[i], boxes[j])) {
                ++count;
                area += areaOf(*c);
            }
    return {count, static_cast<std::int64_t>(area)};
}

inline PairSum naivePairSum(const std::vector<TBaseRecht>& list)
{
    return naivePairSum(boxesOf(list));
}

inline bool covers(Box b, std::int32_t x, std::int32_t y)
{
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

// The pixel rule: of the pixels b covers, those on its border ring take pen, the others fill.
inline TColor colorOf(Box b, std::int32_t x, std::int32_t y, TColor pen, TColor fill)
{
    const bool border = x == b.left || x == b.right - 1 || y == b.top || y == b.bottom - 1;
    return border ? pen : fill;
}

// The plainest painter: of a width x height picture, each pixel that b covers is passed to
// set with its colour.
template <class SetPixel>
void paintPlain(int width, int height, Box b, TColor pen, TColor fill, SetPixel set)
{
    for (std::int32_t y = std::max(b.top, 0); y < std::min(b.bottom, height); ++y)
        for (std::int32_t x = std::max(b.left, 0); x < std::min(b.right, width); ++x)
            set(x, y, colorOf(b, x, y, pen, fill));
}

// The empty picture: black, framed in pen.
template <class SetPixel> void paintBackground(int width, int height, TColor pen, SetPixel set)
{
    paintPlain(width, height, {0, 0, width, height}, pen, SceneColors::Background, set);
}

// The last of boxes over pixel (x, y), if any.
inline std::optional<Box> lastOver(const std::vector<Box>& boxes, std::int32_t x, std::int32_t y)
{
    const auto found =
        std::find_if(boxes.rbegin(), boxes.rend(), [&](Box b) { return covers(b, x, y); });
    return found != boxes.rend() ? std::optional<Box>(*found) : std::nullopt;
}

// The last over pixel (x, y) of the overlaps that naiveOverlaps lists for the first paired
// boxes, found without listing them: 10,000 rectangles overlap in millions of pairs. Read
// backwards the pairs (i, j) come i, then j, descending; an overlap covers only pixels that
// both its rectangles cover, so the first pair over the pixel is that of the two topmost
// rectangles over it.
inline std::optional<Box> lastPairOverlapOver(const std::vector<Box>& boxes, std::size_t paired,
                                              std::int32_t x, std::int32_t y)
{
    std::optional<Box> topmost;
    for (std::size_t i = paired; i-- > 0;) {
        if (!covers(boxes[i], x, y))
            continue;
        if (topmost)
            return intersection(boxes[i], *topmost);
        topmost = boxes[i];
    }
    return std::nullopt;
}

// What DrawAll paints: a green frame around black, then every rectangle red and every
// overlap blue, each framed in green, in list order; lastOverlap(x, y) is the last overlap
// over a pixel, if any. Each pixel shows the last box painted over it, looked for from the
// top down: the pixels of a scene of thousands of rectangles find theirs among the top few
// hundred boxes, where painting every one of its millions of overlaps would take minutes.
template <class LastOverlap, class SetPixel>
void paintLayers(int width, int height, const std::vector<Box>& rechts, LastOverlap lastOverlap,
                 SetPixel set)
{
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (const std::optional<Box> overlap = lastOverlap(x, y))
                set(x, y, colorOf(*overlap, x, y, SceneColors::Frame, SceneColors::Overlap));
            else if (const std::optional<Box> recht = lastOver(rechts, x, y))
                set(x, y, colorOf(*recht, x, y, SceneColors::Frame, SceneColors::Rectangle));
            else
                set(x, y,
                    colorOf({0, 0, width, height}, x, y, SceneColors::Frame,
                            SceneColors::Background));
        }
    }
}

template <class SetPixel>
void paintPlainScene(int width, int height, const std::vector<Box>& rechts,
                     const std::vector<Box>& overlaps, SetPixel set)
{
    paintLayers(
        width, height, rechts,
        [&](std::int32_t x, std::int32_t y) { return lastOver(overlaps, x, y); }, set);
}

// A width x height picture of what paint passes to its setter.
template <class Paint> Image imageOf(int width, int height, Paint paint)
{
    Image image(width, height, 0);
    paint([&](int x, int y, TColor color) { image.row(y)[x] = toPixel(color); });
    return image;
}

// The plainest canvas: each rectangle is handed to the per-pixel painter. TBaseRecht::Draw
// on it is how the tests paint a list in order.
template <class SetPixel> struct PlainCanvas {
    int width = 0, height = 0;
    SetPixel set;
    struct {
        TColor color = Colors::Black;
    } pen;
    struct {
        TColor color = Colors::White;
    } brush;

    void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    {
        paintPlain(width, height, {left, top, right, bottom}, pen.color, brush.color, set);
    }
};

// The background, then every rectangle and every overlap drawn with TBaseRecht::Draw, in
// list order: what DrawAll must show.
inline Image plainPicture(const std::vector<Box>& rechts, const std::vector<Box>& overlaps,
                          int width, int height)
{
    return imageOf(width, height, [&](auto set) {
        PlainCanvas<decltype(set)> canvas{width, height, set, {}, {}};
        canvas.pen.color = SceneColors::Frame;
        canvas.brush.color = SceneColors::Background;
        canvas.rectangle(0, 0, width, height);
        for (const auto& [boxes, color] : {std::pair{&rechts, SceneColors::Rectangle},
                                           std::pair{&overlaps, SceneColors::Overlap}}) {
            for (const Box b : *boxes) {
                TBaseRecht recht = rechtOf(b);
                recht.SetColor(color);
                recht.Draw(canvas);
            }
        }
    });
}

// The picture of rechts and the overlaps of the pairs of its first paired.
inline Image plainPictureOfPairs(const std::vector<Box>& rechts, std::size_t paired, int width,
                                 int height)
{
    return imageOf(width, height, [&](auto set) {
        paintLayers(
            width, height, rechts,
            [&](std::int32_t x, std::int32_t y) {
                return lastPairOverlapOver(rechts, paired, x, y);
            },
            set);
    });
}

inline Image plainBackground(int width, int height, TColor pen)
{
    return imageOf(width, height, [&](auto set) { paintBackground(width, height, pen, set); });
}

// The overlap list's entries, read once into a plain list.
inline std::vector<TBaseRecht> entriesOf(const PairOverlaps& overlaps)
{
    return {overlaps.begin(), overlaps.end()};
}

// Appends each box to the overlap list as the one overlap of two equal rectangles.
inline void listOverlaps(Scene& scene, const std::vector<Box>& boxes)
{
    for (const Box& b : boxes)
        scene.AddOverlapsOf({rechtOf(b), rechtOf(b)});
}
