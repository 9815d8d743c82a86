// The baselines: one heap object per rectangle, QPainter painting and CGAL's box
// intersection.

#include "baselines.h"

#include "pixelcolor.h"

#include <CGAL/box_intersection_d.h>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <new>

namespace plain {

namespace {

// Holds the comparison versions of the overlap work: listing pair intersections, summing their
// areas and painting the lists. The list functions read corners through viewOf, whose right and
// bottom edges are exclusive, so width is right minus left. calcOverlaps fills the list that
// calcArea and the painting then read, while cgalOverlaps stands apart and builds its own result.
struct View {
    std::int32_t left, top, right, bottom;
};

View viewOf(const TBaseRecht& r)
{
    return {r.GetCorner(0, 0), r.GetCorner(0, 1), r.GetCorner(2, 0), r.GetCorner(2, 1)};
}

bool intersect(const TBaseRecht& a, const TBaseRecht& b, TBaseRecht& result)
{
    const View va = viewOf(a);
    const View vb = viewOf(b);
    const std::int32_t left = std::max(va.left, vb.left);
    const std::int32_t top = std::max(va.top, vb.top);
    const std::int32_t right = std::min(va.right, vb.right);
    const std::int32_t bottom = std::min(va.bottom, vb.bottom);
    // Rectangles that merely touch do not overlap: spans 0..10 and 10..20 give left 10 and right
    // 10, and result stays untouched.
    if (left >= right || top >= bottom)
        return false;
    result.SetCorners(left, top, right, bottom);
    return true;
}

} // namespace

RechtPtrList copyOf(const std::vector<TBaseRecht>& list)
{
    RechtPtrList copy;
    for (const TBaseRecht& r : list)
        copy.push_back(std::make_unique<TBaseRecht>(r));
    return copy;
}

void clearList(RechtPtrList& list)
{
    // Swapping with an empty temporary also frees the vector's storage, which clear() would keep,
    // so the next fill allocates from nothing again.
    RechtPtrList().swap(list);
}

void calcOverlaps(const RechtPtrList& rechts, RechtPtrList& overlaps)
{
    // Starting j after i meets each pair once and never pairs a rectangle with itself. Results are
    // appended, so callers empty overlaps first.
    for (std::size_t i = 0; i < rechts.size(); ++i) {
        for (std::size_t j = i + 1; j < rechts.size(); ++j) {
            TBaseRecht overlap;
            if (intersect(*rechts[i], *rechts[j], overlap))
                overlaps.push_back(std::make_unique<TBaseRecht>(overlap));
        }
    }
}

std::int64_t calcArea(const RechtPtrList& overlaps)
{
    std::uint64_t sum = 0; // unsigned, as in the scene: defined for any corners
    for (const auto& o : overlaps) {
        const View v = viewOf(*o);
        // Widening before the subtraction keeps extreme 32-bit corners from overflowing. An
        // overlap 6..10 by 0..5 adds 4 * 5 = 20.
        sum += static_cast<std::uint64_t>(std::int64_t{v.right} - v.left) *
               static_cast<std::uint64_t>(std::int64_t{v.bottom} - v.top);
    }
    return static_cast<std::int64_t>(sum);
}

namespace {

// The two overloads let paintLists treat rectangles held by value and by pointer alike.
TBaseRecht& item(TBaseRecht& r)
{
    return r;
}
TBaseRecht& item(std::unique_ptr<TBaseRecht>& r)
{
    return *r;
}

template <class List> void paintLists(Image& image, List& rechts, List& overlaps)
{
    for (auto& r : rechts)
        item(r).SetColor(SceneColors::Rectangle);
    for (auto& o : overlaps)
        item(o).SetColor(SceneColors::Overlap);

    // Over the image's own pixels, which are Format_RGB32's.
    QImage pixels(reinterpret_cast<uchar*>(image.row(0)), image.width(), image.height(),
                  image.width() * qsizetype{sizeof(Pixel)}, QImage::Format_RGB32);
    // Declared after pixels, so the painter is destroyed first, while the image it paints on still
    // exists.
    QPainter painter(&pixels);
    const QColor pen = QColor::fromRgb(toPixel(SceneColors::Frame));
    auto paint = [&](const View& v, TColor brush) {
        if (v.left >= v.right || v.top >= v.bottom)
            return;
        // A QRect built from two points includes both, hence the minus one: the span 2..7 fills
        // pixels 2 to 6, and its inside 3 to 5.
        painter.fillRect(QRect(QPoint(v.left, v.top), QPoint(v.right - 1, v.bottom - 1)), pen);
        // A side of two pixels or fewer is all frame and has no inside to fill.
        if (std::int64_t{v.right} - v.left > 2 && std::int64_t{v.bottom} - v.top > 2)
            painter.fillRect(
                QRect(QPoint(v.left + 1, v.top + 1), QPoint(v.right - 2, v.bottom - 2)),
                QColor::fromRgb(toPixel(brush)));
    };
    // The background goes first because it covers the whole image; later rectangles paint over
    // earlier ones, and overlaps lie on top.
    paint({0, 0, image.width(), image.height()}, SceneColors::Background);
    for (List* list : {&rechts, &overlaps})
        for (auto& r : *list)
            paint(viewOf(item(r)), item(r).Color);
}

} // namespace

void paintWithQPainter(Image& image, std::vector<TBaseRecht>& rechts,
                       std::vector<TBaseRecht>& overlaps)
{
    paintLists(image, rechts, overlaps);
}

void paintWithQPainter(Image& image, RechtPtrList& rechts, RechtPtrList& overlaps)
{
    paintLists(image, rechts, overlaps);
}

} // namespace plain

std::vector<TBaseRecht> cgalOverlaps(const std::vector<TBaseRecht>& rechts)
{
    using Box = CGAL::Box_intersection_d::Box_with_info_d<std::int32_t, 2, std::size_t>;
    std::vector<Box> boxes;
    boxes.reserve(rechts.size());
    for (std::size_t i = 0; i < rechts.size(); ++i) {
        const TRect r = rechts[i].Rect();
        std::int32_t low[2] = {r.Left, r.Top};
        std::int32_t high[2] = {r.Right, r.Bottom};
        boxes.emplace_back(low, high, i);
    }
    std::vector<TBaseRecht> result;
    // The call may reorder boxes, so results do not follow the input order. HALF_OPEN leaves out
    // touching edges, as intersect does; 10 is the cutoff below which CGAL scans directly instead
    // of dividing further.
    CGAL::box_self_intersection_d(
        boxes.begin(), boxes.end(),
        [&](const Box& a, const Box& b) {
            TBaseRecht overlap;
            overlap.SetCorners(
                std::max(a.min_coord(0), b.min_coord(0)), std::max(a.min_coord(1), b.min_coord(1)),
                std::min(a.max_coord(0), b.max_coord(0)), std::min(a.max_coord(1), b.max_coord(1)));
            result.push_back(overlap);
        },
        std::ptrdiff_t{10}, CGAL::Box_intersection_d::HALF_OPEN);
    return result;
}
