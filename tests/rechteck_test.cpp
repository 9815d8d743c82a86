// TBaseRecht: zero on creation, corners as set, setters that touch only their field.

#include "rechteck.h"

#include <gtest/gtest.h>

namespace {

// Checks that TBaseRecht keeps plain values: a new one is all zero, SetCorners fills four points
// from two opposite ones, and each setter leaves the other fields alone. Corners are read back as
// points, so that one comparison covers both coordinates.
struct Corner {
    int x, y;
    bool operator==(const Corner&) const = default;
};

Corner corner(const TBaseRecht& r, int index)
{
    return {r.GetCorner(index, 0), r.GetCorner(index, 1)};
}

TEST(TBaseRecht, NewInstanceIsAllZero)
{
    const TBaseRecht r;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corner(r, i), (Corner{0, 0})) << "corner " << i;
    EXPECT_EQ(r.X, 0);
    EXPECT_EQ(r.Y, 0);
    EXPECT_EQ(r.Color, Colors::Black);
}

TEST(TBaseRecht, SetCornersStoresClockwiseWithoutNormalising)
{
    struct Case {
        int x1, y1, x2, y2;
    };
    // The second case swaps the two points and must stay swapped: corner 0 is (20, 30) and corner
    // 1 is (5, 30).
    const Case cases[] = {{5, 7, 20, 30}, {20, 30, 5, 7}, {-43, -11, 53, 32}};
    for (const Case& c : cases) {
        TBaseRecht r;
        r.SetCorners(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(corner(r, 0), (Corner{c.x1, c.y1}));
        EXPECT_EQ(corner(r, 1), (Corner{c.x2, c.y1}));
        EXPECT_EQ(corner(r, 2), (Corner{c.x2, c.y2}));
        EXPECT_EQ(corner(r, 3), (Corner{c.x1, c.y2}));
    }
}

TEST(TBaseRecht, SettersTouchOnlyTheirOwnField)
{
    TBaseRecht r;
    r.SetCorners(1, 2, 3, 4);
    r.SetCorners(10, 20, 30, 40); // replaces all eight values
    r.SetX(7);
    r.SetY(8);
    r.SetColor(Colors::Blue);
    // Moves only the y of corner 3 from 40 to 99; corner 2 keeps its 40, so the bottom edge is no
    // longer level.
    r.SetCorner(3, 1, 99);
    EXPECT_EQ(corner(r, 0), (Corner{10, 20}));
    EXPECT_EQ(corner(r, 1), (Corner{30, 20}));
    EXPECT_EQ(corner(r, 2), (Corner{30, 40}));
    EXPECT_EQ(corner(r, 3), (Corner{10, 99}));
    EXPECT_EQ(r.X, 7);
    EXPECT_EQ(r.Y, 8);
    EXPECT_EQ(r.Color, Colors::Blue);
}

} // namespace
