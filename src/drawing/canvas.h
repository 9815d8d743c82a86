#pragma once

// Drawing on an image with a pen and a brush that keep their settings between calls.

#include "color.h"
#include "image.h"

#include <functional>

struct Pen {
    TColor color = Colors::Black; // always one pixel wide: the only width the program uses
};

struct Brush {
    TColor color = Colors::White;
};

class Canvas {
public:
    // Draws on target (nothing while it is null).
    explicit Canvas(Image& target)
        : image(target)
    {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Pen pen;
    Brush brush;

    // Outlines columns [x1, x2) by rows [y1, y2) with the pen and fills the inside with the
    // brush, clipped to the image. An empty area (x1 >= x2 or y1 >= y2) draws nothing.
    void rectangle(int x1, int y1, int x2, int y2);
    // Copies source one to one with its upper left corner at (x, y), clipped.
    void draw(int x, int y, const Image& source);

    // Runs after every change of the pixels, so that a view of them can repaint.
    std::function<void()> changed;

private:
    void notify();

    Image& image;
};
