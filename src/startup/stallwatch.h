#pragma once

// A wait on the window system that never returns, ended: a display server that stopped, hung
// or lost its connection without a word would otherwise leave the program frozen for good.

#include <chrono>
#include <string_view>

// Watches the thread that starts it: once that thread has slept in one wait for the limit,
// its line goes to standard error (what was held back of it dropped) and the program ends
// with exit code 1. Many short waits, work, and the event loop's own wait for input (while
// paused) are no stall. Where the system does not tell what a thread waits for (all but
// Linux), nothing is watched.
class StallWatch {
public:
    static constexpr std::chrono::milliseconds Limit{30000};

    // Once, before the window system opens; line ends in a newline.
    static void start(std::string_view line, std::chrono::milliseconds limit = Limit);
    // The line from now on, for as long as the program runs.
    static void sayFromNow(const char* line) noexcept;
    // While paused, the watched thread's waits are no stall: the event loop waits for input
    // as long as the user likes.
    static void pause() noexcept;
    static void resume() noexcept;
};
