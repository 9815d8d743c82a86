// The scene's operations: generation, emptying, overlaps, area and painting.

#include "scene.h"

#include "layeredpainter.h"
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
    if (rechtList.capacity() - rechtList.size() < count)
        rechtList.reserve(std::max(rechtList.size() + count, 2 * rechtList.size()));
    for (std::int32_t k = 0; k < Count; ++k) {
        TBaseRecht recht;
        recht.SetX(random.Random(Width));
        recht.SetY(random.Random(Height));
        // The four margins are drawn right, bottom, top, left; this order fixes the sequence.
        const std::int32_t x2 = wrappingAdd(recht.X, 10 + random.Random(50));
        const std::int32_t y2 = wrappingAdd(recht.Y, 10 + random.Random(50));
        const std::int32_t y1 = wrappingSub(recht.Y, 10 + random.Random(50));
        const std::int32_t x1 = wrappingSub(recht.X, 10 + random.Random(50));
        recht.SetCorners(x1, y1, x2, y2);
        recht.SetColor(SceneColors::Rectangle);
        rechtList.push_back(recht);
    }
}

void Scene::ClearList(std::vector<TBaseRecht>& List)
{
    std::vector<TBaseRecht>().swap(List);
}

void Scene::ClearList(PairOverlaps& List)
{
    List.clear();
}

void Scene::CalcOverlaps()
{
    overlapList.AppendPairsOf(rechtList);
}

std::int64_t Scene::CalcArea() const
{
    return overlapList.Area();
}

void Scene::InitBitmap(std::int32_t Width, std::int32_t Height)
{
    bitmapPaint.setWidth(Width);
    bitmapPaint.setHeight(Height);
    paintBackground();
}

void Scene::paintBackground()
{
    Canvas& canvas = bitmapPaint.canvas();
    canvas.brush.color = SceneColors::Background;
    canvas.rectangle(0, 0, bitmapPaint.width(), bitmapPaint.height());
}

void Scene::DrawAll(Canvas& drawingArea)
{
    for (TBaseRecht& recht : rechtList)
        recht.SetColor(SceneColors::Rectangle);
    overlapList.SetColor(SceneColors::Overlap);

    Canvas& canvas = bitmapPaint.canvas();
    canvas.pen.color = SceneColors::Frame;
    paintBackground();

    // Painted topmost first, so each pixel is written once and the work stops when the
    // picture is final, however many rectangles lie underneath. Same pixels as calling
    // TBaseRecht::Draw on every rectangle in list order. The overlap drawn last over a pixel
    // is that of the two topmost rectangles covering it, so the overlaps are painted from
    // the rectangles they come from, never one by one.
    LayeredPainter painter(bitmapPaint.image());
    const Pixel pen = toPixel(SceneColors::Frame);
    const std::vector<PairOverlaps::Layer>& layers = overlapList.Layers();
    for (auto it = layers.rbegin(); it != layers.rend() && !painter.finished(); ++it)
        painter.paintPairsBelow(*it->rects, pen, toPixel(it->color));
    for (auto it = rechtList.rbegin(); it != rechtList.rend() && !painter.finished(); ++it)
        painter.paintBelow(it->Rect(), pen, toPixel(it->Color));

    // The canvas ends as drawing the rectangles one by one would have left it.
    if (!overlapList.empty())
        canvas.brush.color = SceneColors::Overlap;
    else if (!rechtList.empty())
        canvas.brush.color = rechtList.back().Color;
    drawingArea.draw(0, 0, bitmapPaint.image());
}

void Scene::ClearBitmap(Canvas& drawingArea)
{
    paintBackground();
    drawingArea.draw(0, 0, bitmapPaint.image());
}

template <class Steps> void Scene::undoable(SceneView& view, const Steps& steps)
{
    beforeCommand.keep(parts(), view); // if this throws, nothing has changed yet
    try {
        steps();
    } catch (...) {
        beforeCommand.restore(parts(), view);
        throw;
    }
    beforeCommand.discard();
}

void Scene::showArea(SceneView& view, std::int64_t sum)
{
    beforeCommand.captionChanging();
    view.showArea(sum);
}

void Scene::CreateCommand(SceneView& view, std::int32_t Width, std::int32_t Height)
{
    undoable(view, [&] {
        CreateRechtecke(numbers, Width, Height);
        DrawAll(view.drawingArea());
    });
}

std::int64_t Scene::OverlapCommand(SceneView& view)
{
    std::int64_t sum = 0;
    undoable(view, [&] {
        ClearList(overlapList);
        CalcOverlaps();
        DrawAll(view.drawingArea());
        sum = CalcArea();
        showArea(view, sum);
    });
    return sum;
}

void Scene::DeleteCommand(SceneView& view)
{
    undoable(view, [&] {
        // The lists are emptied last, needing no memory: emptied ones could not be put back.
        showArea(view, 0);
        ClearBitmap(view.drawingArea());
        ClearList(rechtList);
        ClearList(overlapList);
    });
}
