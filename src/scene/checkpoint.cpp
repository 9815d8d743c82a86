// Keeping and restoring what a command may change.

#include "checkpoint.h"

void SceneCheckpoint::keep(const Scene& scene, const QImage& shown)
{
    kept = false; // until everything is kept: the copies may run out of memory
    overlaps = scene.OverlapList;
    if (picture.width() != shown.width() || picture.height() != shown.height()) {
        picture.setWidth(shown.width());
        picture.setHeight(shown.height());
    }
    picture.canvas().draw(0, 0, shown);
    rechtCount = scene.RechtList.size();
    random = scene.Random;
    pen = scene.BitmapPaint.canvas().pen;
    brush = scene.BitmapPaint.canvas().brush;
    kept = true;
}

void SceneCheckpoint::restore(Scene& scene, Canvas& drawingArea) noexcept
{
    if (!kept)
        return;
    if (scene.RechtList.size() > rechtCount)
        scene.RechtList.erase(scene.RechtList.begin() + static_cast<std::ptrdiff_t>(rechtCount),
                              scene.RechtList.end());
    scene.Random = random;
    scene.OverlapList = std::move(overlaps);
    scene.BitmapPaint.canvas().pen = pen;
    scene.BitmapPaint.canvas().brush = brush;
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
