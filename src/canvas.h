#pragma once

#include "color.h"

#include <functional>

class Bitmap;

struct Pen {
    TColor color = Colors::Black;
    int width = 1; // the program only ever draws with a one-pixel pen
};

struct Brush {
    TColor color = Colors::White;
};

// Draws on one bitmap. Pen and brush keep their settings from one call to the next.
class Canvas {
public:
    explicit Canvas(Bitmap& target)
        : bitmap(target)
    {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Pen pen;
    Brush brush;

    // Outlines columns [x1, x2) by rows [y1, y2) with the pen and fills the inside with the
    // brush, clipped to the bitmap. An empty area (x1 >= x2 or y1 >= y2) draws nothing.
    void rectangle(int x1, int y1, int x2, int y2);
    // Copies source one to one with its upper left corner at (x, y), clipped.
    void draw(int x, int y, const Bitmap& source);

    // Runs after every change of the pixels, so that a view of them can repaint.
    std::function<void()> changed;

private:
    void notify();

    Bitmap& bitmap;
};
