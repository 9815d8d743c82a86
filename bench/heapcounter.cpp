// A replaced operator new that counts the live heap and its peak.

#include "heapcounter.h"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// The benchmarks run on one thread; nothing here needs to be atomic.
bool measuring = false;
std::int64_t live = 0;
std::int64_t peak = 0;

void* allocate(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    if (measuring) {
        live += static_cast<std::int64_t>(malloc_usable_size(p));
        peak = std::max(peak, live);
    }
    return p;
}

void release(void* p) noexcept
{
    // Blocks from before the start lower the level below zero, which is fine: only the
    // peak above the start is reported.
    if (measuring && p != nullptr)
        live -= static_cast<std::int64_t>(malloc_usable_size(p));
    std::free(p);
}

} // namespace

namespace heap {

void startMeasuring()
{
    live = 0;
    peak = 0;
    measuring = true;
}

std::int64_t stopMeasuring()
{
    measuring = false;
    return peak;
}

} // namespace heap

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void operator delete(void* p) noexcept
{
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
