// The application object: the failures that escape an event handler.

#include "application.h"

#include <cstdio>
#include <new>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Nothing here may need memory: there is none.
        std::fputs("overlap: out of memory; an event was dropped\n", stderr);
        return false;
    }
}
