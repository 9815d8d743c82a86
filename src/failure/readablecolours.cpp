// Keeping a widget's own colours where a style sheet's would leave its text unreadable.

#include "readablecolours.h"

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// WCAG's contrast ratio between two colours, from 1 (none) to 21.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double s) {
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // Values, not std::minmax's references to the temporaries.
    const double first = luminance(a), second = luminance(b);
    const double dark = std::min(first, second), light = std::max(first, second);
    return (light + 0.05) / (dark + 0.05);
}

} // namespace

void keepReadable(QWidget* widget)
{
    if (qApp->styleSheet().isEmpty())
        return;
    widget->ensurePolished(); // the sheet's text colour is in its palette once it is polished
    const QPalette::ColorRole text = widget->foregroundRole();
    const QPalette::ColorRole behind = widget->backgroundRole();
    // What is behind the text as the widget is painted, the most common colour of its
    // picture: a style may paint a button's face without the sheet's background.
    const QImage picture = widget->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    const auto face = std::max_element(counts.cbegin(), counts.cend());
    if (face == counts.cend() ||
        contrast(widget->palette().color(text), QColor::fromRgb(face.key())) >= 4.5)
        return;
    // A widget's own sheet is preferred to the application's, whatever their selectors.
    const QPalette own = QApplication::palette(widget);
    widget->setStyleSheet(QStringLiteral("color: %1; background-color: %2")
                              .arg(own.color(text).name(), own.color(behind).name()));
}
