#include "memoryblock.h"

#include <sys/mman.h>

namespace platform {

void* mapBlock(std::size_t bytes) noexcept
{
    // MAP_POPULATE asks for the pages to be faulted in now, not at first touch.
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null.
    return mapped == MAP_FAILED ? nullptr : mapped;
}

void unmapBlock(void* block, std::size_t bytes) noexcept
{
    munmap(block, bytes);
}

} // namespace platform
