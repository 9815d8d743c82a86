#pragma once

// What the scene keeps to undo a command that failed.

#include "bitmap.h"
#include "canvas.h"
#include "pairoverlaps.h"
#include "randomsource.h"
#include "rechteck.h"

#include <cstddef>
#include <vector>

class SceneView;

// The parts of the scene that a command may change, as the scene lends them.
struct SceneParts {
    std::vector<TBaseRecht>& rechtList;
    PairOverlaps& overlapList;
    RandomSource& random;
    Canvas& canvas; // BitmapPaint's
};

// What a command may change, kept before it runs: how many rectangles RechtList holds (a
// command appends to it, or empties it as its last step), the random source, the overlap
// list (whose layers copies share), the pen and brush of BitmapPaint's canvas, the view's
// picture and, once a command shows an area, the caption. The pixels of BitmapPaint are not
// kept: every picture is painted whole before it is shown.
class SceneCheckpoint {
public:
    // Keeps the scene's parts and the view. The copy of the picture is made once and used
    // again. If this throws, nothing is kept.
    void keep(const SceneParts& scene, const SceneView& view);
    // The command is about to change the caption; restore() shows the kept list's area.
    void captionChanging() noexcept { captionChanged = true; }
    // Puts back what keep() kept, needing no memory but for the caption's text. A repaint
    // that cannot be asked for happens at the next paint.
    void restore(const SceneParts& scene, SceneView& view) noexcept;
    // Lets go of what was kept once the command has succeeded, so that the overlaps it
    // replaced are given back.
    void discard() noexcept;

private:
    bool kept = false;
    std::size_t rechtCount = 0;
    RandomSource random;
    PairOverlaps overlaps;
    Pen pen;
    Brush brush;
    bool hadPicture = false;
    bool captionChanged = false;
    Bitmap picture;
};
