#pragma once

// The application's answer to running out of memory outside a command, as the command runner
// tells it when.

// Implemented by the application object, which the failure path lies below: the command runner
// finds it through the running application. A plain QApplication (a benchmark's) has none.
class EscapedFailures {
public:
    // The running application's, or null where it has none.
    static EscapedFailures* ofApplication() noexcept;

    // Once the window can report a failure: from then on a handler that runs out of memory
    // loses its event and the program goes on. Before, Qt's objects half made by a failure
    // (the window's, the error box's) could not be trusted, nor be taken apart safely, so
    // the failure escapes uncaught and ends the program.
    virtual void canReportFailures() noexcept = 0;
    // Where memory ran short, for whatever the shortage spoiled to be made good.
    virtual void memoryRanShort() noexcept = 0;

protected:
    EscapedFailures() = default;
    ~EscapedFailures() = default;
    EscapedFailures(const EscapedFailures&) = delete;
    EscapedFailures& operator=(const EscapedFailures&) = delete;
};
