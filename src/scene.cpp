#include "scene.h"

#include "layeredpainter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Coordinates wrap at 32 bits like the original arithmetic; unsigned keeps that defined.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The edges of every rectangle in flat arrays, so that testing one rectangle
// against all later ones is a loop the compiler vectorises.
struct Edges {
    std::vector<std::int32_t> left, top, right, bottom;

    explicit Edges(const RechtListe& list)
        : left(list.size())
        , top(list.size())
        , right(list.size())
        , bottom(list.size()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            left[i] = list[i].GetCorner(0, 0);
            top[i] = list[i].GetCorner(0, 1);
            right[i] = list[i].GetCorner(2, 0);
            bottom[i] = list[i].GetCorner(2, 1);
            // An empty rectangle overlaps nothing; a left edge that nothing lies right of
            // makes every test below fail for it, from either side of the pair.
            if (left[i] >= right[i] || top[i] >= bottom[i])
                left[i] = std::numeric_limits<std::int32_t>::max();
        }
    }

    // For non-empty rectangles, max(left) < min(right) is the same as these four tests.
    bool overlap(std::size_t i, std::size_t j) const {
        return (left[j] < right[i]) & (left[i] < right[j]) & (top[j] < bottom[i]) &
               (top[i] < bottom[j]);
    }
};

} // namespace

void Scene::CreateRechtecke(std::int32_t Count, std::int32_t Width, std::int32_t Height) {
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

void Scene::ClearList(RechtListe& List) {
    RechtListe().swap(List);
}

void Scene::CalcOverlaps() {
    const std::size_t n = RechtList.size();
    if (n < 2)
        return;
    const Edges edges(RechtList);

    // Counting first lets the list grow exactly once, with no slack.
    std::size_t total = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            total += edges.overlap(i, j);
    OverlapList.reserve(OverlapList.size() + total);

    // Each row of hits is computed branch-free, then scanned eight pairs at a time; the
    // padding past n stays zero, and a row never reads what an earlier row left before it.
    std::vector<unsigned char> hits(n + 8, 0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j)
            hits[j] = edges.overlap(i, j);
        for (std::size_t j = i + 1; j < n; ++j) {
            if ((j & 7) == 0) {
                std::uint64_t eight;
                std::memcpy(&eight, &hits[j], sizeof eight);
                if (eight == 0) {
                    j += 7;
                    continue;
                }
            }
            if (!hits[j])
                continue;
            TBaseRecht overlap;
            overlap.SetCorners(std::max(edges.left[i], edges.left[j]),
                               std::max(edges.top[i], edges.top[j]),
                               std::min(edges.right[i], edges.right[j]),
                               std::min(edges.bottom[i], edges.bottom[j]));
            OverlapList.push_back(overlap);
        }
    }
}

std::int64_t Scene::CalcArea() const {
    // Differences in 64 bits are exact; the unsigned product keeps even absurd input defined.
    std::uint64_t sum = 0;
    for (const TBaseRecht& o : OverlapList) {
        const std::int64_t height = std::int64_t{o.GetCorner(3, 1)} - o.GetCorner(0, 1);
        const std::int64_t width = std::int64_t{o.GetCorner(1, 0)} - o.GetCorner(0, 0);
        sum += static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(width);
    }
    return static_cast<std::int64_t>(sum);
}

void Scene::InitBitmap(std::int32_t Width, std::int32_t Height) {
    BitmapPaint.setWidth(Width);
    BitmapPaint.setHeight(Height);
    paintBackground(); // the pen is still a new canvas's black one: all black
}

void Scene::paintBackground() {
    Canvas& canvas = BitmapPaint.canvas();
    canvas.brush.color = Colors::Black;
    canvas.rectangle(0, 0, BitmapPaint.width(), BitmapPaint.height());
}

void Scene::DrawAll(Canvas& drawingArea) {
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

void Scene::ClearBitmap(Canvas& drawingArea) {
    paintBackground();
    drawingArea.draw(0, 0, BitmapPaint);
}
