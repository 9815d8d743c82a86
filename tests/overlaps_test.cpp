// CalcOverlaps and CalcArea: the touching rule, containment, pair order, the listed batches
// and sums, and random scenes against the plain pair loop.

#include "layout.h"
#include "reference.h"
#include "scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <utility>

namespace {

// Fills a Scene with rectangles, generated by CreateRechtecke or placed by AddRecht, lets
// CalcOverlaps append a box for each overlapping pair, and reads the result back as plain Box
// values and as the total of CalcArea. Expected values are written out here or worked out by plain
// helpers such as naiveOverlaps and areaOf. Each test builds its own Scene, because the generator
// carries on where it stopped and the lists grow until they are cleared. A Box is left, top,
// right, bottom, with right and bottom just outside it.
constexpr std::int32_t Width = Layout::ImagePaint.width;
constexpr std::int32_t Height = Layout::ImagePaint.height;

// The first ten rectangles of a new Scene, in list order; the position here is the number used for
// pairs below. Several tests count on these same ten, so every Scene has to start the sequence
// afresh.
const std::vector<Box> FirstBatch = {
    {-43, -11, 53, 32},   {97, 49, 158, 94},   {0, 276, 40, 355},    {292, 84, 361, 181},
    {43, 78, 99, 151},    {139, 10, 250, 82},  {184, 332, 252, 360}, {163, -40, 244, 18},
    {276, 234, 352, 298}, {367, 210, 450, 275}};

const std::vector<Box> SecondBatch = {
    {-3, 269, 69, 358},   {331, 224, 416, 279}, {268, 240, 336, 312}, {200, 326, 285, 364},
    {56, 308, 132, 368},  {37, 23, 94, 79},     {102, 14, 156, 107},  {2, -27, 46, 72},
    {200, 145, 297, 206}, {315, 42, 348, 68}};

std::vector<TBaseRecht> listOf(const std::vector<Box>& boxes)
{
    std::vector<TBaseRecht> list;
    for (const Box& b : boxes)
        list.push_back(rechtOf(b));
    return list;
}

TEST(Batches, FirstBatchGivesThreeOverlaps)
{
    Scene scene;
    scene.CreateRechtecke(10, Width, Height);
    EXPECT_EQ(boxesOf(scene.RechtList()), FirstBatch);

    // These come from the pairs (1,4), (1,5) and (5,7). For (1,4) the left is max(97, 43) = 97,
    // the top max(49, 78) = 78, the right min(158, 99) = 99 and the bottom min(94, 151) = 94: 2 x
    // 16 = 32 pixels.
    const std::vector<Box> expected = {{97, 78, 99, 94}, {139, 49, 158, 82}, {163, 10, 244, 18}};
    for (int run = 0; run < 2; ++run) { // again after emptying: the same, nothing accumulates
        scene.ClearOverlapList();
        scene.CalcOverlaps();
        EXPECT_EQ(boxesOf(scene.OverlapList()), expected);
        EXPECT_EQ(scene.CalcArea(), 32 + 627 + 648);
    }
}

TEST(Batches, SecondBatchGivesSeventeenOverlapsInPairOrder)
{
    Scene scene;
    scene.CreateRechtecke(10, Width, Height);
    scene.CreateRechtecke(10, Width, Height);
    std::vector<Box> all = FirstBatch;
    all.insert(all.end(), SecondBatch.begin(), SecondBatch.end());
    ASSERT_EQ(boxesOf(scene.RechtList()), all);

    // Sorted by the lower number, then by the higher one, which is the order CalcOverlaps has to
    // keep. The second batch has the numbers 10 to 19, so (2, 10) joins both batches.
    const std::pair<std::size_t, std::size_t> pairs[] = {
        {0, 15}, {0, 17}, {1, 4},  {1, 5},  {1, 16}, {2, 10},  {3, 18},  {4, 15}, {5, 7},
        {5, 16}, {6, 13}, {8, 11}, {8, 12}, {9, 11}, {10, 14}, {11, 12}, {15, 17}};
    std::vector<Box> expected;
    // The result is dereferenced unchecked, so only pairs that do overlap may be listed above.
    for (auto [i, j] : pairs)
        expected.push_back(*intersection(all[i], all[j]));

    scene.CalcOverlaps();
    const std::vector<Box> got = boxesOf(scene.OverlapList());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got[5], FirstBatch[2]);              // rectangle 2 lies inside rectangle 10
    EXPECT_EQ(got[1], (Box{2, -11, 46, 32}));      // reaches above the drawing area
    EXPECT_EQ(got[13], (Box{367, 224, 416, 275})); // reaches past its right edge
    EXPECT_EQ(scene.CalcArea(), areaOf(expected));
}

TEST(Batches, ThirdBatchAfterDeleteContinuesTheSequence)
{
    Scene scene;
    scene.CreateRechtecke(10, Width, Height);
    scene.CreateRechtecke(10, Width, Height);
    scene.ClearRechtList();
    scene.ClearOverlapList();
    scene.CreateRechtecke(10, Width, Height);
    scene.CalcOverlaps();
    // Six, not the three of the first batch: deleting empties the lists but does not set the
    // generator back.
    EXPECT_EQ(scene.OverlapList().size(), 6u);
    EXPECT_EQ(boxesOf(scene.OverlapList()), naiveOverlaps(scene.RechtList()));
}

TEST(CalcOverlaps, PairsOfRectangles)
{
    struct Case {
        const char* name;
        Box a, b;
        std::vector<Box> overlaps;
    };
    // An overlap needs the larger left to be less than the smaller right, and the same for top and
    // bottom, so equal edges give nothing. The inverted box yields left max(0, 60) = 60 and right
    // min(100, 40) = 40, hence no overlap although its corners lie inside the large one.
    const Case cases[] = {
        {"right edge on left edge", {0, 0, 10, 10}, {10, 0, 20, 10}, {}},
        {"bottom edge on top edge", {0, 0, 10, 10}, {0, 10, 10, 20}, {}},
        {"corner point only", {0, 0, 10, 10}, {10, 10, 20, 20}, {}},
        {"one pixel in common", {0, 0, 10, 10}, {9, 9, 20, 20}, {{9, 9, 10, 10}}},
        {"inner inside outer", {0, 0, 100, 100}, {10, 20, 30, 40}, {{10, 20, 30, 40}}},
        {"equal", {5, 6, 7, 8}, {5, 6, 7, 8}, {{5, 6, 7, 8}}},
        {"crossing", {0, 10, 100, 20}, {40, 0, 50, 100}, {{40, 10, 50, 20}}},
        {"outside the area", {-100, -100, -20, -20}, {-50, -60, 0, 0}, {{-50, -60, -20, -20}}},
        {"empty one inside", {0, 0, 100, 100}, {50, 50, 50, 60}, {}},
        {"inverted one across", {0, 0, 100, 100}, {60, 60, 40, 40}, {}},
    };
    for (const Case& c : cases) {
        Scene scene;
        for (const TBaseRecht& recht : listOf({c.a, c.b}))
            scene.AddRecht(recht);
        scene.CalcOverlaps();
        EXPECT_EQ(boxesOf(scene.OverlapList()), c.overlaps) << c.name;
    }
}

TEST(CalcOverlaps, ThreeRectanglesWithACommonRegion)
{
    Scene scene;
    for (const TBaseRecht& recht : listOf({{0, 0, 10, 10}, {5, 5, 15, 15}, {2, 3, 8, 9}}))
        scene.AddRecht(recht);
    scene.CalcOverlaps();
    const std::vector<Box> expected = {{5, 5, 10, 10}, {2, 3, 8, 9}, {5, 5, 8, 9}};
    EXPECT_EQ(boxesOf(scene.OverlapList()), expected);
    // The region (5,5)-(8,9) lies in all three overlaps: counted three times.
    EXPECT_EQ(scene.CalcArea(), 25 + 36 + 12);
    // An overlap carries its place in its corners and leaves X and Y at zero. Corners 1 and 2
    // share one coordinate, corners 3 and 2 the other, so the edges stay parallel to the axes.
    for (const TBaseRecht& o : scene.OverlapList()) {
        EXPECT_EQ(o.X, 0);
        EXPECT_EQ(o.Y, 0);
        EXPECT_EQ(o.Color, Colors::Black);
        EXPECT_EQ(o.GetCorner(1, 0), o.GetCorner(2, 0));
        EXPECT_EQ(o.GetCorner(3, 1), o.GetCorner(2, 1));
    }
}

TEST(CalcOverlaps, NoPairNoOverlapAndAreaZero)
{
    for (std::size_t count : {0u, 1u}) {
        Scene scene;
        scene.CreateRechtecke(static_cast<std::int32_t>(count), Width, Height);
        scene.CalcOverlaps();
        EXPECT_TRUE(scene.OverlapList().empty());
        EXPECT_EQ(scene.CalcArea(), 0);
    }
}

TEST(CalcOverlaps, AppendsBehindWhatTheListHolds)
{
    Scene scene;
    scene.CreateRechtecke(10, Width, Height);
    scene.CalcOverlaps();
    scene.CalcOverlaps();
    // The second run repeats the whole sequence behind the first, so the expected list is this one
    // twice in a row, not each overlap doubled in place.
    const std::vector<Box> once = naiveOverlaps(scene.RechtList());
    std::vector<Box> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(boxesOf(scene.OverlapList()), twice);
    EXPECT_EQ(scene.CalcArea(), 2 * areaOf(once));
}

TEST(CalcOverlaps, MatchesThePlainPairLoopOnRandomScenes)
{
    std::mt19937 gen(12345);
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::uniform_int_distribution<std::int32_t> near(-80, 80);
    std::uniform_int_distribution<std::int32_t> any(min, max);
    std::uniform_int_distribution<int> kind(0, 9);
    for (int round = 0; round < 40; ++round) {
        Scene scene;
        // Runs from 1 to 274 and meets 64 exactly in round 9 (1 + 9 x 7); 127 and 134 lie on
        // either side of 128.
        const int n = 1 + round * 7; // sizes across the 64-rectangle block boundaries
        for (int k = 0; k < n; ++k) {
            // Mostly small boxes around the origin, some empty or inverted, some at the extremes.
            const bool extreme = kind(gen) == 0;
            // The choice is made once per rectangle, so an extreme one takes all four coordinates
            // from the full int range, where right minus left may not fit in 32 bits. Independent
            // draws are what produce inverted boxes.
            auto coordinate = [&] { return extreme ? any(gen) : near(gen); };
            scene.AddRecht(rechtOf({coordinate(), coordinate(), coordinate(), coordinate()}));
        }
        scene.CalcOverlaps();
        ASSERT_EQ(boxesOf(scene.OverlapList()), naiveOverlaps(scene.RechtList()))
            << "round " << round;
    }
}

TEST(CalcArea, SumsBeyondThirtyTwoBits)
{
    // Crowded rectangles overlap almost pairwise; the true sum passes 2^31.
    Scene scene;
    scene.CreateRechtecke(2000, 50, 50);
    scene.CalcOverlaps();
    const std::int64_t expected = naivePairSum(scene.RechtList()).area;
    // Guards the test's own premise: with a smaller sum, the next check would not show that the
    // total is kept in 64 bits. The 1,999,000 pairs need about 1,075 pixels each on average.
    EXPECT_GT(expected, std::int64_t{std::numeric_limits<std::int32_t>::max()});
    EXPECT_EQ(scene.CalcArea(), expected);
}

TEST(OverlapList, KeepsTheRectanglesItWasComputedFrom)
{
    Scene scene;
    scene.CreateRechtecke(10, Width, Height);
    scene.CalcOverlaps();
    const std::vector<Box> overlaps = boxesOf(scene.OverlapList());
    const std::int64_t area = scene.CalcArea();
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps run in turn on one Scene, each starting from the list the last one left, with no
    // new CalcOverlaps. Stored overlaps therefore must not follow the live rectangle list.
    const Step steps[] = {
        {"a later create", [&] { scene.CreateRechtecke(10, Width, Height); }},
        {"a changed rectangle",
         [&] {
             // A copy, since ClearRechtList empties the list it is taken from.
             std::vector<TBaseRecht> changed = scene.RechtList();
             changed[1] = rechtOf({0, 0, 400, 400});
             scene.ClearRechtList();
             for (const TBaseRecht& recht : changed)
                 scene.AddRecht(recht);
         }},
        {"an emptied list filled anew",
         [&] {
             scene.ClearRechtList();
             scene.CreateRechtecke(30, Width, Height);
         }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(boxesOf(scene.OverlapList()), overlaps) << step.name;
        EXPECT_EQ(scene.CalcArea(), area) << step.name;
    }
}

// The area is summed over a grid of unit cells where the rectangles lie close together, and
// pair by pair where the grid would be too large. Both must give the plain loop's sum.
TEST(CalcArea, GridAndPairByPairAgree)
{
    struct Case {
        const char* name;
        std::vector<Box> far; // added to a generated scene
    };
    // The two boxes near -2^30 overlap each other in 6 x 6 = 36 pixels. The box at the int limits
    // is 2^32 - 1 wide, too much for 32 bits, yet each overlap with it is cut down to its
    // generated partner.
    const Case cases[] = {
        {"generated alone: the grid", {}},
        {"one far away: pair by pair", {{1 << 20, 1 << 20, (1 << 20) + 5, (1 << 20) + 5}}},
        {"two far apart, overlapping: pair by pair",
         {{-(1 << 30), 0, -(1 << 30) + 9, 9}, {-(1 << 30) + 3, 3, -(1 << 30) + 20, 20}}},
        {"at the int limits: pair by pair",
         {{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
           std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()}}},
        {"just within the grid", {{1900, 1900, 1950, 1950}}},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.CreateRechtecke(600, Width, Height);
        for (const Box& b : c.far)
            scene.AddRecht(rechtOf(b));
        scene.CalcOverlaps();
        EXPECT_EQ(scene.CalcArea(), areaOf(naiveOverlaps(scene.RechtList()))) << c.name;
        EXPECT_EQ(scene.OverlapList().size(), naiveOverlaps(scene.RechtList()).size()) << c.name;
    }
}

} // namespace
