// An operator new for the real program, loaded with LD_PRELOAD: one allocation finds no
// memory, once. Which one: OVERLAP_FAIL_AT counts from the start (from 1);
// OVERLAP_FAIL_AFTER_SIGNAL counts from when SIGUSR2 arrives, so that a test can fail one
// after a moment it sees from outside. SIGUSR1 writes how many allocations there were so far,
// since SIGUSR2 if it came, to standard error, so that a test can tell how many lie between
// such moments.

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <new>
#include <unistd.h>

namespace {

long fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0L;
}

const long failAfterSignal = fromEnvironment("OVERLAP_FAIL_AFTER_SIGNAL");
std::atomic<long> allocations{0};
std::atomic<long> countedFrom{0};
std::atomic<long> failing{fromEnvironment("OVERLAP_FAIL_AT")}; // 0: none (any more)

// Only what a signal handler may call: the count in decimal, then one write.
void tellCount(int)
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

void arm(int)
{
    const long now = allocations.load();
    countedFrom = now;
    if (failAfterSignal > 0)
        failing = now + failAfterSignal;
}

[[maybe_unused]] const bool listening = [] {
    std::signal(SIGUSR1, tellCount);
    std::signal(SIGUSR2, arm);
    return true;
}();

// Whether this allocation, the one counted, is the one that finds no memory.
bool findsNone(long counted)
{
    long due = counted;
    return failing.compare_exchange_strong(due, 0);
}

} // namespace

void* operator new(std::size_t size)
{
    bool none = findsNone(++allocations);
    for (;;) {
        if (void* p = none ? nullptr : std::malloc(size == 0 ? 1 : size))
            return p;
        // As the standard allocator does when memory runs out: the new handler, which throws,
        // ends the program or makes room, and then the allocation is tried again.
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
        none = false;
    }
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
