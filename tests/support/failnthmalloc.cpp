// A malloc that finds no memory once, for the real program, loaded with LD_PRELOAD. The
// program puts its own malloc in front of glibc's (src/platform/mallocretry.cpp), which calls
// glibc's allocator by the names this library takes over, so every malloc, calloc, realloc
// and memalign of the process, Qt's and the X11 library's included, is counted here. Which
// one fails, and the signals, as in failnthnew.cpp: OVERLAP_FAIL_AT counts from the start
// (from 1); OVERLAP_FAIL_AFTER_SIGNAL counts from when SIGUSR2 arrives; SIGUSR1 writes
// "allocations: N", the count so far (since SIGUSR2 if it came), to standard error.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t bytes) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t bytes) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t bytes) noexcept;
}

namespace {

long fromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::atol(value) : 0L;
}

std::atomic<long> allocations{0};
std::atomic<long> countedFrom{0};
std::atomic<long> failing{0}; // 0: none (any more)
long failAfterSignal = 0;

// Whether this allocation, the one counted, is the one that finds no memory.
bool findsNone()
{
    long due = ++allocations;
    if (!failing.compare_exchange_strong(due, 0))
        return false;
    errno = ENOMEM;
    return true;
}

// glibc's own, found past this library at the first allocation, which comes before any
// thread is started; glibc's dlsym allocates nothing for it.
using Malloc = void* (*)(std::size_t);
using Calloc = void* (*)(std::size_t, std::size_t);
using Realloc = void* (*)(void*, std::size_t);
using Free = void (*)(void*);
using Memalign = void* (*)(std::size_t, std::size_t);
Malloc realMalloc = nullptr;
Calloc realCalloc = nullptr;
Realloc realRealloc = nullptr;
Free realFree = nullptr;
Memalign realMemalign = nullptr;
std::atomic<bool> ready{false}; // the five above are set
bool resolving = false;

template <class Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void stop(const char* why)
{
    [[maybe_unused]] const auto written = write(STDERR_FILENO, why, std::strlen(why));
    std::abort();
}

void resolve()
{
    if (ready.load(std::memory_order_acquire))
        return;
    if (resolving)
        stop("failnthmalloc: looking up glibc's allocator allocated\n");
    resolving = true;
    realMalloc = next<Malloc>("__libc_malloc");
    realCalloc = next<Calloc>("__libc_calloc");
    realRealloc = next<Realloc>("__libc_realloc");
    realMemalign = next<Memalign>("__libc_memalign");
    realFree = next<Free>("__libc_free");
    if (!realMalloc || !realCalloc || !realRealloc || !realMemalign || !realFree)
        stop("failnthmalloc: glibc's allocator not found\n");
    ready.store(true, std::memory_order_release);
}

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
    failAfterSignal = fromEnvironment("OVERLAP_FAIL_AFTER_SIGNAL");
    failing = fromEnvironment("OVERLAP_FAIL_AT");
    std::signal(SIGUSR1, tellCount);
    std::signal(SIGUSR2, arm);
    return true;
}();

} // namespace

extern "C" {

void* __libc_malloc(std::size_t bytes) noexcept
{
    resolve();
    return findsNone() ? nullptr : realMalloc(bytes);
}

void* __libc_calloc(std::size_t count, std::size_t size) noexcept
{
    resolve();
    return findsNone() ? nullptr : realCalloc(count, size);
}

void* __libc_realloc(void* block, std::size_t bytes) noexcept
{
    resolve();
    if (block && bytes == 0)
        return realRealloc(block, bytes); // a free, which cannot fail
    return findsNone() ? nullptr : realRealloc(block, bytes);
}

void __libc_free(void* block) noexcept
{
    resolve();
    realFree(block);
}

void* __libc_memalign(std::size_t alignment, std::size_t bytes) noexcept
{
    resolve();
    return findsNone() ? nullptr : realMemalign(alignment, bytes);
}

} // extern "C"
