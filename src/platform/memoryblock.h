#pragma once

// Blocks of memory of their own, apart from malloc's heap: freeing one hands its address
// space back to the system at once.

#include <cstddef>

namespace platform {

// A block of bytes, committed and touched so that it counts under limits that see only
// used pages; nullptr where there is no room for it.
void* mapBlock(std::size_t bytes) noexcept;
// Gives back a block mapBlock returned, with the size it was asked for.
void unmapBlock(void* block, std::size_t bytes) noexcept;

} // namespace platform
