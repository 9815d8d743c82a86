// A malloc that finds no memory once, for the real program, loaded with LD_PRELOAD. The
// program puts its own malloc in front of glibc's (src/platform/mallocretry.cpp), which calls
// glibc's allocator by the names this library takes over, so every malloc, calloc, realloc
// and memalign of the process, Qt's and the X11 library's included, is counted here. Which
// one fails, and the signals, as failingcount.h says.

#include "failingcount.h"

#include <atomic>
#include <cerrno>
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

// Whether this allocation, the one counted, is the one that finds no memory.
bool findsNone()
{
    if (!failingcount::countFindsNone())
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

[[maybe_unused]] const bool listening = failingcount::listen();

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
