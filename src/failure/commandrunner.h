#pragma once

// Running a command: one at a time, with the wait cursor, and its failure shown even
// without memory.

#include "memoryreserve.h"

#include <exception>
#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

// Runs the window's commands one at a time with the wait cursor. A command that throws has
// undone what it changed; the failure is shown in an error box and the program goes on.
// Clicks made while a command runs wait in the window system's queue and run after it; a
// command asked for while a failure is shown, or from a screen reader while another runs, is
// ignored.
class CommandRunner {
public:
    explicit CommandRunner(QWidget* window);

    // Builds the error box over the window, with its picture, and holds the reserve, while
    // memory is plentiful. Once the window shows, at the first idle moment: a failure before
    // the first picture needs none of it. A command asked for earlier prepares first. The
    // box is named last, so that a window of the program's name tells from outside that a
    // failure can be reported. Running out of memory before this is done ends the program,
    // as anywhere at start-up (EscapedFailures::canReportFailures). From then on the reserve is
    // lent to the allocator outside the commands.
    void prepare();
    // Runs command; it must not be called while another runs: clicks reach it through
    // connectClicks, which holds them apart.
    void run(const std::function<void()>& command);
    // Passes the clicks of button on to handler, except those pressed or clicked while a
    // command ran or its failure was shown.
    void connectClicks(QAbstractButton* button, const std::function<void()>& handler) const;

private:
    void makeBoxAndReserve();
    // Says that memory ran short if the allocator drew on the reserve, and refills it.
    void settleShortage() noexcept;
    // Shows the failure; answered follows once the box is answered, or at once where it
    // cannot show. Until then the reserve stays free, for the box to be drawn in.
    void report(const std::exception_ptr& failure) noexcept;
    void answered() noexcept;
    // A command runs or its failure shows.
    bool busy() const;

    QWidget* window;
    MemoryReserve reserve;
    QMessageBox* box = nullptr; // owned by the window
    bool prepared = false;
    bool shortOfMemory = false; // what the failure shown was
    bool running = false;
};
