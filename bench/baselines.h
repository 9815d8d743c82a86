#pragma once

// What the benchmarks measure the scene against: one heap object per rectangle, plain Qt
// painting and the library a C++ programmer would reach for. The fourth, a double loop that
// only sums, is the tests' naivePairSum.

#include "image.h"
#include "rechteck.h"
#include "scene.h"

#include <cstdint>
#include <memory>
#include <vector>

// Baseline A, one heap object per rectangle: corners read through GetCorner, one
// intersection call per pair and one allocation per overlap.
namespace plain {

using RechtPtrList = std::vector<std::unique_ptr<TBaseRecht>>;

RechtPtrList copyOf(const std::vector<TBaseRecht>& list);
void clearList(RechtPtrList& list);
void calcOverlaps(const RechtPtrList& rechts, RechtPtrList& overlaps);
std::int64_t calcArea(const RechtPtrList& overlaps);

// Plain Qt painting of what Scene::DrawAll shows: a QPainter on the image's pixels, per rectangle
// one fillRect in the pen colour and one for the inside in the brush colour, bottom up.
// Sets the colours as DrawAll does.
void paintWithQPainter(Image& image, std::vector<TBaseRecht>& rechts,
                       std::vector<TBaseRecht>& overlaps);
void paintWithQPainter(Image& image, RechtPtrList& rechts, RechtPtrList& overlaps);

} // namespace plain

// CGAL's box_self_intersection_d with half-open boxes, each reported pair turned into its
// intersection rectangle. The pairs come in no particular order.
std::vector<TBaseRecht> cgalOverlaps(const std::vector<TBaseRecht>& rechts);
