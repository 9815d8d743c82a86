// The reserve as room in a full heap, for code that uses what malloc returns unchecked.

#include "addressspace.h"
#include "heaptuning.h"
#include "memoryreserve.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Seen from outside, so that the compiler keeps the allocations whose blocks are never used.
void* volatile lastTaken = nullptr;

bool take(std::size_t size)
{
    void* block = std::malloc(size);
    lastTaken = block;
    return block != nullptr;
}

// Takes small blocks until the heap, which cannot grow, has none left; they stay taken.
void fillHeap()
{
    while (take(4096)) {
    }
}

[[noreturn]] void roomInAFullHeap()
{
    platform::tuneHeap();
    MemoryReserve reserve;
    reserve.refill();
    limitAddressSpace(0);
    fillHeap();
    if (MemoryReserve::heapHasRoom())
        finish(2, "room in a full heap, with no reserve lent");
    reserve.lendToAllocator();
    if (!MemoryReserve::heapHasRoom())
        finish(3, "the lent reserve gave no room");
    for (std::size_t i = 0; i < MemoryReserve::HeapRoomBlocks; ++i) {
        if (!take(MemoryReserve::HeapBlockSize))
            finish(4, "the room said to be there was not");
    }
    if (!reserve.drawnOn())
        finish(5, "drawing on the reserve went unsaid");
    // Taking the room again and again spends the reserve; then there is none, and no crash.
    for (int round = 0; MemoryReserve::heapHasRoom(); ++round) {
        if (round == 10000)
            finish(6, "the reserve is never spent");
        fillHeap();
    }
    finish(0, "ok");
}

TEST(MemoryReserve, GivesRoomInAFullHeapUntilItIsSpent)
{
    if (const char* why = whyNoAddressSpaceLimit())
        GTEST_SKIP() << why;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(roomInAFullHeap(), ::testing::ExitedWithCode(0), "^ok");
}

} // namespace
