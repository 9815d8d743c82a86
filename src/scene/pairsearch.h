#pragma once

// The pair search: every overlapping pair of a list of rectangles, found 64 pairs at a time
// in memory that grows with the list, not with the number of pairs.

#include "rechteck.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// How many pairs (i, j), i < j, of rects overlap. An empty rectangle overlaps nothing.
std::size_t countOverlaps(const std::vector<TRect>& rects);
// Whether any pair overlaps; stops at the first one it finds.
bool anyOverlap(const std::vector<TRect>& rects);
// The summed area of the overlaps of every pair, modulo 2^64: exact for any coordinates.
std::uint64_t sumOverlapAreas(const std::vector<TRect>& rects);
