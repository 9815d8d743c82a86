#pragma once

// The memory the error report needs, held back while commands run and lent to the allocator
// when memory runs out anywhere else.

#include <atomic>
#include <cstddef>

// Memory held back while commands run, so that reporting their failure still finds room
// when a command has used up the rest. Two kinds: a block mapped on its own, whose release
// gives address space back at once, for the report's larger needs; and small blocks in
// malloc's heap, whose release leaves them mapped and free for the report's small needs
// even where the process is held below what it already uses.
//
// Lent to the allocator, the reserve also keeps a failed allocation away from code that
// cannot survive one: Qt's event delivery and its X11 connection are not safe against an
// exception from any allocation inside them, nor against a null from malloc.
class MemoryReserve {
public:
    static constexpr std::size_t Full = 8 * 1024 * 1024;
    static constexpr std::size_t Least = 256 * 1024;
    static constexpr std::size_t HeapBlockCount = 32;
    static constexpr std::size_t HeapBlockSize = 64 * 1024; // below malloc's mapping threshold
    static constexpr std::size_t HeapRoomBlocks = 4;

    MemoryReserve() = default; // holds nothing until the first refill
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // Holds as much of the reserve as there is room for now; the mapped block to within
    // Least, or nothing with less room than that.
    void refill() noexcept;
    void release() noexcept;

    // From now on, while this reserve lives, an allocation through operator new, or through
    // malloc where the platform lets the program answer malloc's failures (glibc), that
    // finds no memory, on any thread, is given back part of the reserve and tried again; it
    // fails only once the reserve is spent, or on a thread that withholds it.
    void lendToAllocator() noexcept;
    // Room in malloc's heap for code that uses what malloc returns unchecked, as Qt's
    // painting does: whether HeapRoomBlocks blocks of HeapBlockSize can be had there now,
    // after the reserve lent to the allocator gave back as much as that takes.
    static bool heapHasRoom() noexcept;
    // Whether the allocator drew on the reserve since the last time this was asked.
    bool drawnOn() noexcept { return drawn.exchange(false); }

    // While one lives, an allocation on its thread that finds no memory fails at once: a
    // command's failure is undone and reported, and a probe for memory must see the lack.
    class Withheld {
    public:
        Withheld() noexcept;
        ~Withheld();
        Withheld(const Withheld&) = delete;
        Withheld& operator=(const Withheld&) = delete;

    private:
        void* previous;
    };

    // While one lives inside a command, the reserve is lent again on its thread: for the
    // window's own work there, its captions and what it tells screen readers, which Qt does
    // with memory it uses unchecked, so that a failure could be neither undone nor reported.
    class Lent {
    public:
        Lent() noexcept;
        ~Lent();
        Lent(const Lent&) = delete;
        Lent& operator=(const Lent&) = delete;

    private:
        bool wasWithheld;
    };

private:
    static void lendPart();                                   // the allocator's new handler
    static bool lendPartToMalloc(std::size_t bytes) noexcept; // malloc's, where there is one
    bool givePartBack() noexcept;
    // A part of the lending reserve given back, and the reserve marked as drawn on.
    static bool drawPart() noexcept;
    void refillHeld() noexcept;
    void releaseHeld() noexcept;

    void* block = nullptr;
    std::size_t bytes = 0;
    void* heapBlocks[HeapBlockCount] = {};
    std::atomic<bool> drawn{false};
};
