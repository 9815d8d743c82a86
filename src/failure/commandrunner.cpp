// The command runner: the error box made once the window shows, and the guard that keeps
// commands apart.

#include "commandrunner.h"

#include "escapedfailures.h"
#include "readablecolours.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSemaphore>
#include <QShowEvent>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr char OutOfMemory[] = "Out of memory";

void tellMemoryRanShort() noexcept
{
    if (EscapedFailures* failures = EscapedFailures::ofApplication())
        failures->memoryRanShort();
}

// Makes window's native window and its picture without showing it, while memory is
// plentiful, so that its first showing needs none of that.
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

// Starts, while memory is plentiful, the threads Qt paints large areas on, and keeps them:
// one started under a memory limit may find no room, and the paint then waits forever for
// the part it handed that thread.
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

// Changing the cursor may need memory; without it the cursor stays as it is, which is no
// reason to end the program.
template <class Change> void tryCursor(Change change) noexcept
{
    try {
        change();
    } catch (...) {
    }
}

// Shows the wait cursor while the command runs, however it ends.
class WaitCursor {
public:
    WaitCursor() noexcept
    {
        tryCursor([] { QApplication::setOverrideCursor(Qt::WaitCursor); });
    }
    ~WaitCursor() { tryCursor(QApplication::restoreOverrideCursor); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The failure in words, without allocating: it may be the lack of memory itself.
const char* describe(const std::exception_ptr& failure) noexcept
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

QString sentence(const char* words)
{
    QString text = QString::fromLocal8Bit(words);
    return text.endsWith(u'.') ? text : text + u'.';
}

// The error box, hidden when answered rather than closed: closing destroys its native
// window, and making a new one, icon and all, at the next failure would need memory that
// may not be there. Its button would close it through the message box's own handler, so
// the button is rewired to hide it.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(const QString& title, const QString& text, QWidget* parent)
        // Titled once it is ready to show (CommandRunner::prepare); untitled, Qt would name
        // it after the program.
        : QMessageBox(QMessageBox::Critical, QStringLiteral("-"), text, QMessageBox::Ok, parent)
    {
        auto* buttons = findChild<QDialogButtonBox*>();
        QObject::disconnect(buttons, nullptr, this, nullptr);
        QObject::connect(buttons, &QDialogButtonBox::clicked, this,
                         [this] { done(QMessageBox::Ok); });
        // A title bar that the window draws itself (Wayland) centres the title over the whole
        // width and puts three buttons over its right end: room for both, or it is cut.
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            constexpr int titleBarButtons = 80;
            const int titleWidth = QFontMetrics(font()).horizontalAdvance(title);
            grid->addItem(new QSpacerItem(titleWidth + 2 * titleBarButtons, 0), grid->rowCount(), 0,
                          1, grid->columnCount());
        }
    }

    void done(int result) override
    {
        setResult(result);
        hide(); // ends the wait, where there is one
        emit finished(result);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        done(QMessageBox::Ok);
    }

    // Its picture was painted once off the screen; whether the screen was given it then
    // depends on the platform, so it is painted again whenever it shows.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        update();
    }
};

} // namespace

CommandRunner::CommandRunner(QWidget* form)
    : window(form)
{}

void CommandRunner::prepare()
{
    if (prepared)
        return;
    makeBoxAndReserve();
    reserve.lendToAllocator();
    // Whatever the allocator drew from the reserve is said and taken back where the event
    // loop waits: outside every handler, where nothing half done can be in the way.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, box,
                         [this] { settleShortage(); });
    prepared = true;
    if (EscapedFailures* failures = EscapedFailures::ofApplication())
        failures->canReportFailures();
}

void CommandRunner::settleShortage() noexcept
{
    if (!reserve.drawnOn())
        return;
    tellMemoryRanShort();
    if (!busy()) // a report that waits took the reserve on purpose; the command takes it again
        reserve.refill();
}

void CommandRunner::makeBoxAndReserve()
{
    // The box with its icon: building it loads the icon theme and its settings, which would
    // not fit in what a failed command leaves.
    box = new ErrorBox(QCoreApplication::applicationName(), sentence(OutOfMemory), window);
    for (QWidget* part : box->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(part) || qobject_cast<QAbstractButton*>(part))
            keepReadable(part);
    // So is its native window and its picture, made ahead.
    paintAhead(*box);
    QObject::connect(box, &QDialog::finished, window, [this] { answered(); });
    keepPaintThreads();
    reserve.refill();
    box->setWindowTitle(QCoreApplication::applicationName()); // last: see the header
}

void CommandRunner::run(const std::function<void()>& command)
{
    running = true;
    const auto done = qScopeGuard([this] { running = false; });

    prepare(); // a command before the first idle moment: the box is made first
    settleShortage();
    reserve.refill(); // in case the last report could not take all of it back
    std::exception_ptr failure;
    {
        WaitCursor cursor;
        try {
            const MemoryReserve::Withheld ownFailures; // undone and reported below
            command();
            return;
        } catch (...) {
            failure = std::current_exception();
        }
        reserve.release(); // room to restore the cursor and to show the box
    }
    report(failure);
}

void CommandRunner::connectClicks(QAbstractButton* button,
                                  const std::function<void()>& handler) const
{
    // A click is refused if it was pressed or lands while a command runs or its failure
    // shows: not queued, it would run in the middle of another command or its report. An
    // accessibility Press clicks a moment after it is asked for, on either side of the box.
    auto pressedWhileBusy = std::make_shared<bool>(false);
    QObject::connect(button, &QAbstractButton::pressed, button,
                     [this, pressedWhileBusy] { *pressedWhileBusy = busy(); });
    QObject::connect(button, &QAbstractButton::clicked, button, [this, pressedWhileBusy, handler] {
        if (!*pressedWhileBusy && !busy())
            handler();
    });
}

bool CommandRunner::busy() const
{
    return running || (box && box->isVisible());
}

void CommandRunner::report(const std::exception_ptr& failure) noexcept
{
    const char* words = describe(failure);
    shortOfMemory = words == OutOfMemory;
    try {
        const QString text = sentence(words);
        if (box->text() != text)
            box->setText(text);
        box->exec();
    } catch (...) {
        // Not even the box could be shown: the terminal is the last place to say it.
        std::fprintf(stderr, "%s\n", words);
        answered();
    }
}

void CommandRunner::answered() noexcept
{
    if (shortOfMemory)
        tellMemoryRanShort(); // for what else the shortage spoiled
    reserve.refill();
}
