// The application object: the failures that escape an event handler.

#include "application.h"

#include "heldoutput.h"
#include "keyrepeat.h"
#include "mallocretry.h"
#include "memoryreserve.h"
#include "stallwatch.h"
#include "usermessage.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

QtMessageHandler qtHandler = nullptr;

// The first thread to tell of the broken connection says it; the others wait until it is
// said, since each ends the program right after.
void connectionLossOnce(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    enum { Unsaid, Saying, Said };
    static std::atomic<int> loss{Unsaid};
    if (!text.startsWith(QLatin1String("The Wayland connection"))) {
        qtHandler(type, context, text);
        return;
    }
    int expected = Unsaid;
    if (loss.compare_exchange_strong(expected, Saying)) {
        qtHandler(type, context, text);
        loss = Said;
        loss.notify_all();
    } else {
        loss.wait(Saying);
    }
}

// Where running out of memory escapes every handler: no catch, so that nothing is taken apart
// on the way.
[[noreturn]] void endForWantOfMemory() noexcept
{
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            Application::cannotGoOn();
        } catch (...) {
        }
    }
    std::abort();
}

// The event loop's status, once it has returned.
int leavingWith = 0;

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
#if QT_CONFIG(xcb)
    // A key held down is repeated by the X server as releases and presses, which Qt tells
    // from real ones only when the next press has already arrived; under load it has not,
    // and a held Space clicks a button again and again.
    auto* x11 = nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms may offer the interface with no connection behind it.
    platform::repeatHeldKeysAsPresses(x11 ? x11->connection() : nullptr);
#endif
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (!reporting)
        return QApplication::notify(receiver, event);
    if (event->type() == QEvent::Paint && !MemoryReserve::heapHasRoom()) {
        // Qt's painting would use a failed malloc's null as memory and crash: dropped instead.
        shortage.began(true);
        return true;
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        shortage.began(event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest);
        return false;
    }
}

void Application::canReportFailures() noexcept
{
    reporting = true;
}

void Application::memoryRanShort() noexcept
{
    shortage.began(false);
}

void Application::endAtAnyShortage() noexcept
{
    std::set_terminate(endForWantOfMemory);
    std::set_new_handler(cannotGoOn);
}

void Application::cannotGoOn() noexcept
{
    // Memory may run out while the window system opens, with standard error held.
    platform::releaseErrorOutput(true);
    platform::tell(platform::Message::Error, "overlap",
                   "overlap: out of memory; the program cannot go on\n");
    std::_Exit(1);
}

void Application::sayConnectionLossOnce()
{
    qtHandler = qInstallMessageHandler(connectionLossOnce);
}

int Application::execToTheEnd()
{
    StallWatch::pause(); // the event loop waits for input as long as the user likes
    leavingWith = exec();
    StallWatch::resume();
    // Whatever finds no memory from now on, through operator new or malloc, is answered by
    // ending: code taking itself apart rarely survives a failed allocation, and the window
    // that could report it is gone.
    std::set_terminate([] { std::_Exit(leavingWith); });
    std::set_new_handler([] { std::_Exit(leavingWith); });
    platform::retryFailedMalloc([](std::size_t) noexcept -> bool { std::_Exit(leavingWith); });
    return leavingWith;
}
