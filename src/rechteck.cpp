/*
 * Draws the rectangle in its own colour with a green outline, leaving the canvas's pen and brush
 * changed.
 */
#include "rechteck.h"

#include "canvas.h"

void TBaseRecht::Draw(Canvas& canvas) const
{
    canvas.pen.width = 1;
    canvas.pen.color = Colors::Green;
    canvas.brush.color = Color;
    canvas.rectangle(GetCorner(0, 0), GetCorner(0, 1), GetCorner(2, 0), GetCorner(2, 1));
}
