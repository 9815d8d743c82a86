#pragma once

// The painter behind DrawAll.

#include "image.h"
#include "rechteck.h"

#include <cstdint>
#include <vector>

// Paints rectangles topmost first. A pixel is written only by the first rectangle that
// covers it, which is the one a painter working bottom up would have left on top, so
// every pixel is written once, and a scene of millions of rectangles ends as soon as
// every pixel is final. Pixels no rectangle covers keep what the image held before.
class LayeredPainter {
public:
    explicit LayeredPainter(Image& target);

    // Paints the parts of the rectangle that no earlier call covered: outline in pen,
    // inside in brush, as Canvas::rectangle does.
    void paintBelow(const TRect& rect, Pixel pen, Pixel brush);
    // Paints, where no earlier call did, what painting the overlap of every pair (i, j),
    // i < j, of rects in that order would leave: each pixel shows the overlap of the two
    // topmost rectangles that cover it. Pixels fewer than two of them cover are left open.
    void paintPairsBelow(const std::vector<TRect>& rects, Pixel pen, Pixel brush);
    bool finished() const { return openPixels == 0; }

private:
    // Each row keeps, for every column, a link towards the next column not yet painted
    // (the column itself while it is open; column `width` ends the row). Links are
    // shortened as they are followed, so runs of painted pixels are skipped in one step.
    std::int32_t nextOpen(std::int32_t* row, std::int32_t x);
    std::int32_t* rowLinks(std::int32_t y);
    void close(std::int32_t* row, std::int32_t x, std::int32_t y);
    // Calls visit(y, links, pixels, columnBegin, columnEnd) for every row of rect that lies
    // in the image and still has open pixels, with its columns clipped to the image.
    template <class Visit> void forOpenRows(const TRect& rect, Visit visit);

    Image& image;
    std::int32_t width;
    std::int32_t height;
    std::vector<std::int32_t> links;     // (width + 1) per row
    std::vector<std::int32_t> openInRow; // pixels of each row not yet painted
    std::int64_t openPixels;
};
