#pragma once

// The pair search behind the overlap command: every overlapping pair of a list of
// rectangles, found 64 pairs at a time.

#include "rechteck.h"

#include <vector>

// Appends to overlaps the intersection of every overlapping pair (i, j), i < j, of rects,
// ordered by i and then by j. Two rectangles overlap when their intersection is non-empty:
// sharing an edge or a corner is not enough, and an empty rectangle overlaps nothing.
// overlaps grows once, by exactly the number of pairs found; an empty one whose block is
// large enough keeps it.
void appendOverlaps(const std::vector<TBaseRecht>& rects, std::vector<TBaseRecht>& overlaps);
