// The operator new of the test binaries that make allocations fail on demand.

#include "failingnew.h"

#include <cstdlib>
#include <new>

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
