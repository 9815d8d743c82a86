#pragma once

// The application object.

#include "memoryshortage.h"

#include <QApplication>

// Qt's application with one place where running out of memory inside any event handler,
// Qt's own included, is caught: the event is dropped and the program goes on. The window's
// commands catch and report their own failures first. On X11 a held key is asked to repeat
// as presses alone.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Where memory ran out, for whatever the shortage spoiled to be made good.
    static void memoryRanShort() noexcept;

private:
    MemoryShortage shortage;
};
