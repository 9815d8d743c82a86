// malloc and its relatives in front of glibc's, as glibc's manual allows ("Replacing malloc"):
// each calls the library's own under the name glibc exports for it, and on failure the
// handler, and again. What else the manual lists, malloc_usable_size, mallopt and the like,
// stays glibc's, which knows the same blocks.

#include "mallocretry.h"

#include <atomic>
#include <cerrno>
#include <cstdlib> // on glibc, defines __GLIBC__, which the checks below need

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define OVERLAP_OWN_ALLOCATOR_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OVERLAP_OWN_ALLOCATOR_SANITIZER
#endif

#if defined(__GLIBC__) && !defined(OVERLAP_OWN_ALLOCATOR_SANITIZER)
#define OVERLAP_RETRIES_MALLOC 1
#else
#define OVERLAP_RETRIES_MALLOC 0
#endif

bool platform::retriesFailedMalloc() noexcept
{
    return OVERLAP_RETRIES_MALLOC;
}

#if !OVERLAP_RETRIES_MALLOC

void platform::retryFailedMalloc(MakeRoom) noexcept {}

#else

#include <malloc.h> // memalign, pvalloc

// glibc's allocator under the names it has exported beside malloc's own from its first
// versions on.
extern "C" {
void* __libc_malloc(std::size_t bytes) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t bytes) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t bytes) noexcept;
void* __libc_valloc(std::size_t bytes) noexcept;
void* __libc_pvalloc(std::size_t bytes) noexcept;
}

namespace {

constinit std::atomic<platform::MakeRoom> handler{nullptr};

// Tries allocate again while the handler makes room. Only a lack of memory is retried: a
// size or alignment that can never be had fails with another error, or before the call.
template <class Allocate> void* retried(std::size_t bytes, Allocate allocate) noexcept
{
    for (;;) {
        const platform::MakeRoom makeRoom = handler.load(std::memory_order_acquire);
        if (errno != ENOMEM || !makeRoom || !makeRoom(bytes))
            return nullptr;
        if (void* block = allocate())
            return block;
    }
}

} // namespace

void platform::retryFailedMalloc(MakeRoom makeRoom) noexcept
{
    handler.store(makeRoom, std::memory_order_release);
}

extern "C" {

void* malloc(std::size_t bytes) noexcept
{
    if (void* block = __libc_malloc(bytes))
        return block;
    return retried(bytes, [bytes] { return __libc_malloc(bytes); });
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    if (void* block = __libc_calloc(count, size))
        return block;
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes))
        return nullptr;
    return retried(bytes, [count, size] { return __libc_calloc(count, size); });
}

void* realloc(void* block, std::size_t bytes) noexcept
{
    if (void* moved = __libc_realloc(block, bytes))
        return moved;
    if (block && bytes == 0)
        return nullptr; // freed, as asked
    return retried(bytes, [block, bytes] { return __libc_realloc(block, bytes); });
}

void free(void* block) noexcept // keeps errno, as glibc's does since 2.33
{
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t bytes) noexcept
{
    if (void* block = __libc_memalign(alignment, bytes))
        return block;
    return retried(bytes, [alignment, bytes] { return __libc_memalign(alignment, bytes); });
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) noexcept
{
    return memalign(alignment, bytes);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t bytes) noexcept
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0)
        return EINVAL;
    void* had = memalign(alignment, bytes);
    if (!had)
        return ENOMEM;
    *block = had;
    return 0;
}

void* valloc(std::size_t bytes) noexcept
{
    if (void* block = __libc_valloc(bytes))
        return block;
    return retried(bytes, [bytes] { return __libc_valloc(bytes); });
}

void* pvalloc(std::size_t bytes) noexcept
{
    if (void* block = __libc_pvalloc(bytes))
        return block;
    return retried(bytes, [bytes] { return __libc_pvalloc(bytes); });
}

} // extern "C"

#endif
