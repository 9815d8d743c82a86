// An operator new for the real program, loaded with LD_PRELOAD: one allocation finds no
// memory, once; which one, and the signals, as failingcount.h says.

#include "failingcount.h"

#include <cstdlib>
#include <new>

namespace {

[[maybe_unused]] const bool listening = failingcount::listen();

} // namespace

void* operator new(std::size_t size)
{
    bool none = failingcount::countFindsNone();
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
