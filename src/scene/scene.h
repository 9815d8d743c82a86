#pragma once

// The scene behind the drawing area: its lists, the count per click, the random source
// and the off-screen picture, with the operations on them.

#include "bitmap.h"
#include "pairoverlaps.h"
#include "randomsource.h"
#include "rechteck.h"

#include <cstdint>
#include <vector>

// Everything behind the drawing area, free of widgets so it can be tested alone.
class Scene {
public:
    std::vector<TBaseRecht> RechtList; // created rectangles, oldest first, by value
    PairOverlaps OverlapList;          // overlaps of the last computation, in pair order
    std::int32_t Numbers = 10;         // rectangles per click on "Rechtecke erstellen"
    RandomSource Random;

    // Appends Count random rectangles whose reference points lie in Width x Height.
    void CreateRechtecke(std::int32_t Count, std::int32_t Width, std::int32_t Height);
    // Destroys the rectangles of List and gives their memory back; List stays usable.
    static void ClearList(std::vector<TBaseRecht>& List);
    static void ClearList(PairOverlaps& List);
    // Appends the intersection of every overlapping pair (i, j), i < j, in that order.
    void CalcOverlaps();
    // The summed area of OverlapList, modulo 2^64: beyond any scene a window can hold.
    std::int64_t CalcArea() const;

    // The off-screen picture of the scene, at the drawing area's size.
    Bitmap BitmapPaint;

    // Sizes BitmapPaint and fills it black (a new canvas's pen is black too); the drawing
    // area is not touched.
    void InitBitmap(std::int32_t Width, std::int32_t Height);
    // Paints background, green frame, RechtList in red and OverlapList in blue over them,
    // then copies the picture onto the drawing area in one step.
    void DrawAll(Canvas& drawingArea);
    // Paints the empty background, framed by the pen the canvas holds (green after a
    // DrawAll), and copies it.
    void ClearBitmap(Canvas& drawingArea);

    // The window's commands, step by step, drawing on the drawing area. A command appends to
    // RechtList or empties it as its last step, which is what SceneCheckpoint relies on.
    // "Rechtecke erstellen": Numbers new rectangles in Width x Height, and the picture.
    void CreateCommand(Canvas& drawingArea, std::int32_t Width, std::int32_t Height);
    // "Überlagerungsflächen": the overlaps computed afresh and the picture; returns the area.
    std::int64_t OverlapCommand(Canvas& drawingArea);
    // "Rechtecke löschen": the empty picture, then both lists emptied.
    void DeleteCommand(Canvas& drawingArea);

private:
    void paintBackground();
};
