// The drawing area: its picture, made on first use, and its painting.

#include "imagecontrol.h"

#include <QImage>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent)
{
    // Without a picture the window behind shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

Canvas& ImageControl::canvas()
{
    if (!shown) {
        // Kept only when whole: one that ran out of memory halfway would never show.
        auto picture = std::make_unique<Bitmap>();
        picture->setWidth(width());
        picture->setHeight(height());
        picture->canvas().changed = [this] { update(); };
        shown = std::move(picture);
    }
    return shown->canvas();
}

void ImageControl::forgetPicture() noexcept
{
    shown.reset();
    try {
        update();
    } catch (...) {
        // Repainted at the next paint the window gets.
    }
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (!shown || shown->image().isNull())
        return;
    // One picture pixel per logical pixel; on a high-density screen the painter's
    // default (no smooth transform) scales by nearest neighbour, so edges stay crisp.
    // The picture's pixels are Format_RGB32's, wrapped rather than copied, and wrapped anew
    // at each paint: a resize moves them.
    const Image& pixels = shown->image();
    const QImage picture(reinterpret_cast<const uchar*>(pixels.bits()), pixels.width(),
                         pixels.height(), pixels.width() * qsizetype{sizeof(Pixel)},
                         QImage::Format_RGB32);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture);
}
