#pragma once

// How far one colour stands out from another, for what must be readable on the screen.

#include <QImage>
#include <algorithm>
#include <cmath>

// WCAG's contrast ratio between two colours, from 1 (none) to 21.
inline double contrast(QRgb a, QRgb b)
{
    auto luminance = [](QRgb c) {
        auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const auto [dark, light] = std::minmax({luminance(a), luminance(b)});
    return (light + 0.05) / (dark + 0.05);
}

// How far text stands out from the background of its place: the strongest contrast of
// any of its pixels.
inline double strongestContrast(const QImage& place, QRgb background)
{
    double strongest = 1;
    for (int y = 0; y < place.height(); ++y)
        for (int x = 0; x < place.width(); ++x)
            strongest = std::max(strongest, contrast(place.pixel(x, y), background));
    return strongest;
}
