#pragma once

// The rectangle object: four corners, a reference point and a fill colour.

#include "color.h"

#include <algorithm>
#include <cstdint>

// A rectangle as its four edges: columns [Left, Right) by rows [Top, Bottom). Non-empty
// when Left < Right and Top < Bottom.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
    bool operator==(const TRect&) const = default;
};

// The overlap rule: Dest becomes the intersection of A and B, and the result says whether
// it is non-empty. Rectangles that only share an edge or a corner do not overlap.
inline bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B)
{
    Dest = {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
            std::min(A.Bottom, B.Bottom)};
    return !Dest.IsEmpty();
}

// An axis-aligned rectangle stored as its four corners, clockwise from corner 0.
// A new instance is all zero. Nothing is validated or normalised: callers keep
// corner 0 the upper left and corner 2 the lower right.
struct TBaseRecht {
    std::int32_t Corners[4][2] = {}; // [corner 0..3][axis: 0 = x, 1 = y]
    std::int32_t X = 0;              // reference point the generator lays the margins around
    std::int32_t Y = 0;
    TColor Color = Colors::Black;

    void SetCorners(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
    {
        SetCorner(0, 0, X1);
        SetCorner(0, 1, Y1);
        SetCorner(1, 0, X2);
        SetCorner(1, 1, Y1);
        SetCorner(2, 0, X2);
        SetCorner(2, 1, Y2);
        SetCorner(3, 0, X1);
        SetCorner(3, 1, Y2);
    }
    void SetCorner(int Index, int Axis, std::int32_t Value) { Corners[Index][Axis] = Value; }
    std::int32_t GetCorner(int Index, int Axis) const { return Corners[Index][Axis]; }
    void SetX(std::int32_t Value) { X = Value; }
    void SetY(std::int32_t Value) { Y = Value; }
    void SetColor(TColor Value) { Color = Value; }
    // The edges, from corner 0 and corner 2: what drawing and intersecting read.
    TRect Rect() const
    {
        return {GetCorner(0, 0), GetCorner(0, 1), GetCorner(2, 0), GetCorner(2, 1)};
    }

    // Fills the rectangle from corner 0 to corner 2 in Color with a one-pixel outline in
    // the frame colour, and leaves that pen and brush on the canvas. Drawn in list order on
    // the tests' plainest canvas, the rectangles give the picture Scene::DrawAll must show.
    // Any canvas with a pen, a brush and rectangle() will do, so the model needs no graphics
    // library.
    template <class Canvas> void Draw(Canvas& canvas) const
    {
        canvas.pen.color = SceneColors::Frame;
        canvas.brush.color = Color;
        const TRect r = Rect();
        canvas.rectangle(r.Left, r.Top, r.Right, r.Bottom);
    }
};
