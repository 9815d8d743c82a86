#pragma once

// Plain, obviously correct versions of the scene's rules, for tests to compare against.

#include "pairoverlaps.h"
#include "rechteck.h"
#include "scene.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

struct Box {
    std::int32_t left, top, right, bottom;
    bool operator==(const Box&) const = default;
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

inline std::vector<Box> naiveOverlaps(const std::vector<TBaseRecht>& list)
{
    std::vector<Box> result;
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (auto c = intersection(boxOf(list[i]), boxOf(list[j])))
                result.push_back(*c);
    return result;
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
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (auto c = intersection(boxOf(list[i]), boxOf(list[j]))) {
                ++count;
                area += static_cast<std::uint64_t>(std::int64_t{c->right} - c->left) *
                        static_cast<std::uint64_t>(std::int64_t{c->bottom} - c->top);
            }
    return {count, static_cast<std::int64_t>(area)};
}

// The summed area of boxes, modulo 2^64 as CalcArea gives it.
inline std::int64_t areaOf(const std::vector<Box>& boxes)
{
    std::uint64_t sum = 0;
    for (const Box& b : boxes)
        sum += static_cast<std::uint64_t>(std::int64_t{b.right} - b.left) *
               static_cast<std::uint64_t>(std::int64_t{b.bottom} - b.top);
    return static_cast<std::int64_t>(sum);
}

// Any list of TBaseRecht: a vector, or the overlap list read in order.
template <class List> std::vector<Box> boxesOf(const List& list)
{
    std::vector<Box> result;
    for (const TBaseRecht& r : list)
        result.push_back(boxOf(r));
    return result;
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
