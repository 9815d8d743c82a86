#pragma once

// How much a new handler that lends the memory reserve gives before it is spent.

#include <cstddef>
#include <new>

// The parts the reserve holds now, given to an allocator that finds no memory one at a time
// until it is spent; none are left.
inline std::size_t partsUntilSpent(std::new_handler lend)
{
    std::size_t parts = 0;
    try {
        for (;;) {
            lend();
            ++parts;
        }
    } catch (const std::bad_alloc&) {
    }
    return parts;
}
