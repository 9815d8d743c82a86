#include "rechteck.h"

#include "canvas.h"

void TBaseRecht::SetCorners(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2) {
    SetCorner(0, 0, X1);
    SetCorner(0, 1, Y1);
    SetCorner(1, 0, X2);
    SetCorner(1, 1, Y1);
    SetCorner(2, 0, X2);
    SetCorner(2, 1, Y2);
    SetCorner(3, 0, X1);
    SetCorner(3, 1, Y2);
}

void TBaseRecht::Draw(Canvas& canvas) const {
    canvas.pen.width = 1;
    canvas.pen.color = Colors::Green;
    canvas.brush.color = Color;
    canvas.rectangle(GetCorner(0, 0), GetCorner(0, 1), GetCorner(2, 0), GetCorner(2, 1));
}
