// An operator new for the real program, loaded with LD_PRELOAD: the allocation that
// OVERLAP_FAIL_AT names (counting from 1) fails, once. SIGUSR1 writes how many
// allocations there were so far to standard error, so that a test can tell how many lie
// before a moment it sees from outside.

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <new>
#include <unistd.h>

namespace {

const long failAt = [] {
    const char* value = std::getenv("OVERLAP_FAIL_AT");
    return value ? std::atol(value) : 0L;
}();
std::atomic<long> allocations{0};

// Only what a signal handler may call: the count in decimal, then one write.
void tellCount(int)
{
    char line[32] = "allocations: ";
    char digits[20];
    int used = 0;
    for (long left = allocations.load(); used == 0 || left > 0; left /= 10)
        digits[used++] = char('0' + left % 10);
    std::size_t length = 13;
    while (used > 0)
        line[length++] = digits[--used];
    line[length++] = '\n';
    [[maybe_unused]] const auto written = write(STDERR_FILENO, line, length);
}

[[maybe_unused]] const bool listening = [] {
    std::signal(SIGUSR1, tellCount);
    return true;
}();

} // namespace

void* operator new(std::size_t size)
{
    // As the standard allocator does when memory runs out: the new handler first, if any.
    if (++allocations == failAt) {
        if (const std::new_handler handler = std::get_new_handler())
            handler();
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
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
