#include "windowsystem.h"

#include <QBackingStore>
#include <QDialog>

void paintAhead(QWidget& window)
{
    // Creating a native window converts the window icon at every size. Shown once off the
    // screen, the window is laid out, sized and painted, so that the memory its repaints are
    // drawn in exists before it shows.
    window.winId();
    window.setAttribute(Qt::WA_DontShowOnScreen, true);
    window.show();
    window.hide();
    window.setAttribute(Qt::WA_DontShowOnScreen, false);
    // Nor does a window shown off the screen get the memory its picture reaches the screen
    // in (on X11, shared with the server); made now, at the window's size, the first showing
    // finds it instead of needing it.
    if (QBackingStore* store = window.backingStore()) {
        const QRect whole(QPoint(), window.size());
        store->resize(whole.size());
        store->beginPaint(whole);
        store->endPaint();
    }
}

void showUntilAnswered(QDialog& box)
{
    box.exec();
}
