#pragma once

// The scene behind the drawing area: its lists, the count per click, the random source
// and the off-screen picture, with the operations on them and the commands that use them.

#include "bitmap.h"
#include "checkpoint.h"
#include "pairoverlaps.h"
#include "randomsource.h"
#include "rechteck.h"
#include "sceneview.h"

#include <cstdint>
#include <vector>

// Everything behind the drawing area, free of widgets so it can be tested alone. Its parts
// are read through const accessors and changed only through its operations.
class Scene {
public:
    // Created rectangles, oldest first, by value.
    const std::vector<TBaseRecht>& RechtList() const { return rechtList; }
    // Overlaps appended since the list was last emptied, each computation's in pair order.
    const PairOverlaps& OverlapList() const { return overlapList; }
    // Rectangles per click on "Rechtecke erstellen".
    std::int32_t Numbers() const { return numbers; }
    const RandomSource& Random() const { return random; }
    // The off-screen picture of the scene, at the drawing area's size.
    const Bitmap& BitmapPaint() const { return bitmapPaint; }

    void SetNumbers(std::int32_t Count) { numbers = Count; }
    // Appends Count random rectangles whose reference points lie in Width x Height.
    void CreateRechtecke(std::int32_t Count, std::int32_t Width, std::int32_t Height);
    // Appends recht as it is, for scenes made of chosen rectangles.
    void AddRecht(const TBaseRecht& recht) { rechtList.push_back(recht); }
    // Appends the overlaps of every pair of rects, as CalcOverlaps does for RechtList.
    void AddOverlapsOf(const std::vector<TBaseRecht>& rects) { overlapList.AppendPairsOf(rects); }
    // Destroys the rectangles of a list and gives their memory back; the list stays usable.
    void ClearRechtList() { ClearList(rechtList); }
    void ClearOverlapList() { ClearList(overlapList); }
    // Appends the intersection of every overlapping pair (i, j), i < j, in that order.
    void CalcOverlaps();
    // The summed area of OverlapList, modulo 2^64, a bound no scene a window holds reaches.
    std::int64_t CalcArea() const;

    // Sizes BitmapPaint and paints the background, framed by the pen the canvas holds: all
    // black at start-up, when the pen is a new canvas's black one. The drawing area is not
    // touched.
    void InitBitmap(std::int32_t Width, std::int32_t Height);
    // Paints background, green frame, RechtList in red and OverlapList in blue over them,
    // then copies the picture onto the drawing area in one step.
    void DrawAll(Canvas& drawingArea);
    // Paints the empty background, framed by the pen the canvas holds (green after a
    // DrawAll), and copies it.
    void ClearBitmap(Canvas& drawingArea);

    // The window's commands, step by step, shown in view. One that throws leaves the scene
    // and the view as they were, and the exception passes on; the caption then shows the
    // area of OverlapList, as it does after every command.
    // "Rechtecke erstellen": Numbers new rectangles in Width x Height, and the picture.
    void CreateCommand(SceneView& view, std::int32_t Width, std::int32_t Height);
    // "Überlagerungsflächen": the overlaps computed afresh, the picture and the area sum,
    // which it returns.
    std::int64_t OverlapCommand(SceneView& view);
    // "Rechtecke löschen": both lists emptied, the caption "0" and the empty picture.
    void DeleteCommand(SceneView& view);

private:
    static void ClearList(std::vector<TBaseRecht>& List);
    static void ClearList(PairOverlaps& List);
    void paintBackground();
    SceneParts parts() { return {rechtList, overlapList, random, bitmapPaint.canvas()}; }
    // Runs a command's steps; if one throws, puts back what they changed and rethrows.
    template <class Steps> void undoable(SceneView& view, const Steps& steps);
    void showArea(SceneView& view, std::int64_t sum);

    std::vector<TBaseRecht> rechtList;
    PairOverlaps overlapList;
    std::int32_t numbers = 10;
    RandomSource random;
    Bitmap bitmapPaint;
    SceneCheckpoint beforeCommand;
};
