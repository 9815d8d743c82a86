#pragma once

// Looking at screenshots: where a picture lies in one, what differs between two, and how
// much of a place is light or dark. For the tests that see the screen only as a picture (the
// Wayland compositor's, the browser's).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstddef>
#include <cstring>
#include <optional>

// Both in QImage::Format_RGB32.
inline bool liesAt(const QImage& screen, const QImage& part, int x, int y)
{
    const auto bytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
    for (int row = 0; row < part.height(); ++row)
        if (std::memcmp(screen.constScanLine(y + row) + x * sizeof(QRgb), part.constScanLine(row),
                        bytes) != 0)
            return false;
    return true;
}

// Where part lies in screen pixel for pixel, the first place from the top; both in
// QImage::Format_RGB32.
inline std::optional<QPoint> findPicture(const QImage& screen, const QImage& part)
{
    for (int y = 0; y + part.height() <= screen.height(); ++y)
        for (int x = 0; x + part.width() <= screen.width(); ++x)
            if (liesAt(screen, part, x, y))
                return QPoint(x, y);
    return std::nullopt;
}

// The smallest rectangle around every pixel that differs; empty where none does.
inline QRect changedRegion(const QImage& before, const QImage& after)
{
    if (before.size() != after.size())
        return after.rect();
    QRect region;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                region |= QRect(x, y, 1, 1);
    return region;
}

// Light: the face of a box or a button; dark: the text on it. Per thousand pixels of a place.
struct Shares {
    int light = 0;
    int dark = 0;
};

inline Shares sharesOf(const QImage& image, const QRect& part)
{
    qint64 light = 0, dark = 0;
    const QRect inside = part & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            light += grey >= 200;
            dark += grey < 100;
        }
    const qint64 all = qint64{part.width()} * part.height();
    if (all == 0)
        return {};
    return {int(light * 1000 / all), int(dark * 1000 / all)};
}
