// Qt's scale factors from the environment: raised to 1, or refused.

#include "scalefactors.h"

#include <QStringList>
#include <cmath>

namespace ScaleFactors {

namespace {

// The factor to use for text, or nothing where none would do.
std::optional<QString> usable(const QString& text)
{
    bool isNumber = false;
    const double factor = text.toDouble(&isNumber);
    // Text such as "nan" or "inf" can parse as a number, and NaN passes both range comparisons, so
    // finiteness is tested on its own.
    if (!isNumber || !std::isfinite(factor) || factor <= 0 || factor > LargestScale)
        return std::nullopt;
    // An accepted factor keeps its spelling, so settle() sees no difference and leaves the
    // variable alone.
    return factor < 1 ? QStringLiteral("1") : text;
}

} // namespace

Setting checkScaleFactor(const QString& value)
{
    if (value.isEmpty()) // Qt reads an empty one as unset
        return {value, std::nullopt};
    if (const auto factor = usable(value))
        return {*factor, std::nullopt};
    return {value, value};
}

Setting checkScreenScaleFactors(const QString& value)
{
    // Empty entries are kept by the split, so the join restores every separator and position:
    // "2;;0.5" becomes "2;;1".
    QStringList screens = value.split(u';');
    for (QString& screen : screens) {
        if (screen.isEmpty()) // "2;" or ";;": Qt skips what is between
            continue;
        // Without '=', lastIndexOf gives -1 and name is 0, so the whole entry is the factor. For
        // "HDMI-1=0.5" name is 7, and the entry becomes "HDMI-1=1".
        const qsizetype name = screen.lastIndexOf(u'=') + 1;
        const auto factor = usable(screen.mid(name));
        // One bad entry refuses the whole list, named with its screen, and corrections already
        // made to earlier entries are discarded.
        if (!factor)
            return {value, screen};
        screen = screen.left(name) + *factor;
    }
    return {screens.join(u';'), std::nullopt};
}

std::optional<QString> settle()
{
    const struct {
        const char* variable;
        Setting (*check)(const QString&);
    } variables[] = {{"QT_SCALE_FACTOR", checkScaleFactor},
                     {"QT_SCREEN_SCALE_FACTORS", checkScreenScaleFactors}};
    // The first refusal ends the loop, though a correction already written for QT_SCALE_FACTOR
    // stays in the environment.
    for (const auto& [variable, check] : variables) {
        if (!qEnvironmentVariableIsSet(variable))
            continue;
        const QString value = qEnvironmentVariable(variable);
        const Setting setting = check(value);
        if (setting.refused)
            return QStringLiteral("%1: '%2' is not a usable scale factor; give a number above 0 "
                                  "and at most %3 (below 1 counts as 1)")
                .arg(QLatin1String(variable), *setting.refused)
                .arg(LargestScale);
        if (setting.value != value)
            qputenv(variable, setting.value.toLocal8Bit());
    }
    return std::nullopt;
}

} // namespace ScaleFactors
