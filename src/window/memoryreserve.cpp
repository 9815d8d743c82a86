// The reserve: a mapped block and blocks in malloc's heap, taken back in small steps.

#include "memoryreserve.h"

#include "heaptuning.h"
#include "memoryblock.h"

#include <cstdlib>
#include <cstring>

void MemoryReserve::refill() noexcept
{
    // The heap's blocks first: they take what the report left free in the heap, before
    // malloc_trim hands that back.
    for (void*& heapBlock : heapBlocks) {
        if (!heapBlock && (heapBlock = std::malloc(HeapBlockSize)))
            std::memset(heapBlock, 0, HeapBlockSize); // touched, so that it is really there
    }
    if (bytes == Full)
        return;           // the usual case, before every command: nothing to do
    platform::trimHeap(); // what else the report freed goes back, so that the block fits again
    if (block)
        platform::unmapBlock(block, bytes); // a part held is taken again within the larger block
    block = nullptr;
    bytes = 0;
    // In small steps, so that little room is left untaken: the reserve is for the report,
    // not for the next command.
    for (std::size_t size = Full; size >= Least; size -= Least) {
        if (void* mapped = platform::mapBlock(size)) {
            block = mapped;
            bytes = size;
            return;
        }
    }
}

void MemoryReserve::release() noexcept
{
    if (block)
        platform::unmapBlock(block, bytes);
    block = nullptr;
    bytes = 0;
    for (void*& heapBlock : heapBlocks) {
        std::free(heapBlock);
        heapBlock = nullptr;
    }
}
