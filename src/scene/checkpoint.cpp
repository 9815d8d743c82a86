// Keeping and restoring what a command may change.

#include "checkpoint.h"

#include "sceneview.h"

void SceneCheckpoint::keep(const SceneParts& scene, const SceneView& view)
{
    kept = false; // until everything is kept: the copies may run out of memory
    overlaps = scene.overlapList;
    const Image* shown = view.picture();
    if (shown) {
        if (picture.width() != shown->width() || picture.height() != shown->height()) {
            picture.setWidth(shown->width());
            picture.setHeight(shown->height());
        }
        picture.canvas().draw(0, 0, *shown);
    }
    hadPicture = shown != nullptr;
    rechtCount = scene.rechtList.size();
    random = scene.random;
    pen = scene.canvas.pen;
    brush = scene.canvas.brush;
    captionChanged = false;
    kept = true;
}

void SceneCheckpoint::restore(const SceneParts& scene, SceneView& view) noexcept
{
    if (!kept)
        return;
    if (scene.rechtList.size() > rechtCount)
        scene.rechtList.erase(scene.rechtList.begin() + static_cast<std::ptrdiff_t>(rechtCount),
                              scene.rechtList.end());
    scene.random = random;
    scene.overlapList = std::move(overlaps);
    scene.canvas.pen = pen;
    scene.canvas.brush = brush;
    if (!hadPicture) {
        view.forgetPicture();
    } else if (view.picture()) {
        try {
            view.drawingArea().draw(0, 0, picture.image());
        } catch (...) {
            // The pixels are back; only the repaint could not be asked for.
        }
    }
    if (captionChanged) {
        try {
            view.showArea(scene.overlapList.Area()); // the caption shows the list's area
        } catch (...) {
            // The caption stays as the command left it.
        }
    }
    kept = false;
}

void SceneCheckpoint::discard() noexcept
{
    overlaps.clear();
    kept = false;
}
