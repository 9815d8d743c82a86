#pragma once

// Running a command: one at a time, with the wait cursor, and its failure shown even
// without memory.

#include <cstddef>
#include <exception>
#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

// Address space held back while commands run, so that reporting their failure still finds
// room when a command has used up the rest. Mapped on its own, so that releasing it gives
// the address space back at once rather than to malloc's free lists.
class MemoryReserve {
public:
    static constexpr std::size_t Full = 8 * 1024 * 1024;
    static constexpr std::size_t Least = 256 * 1024;

    MemoryReserve() { refill(); }
    ~MemoryReserve() { release(); }
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // Holds as much of the full reserve as there is room for now, to within Least; with
    // less room than that it holds nothing.
    void refill() noexcept;
    void release() noexcept;

private:
    void* block = nullptr;
    std::size_t bytes = 0;
};

// Runs the window's commands one at a time with the wait cursor. An exception ends the
// command where it stands, what it changed is undone, and the failure is shown in an error
// box; the program goes on. A command asked for while another runs or its failure is
// shown is ignored, whichever way it was asked for.
class CommandRunner {
public:
    // Builds the error box over window while memory is plentiful.
    explicit CommandRunner(QWidget* window);

    // undo runs when the command fails, before the failure is shown, to put back what the
    // command changed; it must need no memory.
    void run(const std::function<void()>& command, const std::function<void()>& undo = {});
    // Passes the clicks of button on to handler, except those pressed while a command ran or
    // its failure was shown: an accessibility Press clicks only a moment after it is asked
    // for, when the box may have gone.
    void connectClicks(QAbstractButton* button, const std::function<void()>& handler) const;

private:
    void report(const std::exception_ptr& failure) noexcept;

    MemoryReserve reserve;
    QMessageBox* box; // owned by the window
    bool running = false;
};
