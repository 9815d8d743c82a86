#pragma once

// The memory the error report needs, held back while commands run.

#include <cstddef>

// Memory held back while commands run, so that reporting their failure still finds room
// when a command has used up the rest. Two kinds: a block mapped on its own, whose release
// gives address space back at once, for the report's larger needs; and small blocks in
// malloc's heap, whose release leaves them mapped and free for the report's small needs
// even where the process is held below what it already uses.
class MemoryReserve {
public:
    static constexpr std::size_t Full = 8 * 1024 * 1024;
    static constexpr std::size_t Least = 256 * 1024;
    static constexpr std::size_t HeapBlockCount = 32;
    static constexpr std::size_t HeapBlockSize = 64 * 1024; // below malloc's mapping threshold

    MemoryReserve() = default; // holds nothing until the first refill
    ~MemoryReserve() { release(); }
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // Holds as much of the reserve as there is room for now; the mapped block to within
    // Least, or nothing with less room than that.
    void refill() noexcept;
    void release() noexcept;

private:
    void* block = nullptr;
    std::size_t bytes = 0;
    void* heapBlocks[HeapBlockCount] = {};
};
