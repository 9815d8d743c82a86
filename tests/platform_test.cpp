// The platform seam: the memory blocks it hands out and malloc's tuning.

#include "heaptuning.h"
#include "memoryblock.h"
#include "sanitizers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#endif

namespace {

TEST(MemoryBlock, IsWritableThroughoutAndGivenBack)
{
    for (const std::size_t bytes :
         {std::size_t{4096}, std::size_t{256} << 10, std::size_t{8} << 20}) {
        auto* block = static_cast<unsigned char*>(platform::mapBlock(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_EQ(block[0], 0) << "fresh memory reads as zero";
        EXPECT_EQ(block[bytes - 1], 0);
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(block[bytes / 2], 0xA5);
        platform::unmapBlock(block, bytes);
    }
}

// Under a limit on memory actually used (a cgroup, no room to overcommit) only pages in
// memory count: a block that is merely mapped would hold nothing for the report.
TEST(MemoryBlock, IsInMemoryWhenHandedOut)
{
#if !defined(__unix__)
    GTEST_SKIP() << "pages in memory are asked for with mincore, which this system lacks";
#else
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (const std::size_t bytes : {std::size_t{256} << 10, std::size_t{8} << 20}) {
        void* block = platform::mapBlock(bytes);
        ASSERT_NE(block, nullptr) << bytes;
        std::vector<unsigned char> inMemory((bytes + page - 1) / page);
        ASSERT_EQ(mincore(block, bytes, inMemory.data()), 0) << bytes;
        const auto missing = std::count_if(inMemory.begin(), inMemory.end(),
                                           [](unsigned char flags) { return (flags & 1) == 0; });
        EXPECT_EQ(missing, 0) << "of " << inMemory.size() << " pages of a block of " << bytes;
        platform::unmapBlock(block, bytes);
    }
#endif
}

TEST(MemoryBlock, TooLargeForTheAddressSpaceIsRefused)
{
    // More than any 64-bit system maps: the answer is no block, not an exception or a crash.
    EXPECT_EQ(platform::mapBlock(std::size_t{1} << 62), nullptr);
}

// Left to itself, glibc's malloc raises its mapping bound after a large block is freed and
// keeps the next large blocks in the heap, which does not shrink; tuned, every block above
// 128 KiB keeps its own mapping.
TEST(HeapTuning, LargeBlocksKeepTheirOwnMappingAfterALargeFree)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "malloc is tuned only with glibc, which this C library is not";
#else
    if (OVERLAP_ASAN)
        GTEST_SKIP() << "AddressSanitizer's malloc stands in for glibc's, which is the one tuned";
    platform::tuneHeap();
    // Through volatile pointers, so that the compiler cannot leave out an unused malloc.
    void* volatile large = std::malloc(std::size_t{4} << 20);
    ASSERT_NE(large, nullptr);
    std::free(large); // would raise the bound untuned
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void* volatile block = std::malloc(std::size_t{512} << 10);
    ASSERT_NE(block, nullptr);
    const std::size_t mappedWith = mallinfo2().hblkhd;
    std::free(block);
    EXPECT_GE(mappedWith, mappedBefore + (std::size_t{512} << 10));
    platform::trimHeap(); // must not disturb what the heap still holds
#endif
}

} // namespace
