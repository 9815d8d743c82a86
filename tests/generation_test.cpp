// The random source and CreateRechtecke: the exact rectangles of the first batches, and the
// edges of count, width and height.

#include "layout.h"
#include "reference.h"
#include "scene.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Pins down the random source and the rectangles that CreateRechtecke builds from it. Every test
// starts from a fresh RandomSource or Scene, whose sequence begins at the same state, so exact
// coordinates can be expected and separate scenes compared rectangle by rectangle. The expected
// values depend on the order and number of draws per rectangle: one draw more, fewer or swapped
// shifts everything after it.
constexpr std::int32_t Width = Layout::ImagePaint.width;
constexpr std::int32_t Height = Layout::ImagePaint.height;

TEST(Random, FollowsTheFixedRuleAndAdvancesEvenForZero)
{
    RandomSource random;
    EXPECT_EQ(random.Random(410), 0); // state 1
    EXPECT_EQ(random.State(), 1u);
    EXPECT_EQ(random.Random(0), 0);
    // The second step gives 134775814, although a range of 0 leaves no choice of result.
    EXPECT_EQ(random.State(), 1u * 134775813u + 1u);
    EXPECT_EQ(random.Random(1), 0);

    RandomSource a, b;
    // The two sources draw with different ranges, so equal states show that the range scales the
    // result but never enters the state.
    for (int n : {0, 1, 50, 1000000}) {
        const std::int32_t value = a.Random(n);
        b.Random(7);
        EXPECT_EQ(a.State(), b.State());
        if (n > 0) {
            EXPECT_GE(value, 0);
            EXPECT_LT(value, n);
        }
    }
}

TEST(CreateRechtecke, FirstRectanglesOfAFreshProcess)
{
    Scene scene;
    scene.CreateRechtecke(2, Width, Height);
    ASSERT_EQ(scene.RechtList().size(), 2u);

    const TBaseRecht& first = scene.RechtList()[0];
    EXPECT_EQ(first.X, 0);
    EXPECT_EQ(first.Y, 12);
    // Around the reference point (0, 12) the margins are 43 left, 23 up, 53 right and 20 down.
    // Edges may be negative; nothing clips them to the drawing area.
    EXPECT_EQ(boxOf(first), (Box{-43, -11, 53, 32}));
    // Corner 1 is right and top, corner 3 left and bottom; the second index picks x (0) or y (1).
    EXPECT_EQ(first.GetCorner(1, 0), 53);
    EXPECT_EQ(first.GetCorner(1, 1), -11);
    EXPECT_EQ(first.GetCorner(3, 0), -43);
    EXPECT_EQ(first.GetCorner(3, 1), 32);
    EXPECT_EQ(first.Color, SceneColors::Rectangle);

    const TBaseRecht& second = scene.RechtList()[1];
    EXPECT_EQ(second.X, 130);
    EXPECT_EQ(second.Y, 63);
    EXPECT_EQ(boxOf(second), (Box{97, 49, 158, 94}));
}

TEST(CreateRechtecke, SequenceGoesOnAcrossADelete)
{
    // The third rectangle must be the same either way: clearing the lists must not restart the
    // random sequence.
    for (bool deleteBetween : {false, true}) {
        Scene scene;
        scene.CreateRechtecke(2, Width, Height);
        if (deleteBetween) {
            scene.ClearRechtList();
            scene.ClearOverlapList();
        }
        scene.CreateRechtecke(1, Width, Height);
        const TBaseRecht& third = scene.RechtList().back();
        EXPECT_EQ(scene.RechtList().size(), deleteBetween ? 1u : 3u);
        EXPECT_EQ(third.X, 28);
        EXPECT_EQ(third.Y, 331);
        EXPECT_EQ(boxOf(third), (Box{0, 276, 40, 355}));
    }
}

TEST(CreateRechtecke, CountOfZeroOrLessCreatesNothingAndTakesNoRandomNumber)
{
    // The minimum is included because negating it overflows and reading it as unsigned gives 2^31.
    for (std::int32_t count : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        Scene scene;
        scene.CreateRechtecke(1, Width, Height);
        const std::uint32_t state = scene.Random().State();
        scene.CreateRechtecke(count, Width, Height);
        EXPECT_EQ(scene.RechtList().size(), 1u) << count;
        EXPECT_EQ(scene.Random().State(), state) << count;
    }
}

TEST(CreateRechtecke, ZeroWidthOrHeightPinsTheReferencePointButAdvances)
{
    Scene zeroWidth, zeroHeight, normal;
    zeroWidth.CreateRechtecke(20, 0, Height);
    zeroHeight.CreateRechtecke(20, Width, 0);
    normal.CreateRechtecke(20, Width, Height);
    // X and Y come from separate draws, so pinning one to 0 must leave the other as in the normal
    // scene.
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(zeroWidth.RechtList()[i].X, 0);
        EXPECT_EQ(zeroWidth.RechtList()[i].Y, normal.RechtList()[i].Y);
        EXPECT_EQ(zeroHeight.RechtList()[i].Y, 0);
        EXPECT_EQ(zeroHeight.RechtList()[i].X, normal.RechtList()[i].X);
    }
    EXPECT_EQ(zeroWidth.Random().State(), normal.Random().State());
    EXPECT_EQ(zeroHeight.Random().State(), normal.Random().State());
}

TEST(CreateRechtecke, EveryRectangleHasMarginsOfTenToFiftyNine)
{
    Scene scene;
    scene.CreateRechtecke(5000, Width, Height);
    for (const TBaseRecht& r : scene.RechtList()) {
        const Box b = boxOf(r);
        ASSERT_GE(r.X, 0);
        ASSERT_LT(r.X, Width);
        ASSERT_GE(r.Y, 0);
        ASSERT_LT(r.Y, Height);
        for (int margin : {r.X - b.left, b.right - r.X, r.Y - b.top, b.bottom - r.Y}) {
            ASSERT_GE(margin, 10);
            ASSERT_LE(margin, 59);
        }
    }
}

TEST(CreateRechtecke, NegativeSizeIsTakenAsUnsigned)
{
    // Random(-1) ranges over all 2^32 values, so reference points land anywhere, negative
    // ones included; the margins are still measured in 32-bit wrap-around arithmetic.
    Scene scene;
    scene.CreateRechtecke(2000, -1, -1);
    const auto margin = [](std::int32_t from, std::int32_t to) {
        // Unsigned subtraction stays defined across the int limits: from 2147483640 to -2147483636
        // it gives 20, where signed subtraction would overflow.
        return static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from);
    };
    bool negative = false;
    for (const TBaseRecht& r : scene.RechtList()) {
        const Box b = boxOf(r);
        for (std::uint32_t m : {margin(r.X, b.right), margin(r.Y, b.bottom), margin(b.top, r.Y),
                                margin(b.left, r.X)}) {
            ASSERT_GE(m, 10u);
            ASSERT_LE(m, 59u);
        }
        // Wants one rectangle with both coordinates negative, which a size taken as signed or
        // clamped to 0 might never give.
        negative = negative || (r.X < 0 && r.Y < 0);
    }
    EXPECT_TRUE(negative);
}

TEST(ClearList, EmptiesGivesMemoryBackAndStaysUsable)
{
    Scene scene;
    scene.ClearRechtList(); // empty: nothing happens
    EXPECT_TRUE(scene.RechtList().empty());

    scene.CreateRechtecke(30, Width, Height);
    scene.ClearRechtList();
    EXPECT_TRUE(scene.RechtList().empty());
    // A vector's clear() alone would keep its capacity, so this demands that the storage itself is
    // released.
    EXPECT_EQ(scene.RechtList().capacity(), 0u);

    scene.CreateRechtecke(1, Width, Height);
    ASSERT_EQ(scene.RechtList().size(), 1u);
    EXPECT_EQ(scene.RechtList()[0].Color, SceneColors::Rectangle);
}

} // namespace
