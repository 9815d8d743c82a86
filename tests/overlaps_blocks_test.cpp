// The block-wise pair search at the edges of its 64-rectangle blocks.

#include "layout.h"
#include "reference.h"
#include "scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The overlap list is counted, and summed where the coordinates are too far apart for a grid
// of cells, by testing pairs 64 at a time through per-block tables of edge ranks. These
// scenes aim at what that can get wrong: the edges of blocks, equal edges, empty rectangles
// and the int limits; and at the grid of cells with a scene of a million overlaps.

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Every pair overlaps, and every overlap has corners of its own.
std::vector<TBaseRecht> allOverlapping(int n)
{
    std::vector<TBaseRecht> list;
    for (int k = 0; k < n; ++k)
        list.push_back(rechtOf({k, (k * 37) % 100, 500 + (k * 53) % 100, 600 - (k * 11) % 50}));
    return list;
}

// Two grids of cells that touch without overlapping, the second shifted half a cell so that
// each of its cells overlaps four of the first.
std::vector<TBaseRecht> touchingGrids()
{
    std::vector<TBaseRecht> list;
    for (int shift : {0, 5})
        for (int row = 0; row < 9 - shift / 5; ++row)
            for (int column = 0; column < 9 - shift / 5; ++column)
                list.push_back(rechtOf({shift + 10 * column, shift + 10 * row,
                                        shift + 10 * column + 10, shift + 10 * row + 10}));
    return list;
}

// Empty and inverted rectangles spread over three blocks, inside rectangles they would
// otherwise overlap.
std::vector<TBaseRecht> withEmptyOnes()
{
    std::vector<TBaseRecht> list = allOverlapping(150);
    for (std::size_t k = 0; k < list.size(); k += 5)
        list[k] = rechtOf({100, 100, 100, 300}); // no width
    for (std::size_t k = 3; k < list.size(); k += 7)
        list[k] = rechtOf({400, 300, 200, 100}); // inverted
    return list;
}

// Edges at both ends of the int range, and empty rectangles whose edges lie at them too.
std::vector<TBaseRecht> atTheIntLimits()
{
    std::vector<TBaseRecht> list;
    for (int k = 0; k < 140; ++k) {
        switch (k % 4) {
        case 0:
            list.push_back(rechtOf({Min, Min, Max, Max}));
            break;
        case 1:
            list.push_back(rechtOf({Max - 1 - k, Min + k, Max, Max - k}));
            break;
        case 2:
            list.push_back(rechtOf({Max, k, Max, k + 10}));
            break;
        default:
            list.push_back(rechtOf({Min, Min + k, Min + 1 + k, Max}));
            break;
        }
    }
    return list;
}

std::vector<TBaseRecht> generated(std::int32_t count)
{
    Scene scene;
    scene.CreateRechtecke(count, Layout::ImagePaint.width, Layout::ImagePaint.height);
    return scene.RechtList();
}

TEST(CalcOverlapsBlocks, MatchesThePlainPairLoop)
{
    struct Case {
        const char* name;
        std::function<std::vector<TBaseRecht>()> rechts;
    };
    const Case cases[] = {
        {"one less than a block", [] { return allOverlapping(63); }},
        {"one block", [] { return allOverlapping(64); }},
        {"one more than a block", [] { return allOverlapping(65); }},
        {"one less than two blocks", [] { return allOverlapping(127); }},
        {"two blocks", [] { return allOverlapping(128); }},
        {"one more than two blocks", [] { return allOverlapping(129); }},
        {"touching grids", touchingGrids},
        {"empty ones among them", withEmptyOnes},
        {"at the int limits", atTheIntLimits},
        {"a thousand generated", [] { return generated(1000); }},
        // About 1.2 million overlaps.
        {"five thousand generated", [] { return generated(5000); }},
    };
    const std::vector<Box> before = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    for (const Case& c : cases) {
        Scene scene;
        for (const TBaseRecht& recht : c.rechts())
            scene.AddRecht(recht);
        listOverlaps(scene, before);
        scene.CalcOverlaps();

        std::vector<Box> expected = before;
        const std::vector<Box> overlaps = naiveOverlaps(scene.RechtList());
        expected.insert(expected.end(), overlaps.begin(), overlaps.end());
        EXPECT_EQ(boxesOf(scene.OverlapList()), expected) << c.name;
        EXPECT_EQ(scene.OverlapList().size(), expected.size()) << c.name;
        EXPECT_EQ(scene.CalcArea(), areaOf(expected)) << c.name;
    }
}

} // namespace
