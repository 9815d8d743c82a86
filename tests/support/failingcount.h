#pragma once

// What the preloaded allocators that fail one allocation share: which one finds no memory,
// OVERLAP_FAIL_AT counting from the start (from 1) or OVERLAP_FAIL_AFTER_SIGNAL from when
// SIGUSR2 arrives, so that a test can fail one after a moment it sees from outside; and on
// SIGUSR1 "allocations: N" on standard error, the count so far (since SIGUSR2 if it came), so
// that a test can tell how many lie between such moments; and FindsNoneLine there when the
// failure comes, so that a test can tell it came even once the program has ended. Included by
// one source file per library, and by the tests for the line; nothing here allocates.

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <unistd.h>

namespace failingcount {

inline constexpr char FindsNoneLine[] = "failingcount: this allocation finds no memory\n";

inline long fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0L;
}

inline std::atomic<long> allocations{0};
inline std::atomic<long> countedFrom{0};
inline std::atomic<long> failing{0}; // 0: none (any more)
inline long failAfterSignal = 0;

// Only what a signal handler may call: the count in decimal, then one write.
inline void tellCount(int)
{
    char line[32] = "allocations: ";
    char digits[20];
    int used = 0;
    for (long left = allocations.load() - countedFrom.load(); used == 0 || left > 0; left /= 10)
        digits[used++] = char('0' + left % 10);
    std::size_t length = 13;
    while (used > 0)
        line[length++] = digits[--used];
    line[length++] = '\n';
    [[maybe_unused]] const auto written = write(STDERR_FILENO, line, length);
}

inline void arm(int)
{
    const long now = allocations.load();
    countedFrom = now;
    if (failAfterSignal > 0)
        failing = now + failAfterSignal;
}

// Reads which allocation fails and listens for the signals; allocations before it count, and
// none of them fails.
inline bool listen()
{
    failAfterSignal = fromEnvironment("OVERLAP_FAIL_AFTER_SIGNAL");
    failing = fromEnvironment("OVERLAP_FAIL_AT");
    std::signal(SIGUSR1, tellCount);
    std::signal(SIGUSR2, arm);
    return true;
}

// Counts an allocation; whether it is the one that finds no memory.
inline bool countFindsNone()
{
    long due = ++allocations;
    if (!failing.compare_exchange_strong(due, 0))
        return false;
    [[maybe_unused]] const auto written =
        write(STDERR_FILENO, FindsNoneLine, sizeof FindsNoneLine - 1);
    return true;
}

} // namespace failingcount
