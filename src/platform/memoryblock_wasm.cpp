#include "memoryblock.h"

#include <cstdlib>

namespace platform {

// A page's memory only grows, and what it grows by is its own at once; there is no mapping
// apart from malloc's heap. A block from the heap is as good: freed, it is there for the
// next allocation, which is all the reserve asks of it.
void* mapBlock(std::size_t bytes) noexcept
{
    return std::malloc(bytes);
}

void unmapBlock(void* block, std::size_t) noexcept
{
    std::free(block);
}

} // namespace platform
