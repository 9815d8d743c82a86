// The reserve as room in a full heap, for code that uses what malloc returns unchecked, and
// as the second chance of a malloc that finds no memory.

#include "addressspace.h"
#include "heaptuning.h"
#include "mallocretry.h"
#include "memoryreserve.h"
#include "reserveparts.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <ostream>
#include <string>

namespace {

// Seen from outside, so that the compiler keeps the allocations whose blocks are never used.
void* volatile lastTaken = nullptr;

bool take(std::size_t size)
{
    void* block = std::malloc(size);
    lastTaken = block;
    return block != nullptr;
}

// What a paint of the window may take from malloc's heap, unchecked: four blocks below the
// mapping threshold.
constexpr std::size_t PaintBlocks = 4;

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
    for (std::size_t i = 0; i < PaintBlocks; ++i) {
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

// A plain malloc in a full heap: given part of the lent reserve, except on a thread that
// withholds it (unless it lends it again for a moment), for a block larger than the whole
// reserve, or inside the reserve's own refill, which would otherwise wait for itself.
[[noreturn]] void mallocInAFullHeap()
{
    platform::tuneHeap();
    MemoryReserve reserve;
    reserve.refill();
    limitAddressSpace(0);
    fillHeap();
    if (take(4096))
        finish(2, "room in a full heap, with no reserve lent");
    reserve.lendToAllocator();
    {
        const MemoryReserve::Withheld own;
        if (take(4096))
            finish(3, "given the reserve on a thread that withholds it");
        {
            const MemoryReserve::Lent again;
            if (!take(4096) || !reserve.drawnOn())
                finish(7, "not given the reserve where it was lent again");
        }
        fillHeap(); // what the part lent left free
        if (take(4096))
            finish(8, "given the reserve after it was lent again for a moment");
    }
    if (take(MemoryReserve::Full + MemoryReserve::HeapBlockCount * MemoryReserve::HeapBlockSize +
             1) ||
        reserve.drawnOn())
        finish(4, "the reserve drawn on for a block larger than all of it");
    if (!take(4096))
        finish(5, "a failed malloc was not given part of the reserve");
    if (!reserve.drawnOn())
        finish(6, "drawing on the reserve went unsaid");
    fillHeap();
    reserve.refill(); // its heap blocks find no room, and are not lent to from the reserve
    finish(0, "ok");
}

TEST(MemoryReserve, AnswersAFailedMallocWhereItIsLent)
{
    if (!platform::retriesFailedMalloc())
        GTEST_SKIP() << "malloc is the C library's own here (no glibc, or a sanitizer's)";
    if (const char* why = whyNoAddressSpaceLimit())
        GTEST_SKIP() << why;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(mallocInAFullHeap(), ::testing::ExitedWithCode(0), "^ok");
}

TEST(MemoryReserve, GivesRoomInAFullHeapUntilItIsSpent)
{
    if (const char* why = whyNoAddressSpaceLimit())
        GTEST_SKIP() << why;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(roomInAFullHeap(), ::testing::ExitedWithCode(0), "^ok");
}

// The heap's blocks and the mapped block.
constexpr std::size_t WholeParts = MemoryReserve::HeapBlockCount + 1;

struct Shortage {
    const char* name;
    std::size_t partsDrawn; // by allocations that found no memory
};

// Named in the test's name by what it is, not by its bytes.
void PrintTo(const Shortage& shortage, std::ostream* out)
{
    *out << shortage.name;
}

class ReserveAfter : public testing::TestWithParam<Shortage> {};

// However much a shortage drew, a refill once memory is back makes the reserve whole: the
// heap's blocks after a small one too, while the mapped block is still whole.
TEST_P(ReserveAfter, AShortageIsWholeAgainOnceRefilled)
{
    MemoryReserve reserve;
    reserve.refill();
    reserve.lendToAllocator();
    const std::new_handler lend = std::get_new_handler();
    ASSERT_NE(lend, nullptr);
    for (std::size_t i = 0; i < GetParam().partsDrawn; ++i)
        lend();
    EXPECT_TRUE(reserve.drawnOn());
    reserve.refill();
    EXPECT_EQ(partsUntilSpent(lend), WholeParts);
    EXPECT_EQ(partsUntilSpent(lend), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shortages, ReserveAfter,
                         testing::Values(Shortage{"OneSmallNeed", 1},
                                         Shortage{"ThePaintRoom", PaintBlocks},
                                         Shortage{"AllHeapBlocks", MemoryReserve::HeapBlockCount},
                                         Shortage{"AllOfIt", WholeParts}),
                         [](const testing::TestParamInfo<Shortage>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
