#pragma once

// The application object.

#include "escapedfailures.h"
#include "memoryshortage.h"

#include <QApplication>

// Qt's application with one place where running out of memory inside any event handler,
// Qt's own included, is caught once the window can report failures: the event is dropped and
// the program goes on. The window's commands catch and report their own failures first. On
// X11 a held key is asked to repeat as presses alone.
class Application : public QApplication, public EscapedFailures {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    void canReportFailures() noexcept override;
    void memoryRanShort() noexcept override;

    // Before anything else: until the window can report failures, running out of memory
    // anywhere ends the program through cannotGoOn, as the allocator's new handler and where
    // the failure escapes every handler, as it can while the application and the window are
    // made.
    static void endAtAnyShortage() noexcept;
    // Where running out of memory leaves the program unable to go on soundly: one line, in
    // words that need no memory, and exit status 1, without taking apart what the failure
    // left half made, which could fail in its turn. Until the window can report failures it
    // is also the allocator's new handler, so that nothing unwinds through Qt at all; then
    // the reserve the commands hold takes its place (MemoryReserve::lendToAllocator).
    [[noreturn]] static void cannotGoOn() noexcept;
    // Once the application is made: Qt's Wayland client ends the program where its
    // connection breaks, from each thread that notices, each saying so; said once.
    static void sayConnectionLossOnce();
    // Runs the event loop, and returns its status. Taking the window and the application
    // apart afterwards may find no memory either, with the reserve gone with the window: the
    // program then ends at once with that status.
    static int execToTheEnd();

private:
    MemoryShortage shortage;
    bool reporting = false;
};
