#pragma once

// The stored layout in Qt's geometry: the one place where its plain values become Qt's.

#include "layout.h"

#include <QRect>
#include <QSize>

constexpr QRect toQRect(Layout::Rect rect)
{
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

constexpr QSize toQSize(Layout::Size size)
{
    return QSize(size.width, size.height);
}
