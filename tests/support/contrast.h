#pragma once

// How far one colour stands out from another, for what must be readable on the screen.

#include <QHash>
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

// Whether the text in a picture stands out from what is behind it, the picture's most common
// colour, by at least WCAG's 4.5 : 1 for text.
inline bool readableText(const QImage& picture)
{
    QHash<QRgb, qsizetype> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    if (counts.isEmpty())
        return false;
    const auto behind = std::max_element(counts.cbegin(), counts.cend());
    return strongestContrast(picture, behind.key()) >= 4.5;
}
