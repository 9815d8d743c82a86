#pragma once

// Running a command: one at a time, with the wait cursor, and its failure shown even
// without memory.

#include <cstddef>
#include <exception>
#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

// Memory held back while commands run, so that reporting their failure still finds room
// when a command has used up the rest. Two kinds: a block mapped on its own, whose release
// gives address space back at once, for the report's larger needs; and small blocks in
// malloc's heap, whose release leaves them mapped and free for the report's small needs
// even where the process is held below what it already uses.
class MemoryReserve {
public:
    static constexpr std::size_t Full = 8 * 1024 * 1024;
    static constexpr std::size_t Least = 256 * 1024;
    static constexpr std::size_t HeapBlocks = 32;
    static constexpr std::size_t HeapBlock = 64 * 1024; // below malloc's mapping threshold

    MemoryReserve() { refill(); }
    ~MemoryReserve() { release(); }
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // Holds as much of the reserve as there is room for now; the mapped block to within
    // Least, or nothing with less room than that.
    void refill() noexcept;
    void release() noexcept;

private:
    void* block = nullptr;
    std::size_t bytes = 0;
    void* heapBlocks[HeapBlocks] = {};
};

// Runs the window's commands one at a time with the wait cursor. An exception ends the
// command where it stands, what it changed is undone, and the failure is shown in an error
// box; the program goes on. Clicks made while a command runs wait in the window system's
// queue and run after it; a command asked for while a failure is shown, or from a screen
// reader while another runs, is ignored.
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
