#pragma once

// Undoing a command that failed.

#include "bitmap.h"
#include "canvas.h"
#include "pairoverlaps.h"
#include "randomsource.h"
#include "scene.h"

#include <QImage>
#include <cstddef>

// What a command may change, kept before it runs so that one that fails for want of memory
// can leave everything as it was: how many rectangles RechtList holds (a command appends to
// it or empties it last), the random source, the overlap list (whose layers copies share),
// the pen and brush of BitmapPaint's canvas, and the picture the drawing area shows. The
// pixels of BitmapPaint are not kept: every picture is painted whole before it is shown.
class SceneCheckpoint {
public:
    // Keeps scene and the pixels of shown, the drawing area's picture. The copy of the
    // picture is made once and used again. If this throws, nothing is kept.
    void keep(const Scene& scene, const QImage& shown);
    // Puts back what keep() kept, needing no memory. The picture is copied onto drawingArea,
    // whose repaint is asked for; if even that fails, the next paint shows it.
    void restore(Scene& scene, Canvas& drawingArea) noexcept;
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
    Bitmap picture;
};
