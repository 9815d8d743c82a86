// A long session of create, overlap and delete: memory comes back after every delete.

#include "bitmap.h"
#include "layout.h"
#include "sanitizers.h"
#include "scene.h"

#include <cstddef>
#include <gtest/gtest.h>

#if OVERLAP_ASAN
#include <sanitizer/lsan_interface.h>
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) || defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

namespace {

constexpr std::int32_t Width = Layout::ImagePaint.width;
constexpr std::int32_t Height = Layout::ImagePaint.height;

// Heap bytes the process holds right now; 0 when a tool such as valgrind has taken malloc
// over.
std::size_t heapInUse()
{
#if OVERLAP_ASAN
    return __sanitizer_get_current_allocated_bytes(); // mallinfo2 sees nothing under ASan
#elif defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // arena and mmap-ed blocks
#elif defined(__EMSCRIPTEN__)
    return static_cast<std::size_t>(mallinfo().uordblks); // the page's malloc has no mallinfo2
#else
    return 0;
#endif
}

// A user who keeps clicking for a long time: batches of every size, overlaps computed once or
// twice, a picture after each step, then everything deleted. Each delete must hand all of it
// back, so that the session can go on for ever.
TEST(LongSession, MemoryReturnsToItsStartAfterEveryDelete)
{
#if !OVERLAP_ASAN && !defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "the heap is measured with mallinfo, which this C library lacks";
#endif
    Scene scene;
    Bitmap drawingArea;
    drawingArea.setWidth(Width);
    drawingArea.setHeight(Height);
    scene.InitBitmap(Width, Height);
    // A first picture, so that anything painting sets up once belongs to the start.
    scene.DrawAll(drawingArea.canvas());

    // Far below what one cycle holds, so a list that is not given back cannot hide in it.
    constexpr std::size_t Slack = 64 * 1024;
    const std::size_t start = heapInUse();
    if (start == 0)
        GTEST_SKIP() << "the heap cannot be measured: another malloc (valgrind's?) stands in";
    for (int cycle = 0; cycle < 60; ++cycle) {
        for (std::int32_t batch = 1 + cycle % 50; scene.RechtList().size() < 400; batch += 7)
            scene.CreateRechtecke(batch % 50 + 1, Width, Height);
        scene.DrawAll(drawingArea.canvas());
        scene.CalcOverlaps();
        if (cycle % 3 == 0)
            scene.CalcOverlaps(); // without emptying the list first: every overlap twice
        scene.DrawAll(drawingArea.canvas());
        ASSERT_GT(scene.CalcArea(), 0) << "cycle " << cycle;

        std::size_t listBytes = scene.RechtList().size() * sizeof(TBaseRecht);
        for (const PairOverlaps::Layer& layer : scene.OverlapList().Layers())
            listBytes += layer.rects->size() * sizeof(TRect);
        ASSERT_GE(heapInUse(), start + listBytes) << "the measure must see the lists";

        scene.ClearRechtList();
        scene.ClearOverlapList();
        scene.ClearBitmap(drawingArea.canvas());
        ASSERT_LE(heapInUse(), start + Slack) << "cycle " << cycle;
    }
#if OVERLAP_ASAN
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

} // namespace
