#pragma once

// Plain, obviously correct versions of the scene's rules, for tests, the fuzzer and the
// benchmarks' checks to compare against.

#include "pairoverlaps.h"
#include "pixelcolor.h"
#include "rechteck.h"
#include "scene.h"

#include <QImage>
#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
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

inline PairSum naivePairSum(const std::vector<TBaseRecht>& list)
{
    std::uint64_t area = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Box a = boxOf(list[i]);
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (auto c = intersection(a, boxOf(list[j]))) {
                ++count;
                area += areaOf(*c);
            }
    }
    return {count, static_cast<std::int64_t>(area)};
}

// The plainest painter, pixel by pixel: of a width x height picture, each pixel that b
// covers is passed to set, with pen on b's border ring and fill inside it.
template <class SetPixel>
void paintPlain(int width, int height, Box b, TColor pen, TColor fill, SetPixel set)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x < b.left || x >= b.right || y < b.top || y >= b.bottom)
                continue;
            const bool border = x == b.left || x == b.right - 1 || y == b.top || y == b.bottom - 1;
            set(x, y, border ? pen : fill);
        }
    }
}

// What DrawAll must paint: a green frame around black, then every rectangle red and every
// overlap blue, each framed in green, in list order.
inline QImage plainPicture(const std::vector<Box>& rechts, const std::vector<Box>& overlaps,
                           int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    auto set = [&](int x, int y, TColor color) { image.setPixel(x, y, toQRgb(color)); };
    paintPlain(width, height, {0, 0, width, height}, Colors::Green, Colors::Black, set);
    for (const Box& b : rechts)
        paintPlain(width, height, b, Colors::Green, Colors::Red, set);
    for (const Box& b : overlaps)
        paintPlain(width, height, b, Colors::Green, Colors::Blue, set);
    return image;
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
