#pragma once

// The application object.

#include "memoryshortage.h"

#include <QApplication>

// Qt's application with one place where running out of memory inside any event handler,
// Qt's own included, is caught once the window can report failures: the event is dropped and
// the program goes on. The window's
// commands catch and report their own failures first. On X11 a held key is asked to repeat
// as presses alone.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Where memory ran out, for whatever the shortage spoiled to be made good.
    static void memoryRanShort() noexcept;
    // Once the window can report a failure: from then on a handler that runs out of memory
    // loses its event and the program goes on. Before, Qt's objects half made by a failure
    // (the window's, the error box's) could not be trusted, nor be taken apart safely, so
    // the failure escapes uncaught and ends the program through cannotGoOn.
    static void canReportFailures() noexcept;
    // Where running out of memory leaves the program unable to go on soundly: one line, in
    // words that need no memory, and exit status 1, without taking apart what the failure
    // left half made, which could fail in its turn. Until the window can report failures it
    // is also the allocator's new handler, so that nothing unwinds through Qt at all; then
    // the reserve the commands hold takes its place (MemoryReserve::lendToAllocator).
    [[noreturn]] static void cannotGoOn() noexcept;
    // Once the application is made: Qt's Wayland client ends the program where its
    // connection breaks, from each thread that notices, each saying so; said once.
    static void sayConnectionLossOnce();

private:
    MemoryShortage shortage;
    bool reporting = false;
};
