// Keeping and restoring what a command may change.

#include "checkpoint.h"

void SceneCheckpoint::keep(const Scene& scene, const QImage& shown)
{
    kept = false; // until everything is kept: the copies may run out of memory
    overlaps = scene.overlapList;
    if (picture.width() != shown.width() || picture.height() != shown.height()) {
        picture.setWidth(shown.width());
        picture.setHeight(shown.height());
    }
    picture.canvas().draw(0, 0, shown);
    rechtCount = scene.rechtList.size();
    random = scene.random;
    pen = scene.bitmapPaint.canvas().pen;
    brush = scene.bitmapPaint.canvas().brush;
    kept = true;
}

void SceneCheckpoint::restore(Scene& scene, Canvas& drawingArea) noexcept
{
    if (!kept)
        return;
    if (scene.rechtList.size() > rechtCount)
        scene.rechtList.erase(scene.rechtList.begin() + static_cast<std::ptrdiff_t>(rechtCount),
                              scene.rechtList.end());
    scene.random = random;
    scene.overlapList = std::move(overlaps);
    scene.bitmapPaint.canvas().pen = pen;
    scene.bitmapPaint.canvas().brush = brush;
    try {
        drawingArea.draw(0, 0, picture.image());
    } catch (...) {
        // The pixels are back; only the repaint could not be asked for.
    }
    kept = false;
}

void SceneCheckpoint::discard() noexcept
{
    overlaps.clear();
    kept = false;
}
