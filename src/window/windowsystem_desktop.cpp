#include "windowsystem.h"

#include <QBackingStore>
#include <QDialog>
#include <QSemaphore>
#include <QThreadPool>
#include <memory>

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

void keepPaintThreads()
{
    // Qt's global pool starts its threads when a paint needs them and ends them after half a
    // minute idle; so all of them are started now, and kept.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    struct Meeting {
        QSemaphore arrived, leave;
    };
    const auto meeting = std::make_shared<Meeting>();
    const int threads = pool->maxThreadCount();
    // Each waits until all have arrived, so that none serves two and all are started.
    for (int i = 0; i < threads; ++i)
        pool->start([meeting] {
            meeting->arrived.release();
            meeting->leave.acquire();
        });
    meeting->arrived.tryAcquire(threads, 5000);
    meeting->leave.release(threads);
}

void showUntilAnswered(QDialog& box)
{
    box.exec();
}
