#pragma once

// Qt's scale factors from the environment, held to what leaves the window usable.

#include <QString>
#include <optional>

// QT_SCALE_FACTOR, and each factor of QT_SCREEN_SCALE_FACTORS ("2;1" for the screens in
// order, "HDMI-1=1.5;DP-1=1" by name), must be a number above 0 and at most LargestScale.
// QPainter draws no finer than one device pixel per logical pixel, so below 1 the window
// would shrink while its drawing would not and most of it would be cut off: such a factor
// counts as 1. Zero, a negative factor, one that is not a number or infinite would leave no
// window to see, and one above LargestScale a window that no screen shows enough of to use:
// those are refused.
namespace ScaleFactors {

inline constexpr double LargestScale = 8;

struct Setting {
    QString value;                  // what the variable is to hold, corrected where needed
    std::optional<QString> refused; // the factor that cannot be used, if there is one
};

Setting checkScaleFactor(const QString& value);        // QT_SCALE_FACTOR
Setting checkScreenScaleFactors(const QString& value); // QT_SCREEN_SCALE_FACTORS

// Corrects both variables in the environment, before the application reads them; the
// refusal, one line, where one of them cannot be used.
std::optional<QString> settle();

} // namespace ScaleFactors
