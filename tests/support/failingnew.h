#pragma once

// Allocation failure on demand, for the tests of what a failure leaves. Included by exactly
// one source file of a test binary, which then has its own operator new; the program itself
// has no such hook.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace failingnew {
// The next allocation of at least this many bytes throws; 0: none.
inline std::size_t fromSize = 0;
// The allocation this many allocations from now throws; -1: none.
inline long afterCount = -1;
// Called just before an allocation fails, to look at the program at that moment.
inline void (*atFailure)() = nullptr;
} // namespace failingnew

void* operator new(std::size_t size)
{
    using namespace failingnew;
    const bool bySize = fromSize != 0 && size >= fromSize;
    const bool byCount = afterCount >= 0 && afterCount-- == 0;
    if (bySize || byCount) {
        fromSize = 0;
        afterCount = -1;
        if (atFailure)
            atFailure();
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The operator new above hands out malloc's memory; where GCC inlines a delete but not the
// new it pairs with (MinGW), it takes free for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop
