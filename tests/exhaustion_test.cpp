// Running out of memory inside the scene: what a failed create or overlap leaves behind.

#include "addressspace.h"
#include "layout.h"
#include "reference.h"
#include "scene.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <new>

namespace {

constexpr std::int32_t Width = Layout::ImagePaint.width;
constexpr std::int32_t Height = Layout::ImagePaint.height;

bool same(const std::vector<TBaseRecht>& a, const std::vector<TBaseRecht>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(boxOf(a[i]) == boxOf(b[i])) || a[i].X != b[i].X || a[i].Y != b[i].Y ||
            a[i].Color != b[i].Color)
            return false;
    }
    return true;
}

// After a failure the user deletes and creates again: the scene must carry on exactly as one
// whose last click never happened.
void deleteAndCreateAgain(Scene& scene, Scene& reference)
{
    scene.ClearRechtList();
    scene.ClearOverlapList();
    scene.CreateRechtecke(10, Width, Height);
    scene.CalcOverlaps();
    reference.CreateRechtecke(10, Width, Height);
    const std::vector<TBaseRecht> batch(reference.RechtList().end() - 10,
                                        reference.RechtList().end());
    if (!same(scene.RechtList(), batch))
        finish(5, "the next batch differs from the one a scene without the failure creates");
    if (boxesOf(scene.OverlapList()) != naiveOverlaps(batch))
        finish(6, "the overlaps of the next batch are wrong");
}

constexpr std::size_t Headroom = 256u << 20;

// 20000 rectangles around the same few points: every pair overlaps. One record per overlap
// would need about 9 GB for the 2 * 10^8 of them; the overlap list holds the rectangles'
// edges, 320 KB, and finds the exact count and area within the limit.
[[noreturn]] void overlapsBeyondTheMemoryOfAList()
{
    limitAddressSpace(Headroom);
    Scene scene;
    scene.CreateRechtecke(20000, 10, 10);
    try {
        scene.CalcOverlaps();
    } catch (const std::bad_alloc&) {
        finish(1, "CalcOverlaps ran out of memory");
    }
    const PairSum expected = naivePairSum(scene.RechtList());
    if (scene.OverlapList().size() != expected.count)
        finish(2, "the count of overlaps is wrong");
    if (scene.CalcArea() != expected.area)
        finish(3, "the area is wrong");
    finish(0, "ok");
}

// With no room at all, the overlap computation fails and leaves both lists as they were.
[[noreturn]] void overlapsWithoutRoom()
{
    Scene scene, reference;
    scene.CreateRechtecke(10, Width, Height);
    reference.CreateRechtecke(10, Width, Height);
    scene.CalcOverlaps();
    const std::vector<Box> overlapsBefore = boxesOf(scene.OverlapList());
    scene.CreateRechtecke(5000, Width, Height);
    reference.CreateRechtecke(5000, Width, Height);
    const std::vector<TBaseRecht> all = scene.RechtList();
    limitAddressSpace(0);
    try {
        scene.CalcOverlaps();
        finish(1, "CalcOverlaps did not run out of memory");
    } catch (const std::bad_alloc&) {
    }
    if (!same(scene.RechtList(), all))
        finish(2, "RechtList changed");
    std::size_t k = 0; // compared without taking memory
    for (const TBaseRecht& o : scene.OverlapList()) {
        if (k >= overlapsBefore.size() || !(boxOf(o) == overlapsBefore[k]))
            finish(3, "OverlapList changed");
        ++k;
    }
    if (k != overlapsBefore.size())
        finish(3, "OverlapList changed");
    limitAddressSpace(Headroom); // memory is back

    deleteAndCreateAgain(scene, reference);
    finish(0, "ok");
}

[[noreturn]] void rectanglesBeyondTheMemory()
{
    limitAddressSpace(Headroom);
    Scene scene, reference;
    scene.CreateRechtecke(10, Width, Height);
    reference.CreateRechtecke(10, Width, Height);
    const std::vector<TBaseRecht> before = scene.RechtList();
    const std::uint32_t state = scene.Random().State();
    try {
        scene.CreateRechtecke(std::numeric_limits<std::int32_t>::max(), Width, Height);
        finish(1, "CreateRechtecke did not run out of memory");
    } catch (const std::bad_alloc&) {
    }
    if (!same(scene.RechtList(), before))
        finish(2, "RechtList changed");
    if (scene.Random().State() != state)
        finish(3, "the failed click used up random numbers");
    deleteAndCreateAgain(scene, reference);
    finish(0, "ok");
}

// The drawing area's picture is the first thing a command sizes after start.
[[noreturn]] void pictureBeyondTheMemory()
{
    Bitmap picture;
    picture.setWidth(Width);
    limitAddressSpace(64u << 10);
    try {
        picture.setHeight(Height);
        finish(1, "the picture did not run out of memory");
    } catch (const std::bad_alloc&) {
    }
    if (picture.width() != Width || picture.height() != 0 || !picture.image().isNull())
        finish(2, "the picture changed");
    picture.setHeight(2);
    if (picture.image().width() != Width || picture.image().height() != 2)
        finish(3, "the picture cannot be sized again");
    finish(0, "ok");
}

TEST(MemoryExhaustion, FailsCleanlyAndTheSceneCarriesOn)
{
    if (const char* why = whyNoAddressSpaceLimit())
        GTEST_SKIP() << why;
    // Each scenario in a freshly started child, so that no free memory left over from the
    // tests before it serves what is meant to fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*scenario)();
    };
    const Case cases[] = {{"CalcOverlaps beyond a list", overlapsBeyondTheMemoryOfAList},
                          {"CalcOverlaps", overlapsWithoutRoom},
                          {"CreateRechtecke", rectanglesBeyondTheMemory},
                          {"Bitmap", pictureBeyondTheMemory}};
    for (const Case& c : cases)
        EXPECT_EXIT(c.scenario(), ::testing::ExitedWithCode(0), "^ok") << c.name;
}

} // namespace
