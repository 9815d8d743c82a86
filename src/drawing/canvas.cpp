// The canvas: the one-pixel-outline rectangle and the one-to-one copy, clipped to the image.

#include "canvas.h"

#include "pixelcolor.h"
#include "rectanglerule.h"

#include <algorithm>
#include <cstring>

namespace {

// Both ends are clamped to the row before any pointer is formed, so a run that lies outside or is
// inverted writes nothing: with width 100, a run from -5 to 3 fills columns 0 to 2.
void fillRun(QRgb* line, int begin, int end, int width, QRgb color)
{
    begin = std::clamp(begin, 0, width);
    end = std::clamp(end, 0, width);
    if (begin < end)
        std::fill(line + begin, line + end, color);
}

} // namespace

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (x1 >= x2 || y1 >= y2 || image.isNull())
        return;
    const QRgb penPixel = toQRgb(pen.color);
    const QRgb brushPixel = toQRgb(brush.color);
    const int width = image.width();
    const int rowEnd = std::min(y2, image.height());
    if (x2 > 0 && x1 < width) {
        for (int y = std::max(y1, 0); y < rowEnd; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The rule takes the unclipped edges, so a side beyond the image leaves no outline at
            // the border. With x1 = -5 and x2 = 10 in a wider image, an inner row has brush on
            // columns 0 to 8 and pen on column 9 alone.
            const RowRule row = rowRule(x1, y1, x2, y2, y);
            fillRun(line, x1, row.brushBegin, width, penPixel);
            fillRun(line, row.brushBegin, row.brushEnd, width, brushPixel);
            fillRun(line, row.brushEnd, x2, width, penPixel);
        }
    }
    notify();
}

void Canvas::draw(int x, int y, const QImage& from)
{
    if (image.isNull() || from.isNull())
        return;
    // 64 bits: an offset near the int limits must not overflow while clipping.
    const long long left = std::max<long long>(x, 0);
    const long long right =
        std::min<long long>(static_cast<long long>(x) + from.width(), image.width());
    const long long top = std::max<long long>(y, 0);
    const long long bottom =
        std::min<long long>(static_cast<long long>(y) + from.height(), image.height());
    // A picture wholly to one side gives right <= left, and a negative difference would become a
    // huge byte count.
    if (left < right) {
        const auto bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
        for (long long row = top; row < bottom; ++row) {
            const auto* in =
                reinterpret_cast<const QRgb*>(from.constScanLine(static_cast<int>(row - y)));
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(row)));
            // A negative offset skips source pixels: x = -3 gives left = 0 and reads from source
            // column 3. Bytes are copied unconverted, so the source needs 32-bit pixels too.
            std::memcpy(out + left, in + (left - x), bytes);
        }
    }
    notify();
}

void Canvas::notify()
{
    // Calling an empty std::function throws, so a canvas nobody listens to skips the call.
    if (changed)
        changed();
}
