#pragma once

// Fitting a caption into its designed place whatever font the machine has.

#include <QFont>
#include <QString>

// The layout was designed around one font; a wider fallback must not clip a caption or
// run it into its neighbour. Narrows the font, and shrinks it only if narrowing is not
// enough, until text is at most width pixels wide.
QFont fittingFont(QFont font, const QString& text, int width);
