// Narrowing, then shrinking, a font until a caption fits.

#include "captionfit.h"

#include <QFontMetrics>

QFont fittingFont(QFont font, const QString& text, int width)
{
    constexpr int narrowest = 80; // per cent of the normal width
    constexpr int smallest = 9;   // pixels
    while (QFontMetrics(font).horizontalAdvance(text) > width) {
        const int stretch = font.stretch() == QFont::AnyStretch ? 100 : font.stretch();
        if (stretch > narrowest)
            font.setStretch(stretch - 5);
        else if (font.pixelSize() > smallest)
            font.setPixelSize(font.pixelSize() - 1);
        else
            break;
    }
    return font;
}
