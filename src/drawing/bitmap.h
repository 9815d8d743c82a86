#pragma once

// The off-screen picture: an image with a canvas that draws on it.

#include "canvas.h"
#include "image.h"

// A picture that starts empty (0 x 0). Its pixels exist once width and height are both
// non-zero; new pixels are white. It has one canvas for its whole life. Resizing without
// the memory for it throws std::bad_alloc and leaves the picture as it was.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    void setWidth(int width) { resize(width, h); }
    void setHeight(int height) { resize(w, height); }

    Canvas& canvas() { return ownCanvas; }
    const Canvas& canvas() const { return ownCanvas; }
    // Null while the bitmap is empty.
    Image& image() { return pixels; }
    const Image& image() const { return pixels; }

private:
    void resize(int width, int height);

    int w = 0;
    int h = 0;
    Image pixels; // resized in place, so the canvas's reference stays valid
    Canvas ownCanvas{pixels};
};
