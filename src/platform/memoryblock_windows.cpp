#include "memoryblock.h"

#include <cstring>
#include <windows.h>

namespace platform {

void* mapBlock(std::size_t bytes) noexcept
{
    void* block = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    // Committed pages count against the commit limit already; touched, they are in the
    // working set too, as on systems where only touched pages count.
    if (block)
        std::memset(block, 0, bytes);
    return block;
}

void unmapBlock(void* block, std::size_t) noexcept
{
    VirtualFree(block, 0, MEM_RELEASE); // a whole reservation is freed with size 0
}

} // namespace platform
