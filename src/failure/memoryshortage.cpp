// Running out of memory outside a command: one line, and the windows painted again once
// memory is back.

#include "memoryshortage.h"

#include "memoryreserve.h"

#include <QApplication>
#include <QPixmapCache>
#include <QWidget>
#include <cstdio>
#include <memory>
#include <new>

namespace {

// Memory is back when this much can be had at once: more than the commands hold back for
// their reports (MemoryReserve), so that the reserve given up while a report shows does not
// count.
constexpr std::size_t Room = 16 * 1024 * 1024;

bool memoryIsBack()
{
    const MemoryReserve::Withheld probe; // the reserve lent to it would prove nothing
    return std::unique_ptr<char[]>(new (std::nothrow) char[Room]) != nullptr;
}

// Each widget on its own: marking a window alone leaves the widgets inside a scroll area as
// they are.
void paintEveryWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        window->update();
        for (QWidget* widget : window->findChildren<QWidget*>())
            widget->update();
    }
}

} // namespace

MemoryShortage::MemoryShortage()
{
    checkAgain.setInterval(500);
    QObject::connect(&checkAgain, &QTimer::timeout, [this] { check(); });
}

void MemoryShortage::began(bool dropped) noexcept
{
    paintDropped = paintDropped || dropped;
    if (!lasting) {
        lasting = true;
        std::fputs("overlap: out of memory; what cannot be done is dropped, and the window is "
                   "painted again once memory is back\n",
                   stderr);
    }
    try {
        if (!checkAgain.isActive())
            checkAgain.start();
    } catch (...) {
        // The next failure starts it.
    }
}

void MemoryShortage::check()
{
    if (memoryIsBack()) {
        lasting = false;
        paintDropped = false;
        checkAgain.stop();
        QPixmapCache::clear(); // pictures a style cached while they could not be drawn
        paintEveryWindow();
    } else if (paintDropped) {
        paintDropped = false; // a failure again sets it again
        paintEveryWindow();
    }
}
