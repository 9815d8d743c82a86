// Resizing the off-screen picture: new pixels white, shared pixels kept.

#include "bitmap.h"

#include "pixelcolor.h"

#include <algorithm>
#include <cstring>
#include <new>

void Bitmap::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        if (resized.isNull())
            throw std::bad_alloc(); // QImage tells of no memory only by being null
        resized.fill(toQRgb(Colors::White));
        // Pixels that both sizes share are kept.
        const int rows = std::min(height, pixels.height());
        const auto bytes = static_cast<std::size_t>(std::min(width, pixels.width())) * sizeof(QRgb);
        for (int y = 0; y < rows; ++y)
            std::memcpy(resized.scanLine(y), pixels.constScanLine(y), bytes);
    }
    pixels = std::move(resized);
    w = width;
    h = height;
}
