// The application object: the failures that escape an event handler.

#include "application.h"

#include "memoryreserve.h"
#include "usermessage.h"

#include <cstdlib>
#include <new>

#if defined(OVERLAP_XKB)
#include <QGuiApplication>
// The header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#endif

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
#if defined(OVERLAP_XKB)
    // A key held down is repeated by the X server as releases and presses, which Qt tells
    // from real ones only when the next press has already arrived; under load it has not,
    // and a held Space clicks a button again and again. Asked for, the server repeats a
    // held key as presses alone, and the one release is the real one.
    auto* x11 = nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms may offer the interface with no connection behind it.
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        std::free(xcb_xkb_per_client_flags_reply(
            connection,
            xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
            nullptr));
    }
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

void Application::memoryRanShort() noexcept
{
    if (auto* application = dynamic_cast<Application*>(QCoreApplication::instance()))
        application->shortage.began(false);
}

void Application::canReportFailures() noexcept
{
    if (auto* application = dynamic_cast<Application*>(QCoreApplication::instance()))
        application->reporting = true;
}

void Application::cannotGoOn() noexcept
{
    platform::tell(platform::Message::Error, "overlap",
                   "overlap: out of memory; the program cannot go on\n");
    std::_Exit(1);
}
