// The scene's operations: generation, emptying, overlaps, area and painting.

#include "scene.h"

#include "layeredpainter.h"
#include "pairsearch.h"
#include "pixelcolor.h"

#include <algorithm>
#include <cstdint>

namespace {

// Coordinates wrap around at 32 bits; computed unsigned, so the wrap is defined.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrappingSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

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

void Scene::ClearList(std::vector<TBaseRecht>& List)
{
    std::vector<TBaseRecht>().swap(List);
}

void Scene::CalcOverlaps()
{
    appendOverlaps(RechtList, OverlapList);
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
    // picture is final, however many rectangles lie underneath. Same pixels as calling
    // TBaseRecht::Draw on every rectangle in list order.
    LayeredPainter painter(BitmapPaint.image());
    const QRgb pen = toQRgb(Colors::Green);
    for (const std::vector<TBaseRecht>* list : {&OverlapList, &RechtList}) {
        for (auto it = list->rbegin(); it != list->rend() && !painter.finished(); ++it)
            painter.paintBelow(it->GetCorner(0, 0), it->GetCorner(0, 1), it->GetCorner(2, 0),
                               it->GetCorner(2, 1), pen, toQRgb(it->Color));
    }

    // The canvas ends as drawing the rectangles one by one would have left it.
    const std::vector<TBaseRecht>& lastDrawn = OverlapList.empty() ? RechtList : OverlapList;
    if (!lastDrawn.empty())
        canvas.brush.color = lastDrawn.back().Color;
    drawingArea.draw(0, 0, BitmapPaint.image());
}

void Scene::ClearBitmap(Canvas& drawingArea)
{
    paintBackground();
    drawingArea.draw(0, 0, BitmapPaint.image());
}
