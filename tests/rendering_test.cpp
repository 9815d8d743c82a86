// The drawing layer and the scene's painting: the pixel rule, canvas settings after each
// operation, and DrawAll against drawing each rectangle one by one and a per-pixel painter.

#include "bitmap.h"
#include "layout.h"
#include "pixelcolor.h"
#include "reference.h"
#include "scene.h"

#include <gtest/gtest.h>
#include <limits>
#include <new>
#include <random>
#include <utility>

namespace {

// Paints scenes and compares the pixels with pictures made by simpler painters such as
// plainPicture. DrawAll and ClearBitmap paint into the scene's own bitmap, sized by InitBitmap,
// and then copy it in one go to the canvas they are given, so the tests read pixels from the
// target but pen and brush from the scene's bitmap. Both colours persist from one operation to the
// next, which makes the order of calls part of what is tested. Rectangles are drawn in list order,
// with the overlaps above them.
constexpr int Width = Layout::ImagePaint.width;
constexpr int Height = Layout::ImagePaint.height;

TColor pixelAt(const Bitmap& bitmap, int x, int y)
{
    // Images store red in the high colour byte and TColor stores it in the low one, so the pixel
    // is converted before it can be compared with the named colours.
    return toTColor(bitmap.image().pixel(x, y));
}

class Rendering : public ::testing::Test {
protected:
    Rendering()
    {
        // The target needs both sides set before it has pixels, which then start white. The
        // scene's bitmap starts black, so a test can tell whether anything was copied.
        drawingArea.setWidth(Width);
        drawingArea.setHeight(Height);
        scene.InitBitmap(Width, Height);
    }

    void addRechts(std::initializer_list<Box> boxes)
    {
        for (const Box& b : boxes)
            scene.AddRecht(rechtOf(b));
    }
    // Puts overlaps in the list without computing them, so a test can show some that no rectangles
    // in the scene would produce.
    void addOverlaps(std::initializer_list<Box> boxes) { listOverlaps(scene, boxes); }

    Scene scene;
    Bitmap drawingArea; // stands in for the window's drawing area
};

TEST(Bitmap, StartsEmptyAndGetsWhitePixelsOnceSized)
{
    Bitmap bitmap;
    EXPECT_EQ(bitmap.width(), 0);
    EXPECT_EQ(bitmap.height(), 0);
    EXPECT_TRUE(bitmap.image().isNull());
    bitmap.setWidth(3);
    // One side alone gives no pixels; the image comes into being when the height follows.
    EXPECT_TRUE(bitmap.image().isNull());
    bitmap.setHeight(2);
    ASSERT_EQ(bitmap.image().width(), 3);
    ASSERT_EQ(bitmap.image().height(), 2);
    EXPECT_EQ(pixelAt(bitmap, 2, 1), Colors::White);

    const Canvas& canvas = bitmap.canvas();
    EXPECT_EQ(canvas.pen.color, Colors::Black);
    EXPECT_EQ(canvas.brush.color, Colors::White);
}

TEST(Color, RedIsTheLowByte)
{
    // Pixels are 0xFFRRGGBB, as the desktop's images hold them.
    EXPECT_EQ(toPixel(Colors::Red), 0xFFFF0000u);
    EXPECT_EQ(toPixel(Colors::Blue), 0xFF0000FFu);
    EXPECT_EQ(toPixel(Colors::Green), 0xFF008000u);
    // Red 0x12, green 0x34 and blue 0x56 change places around the middle byte, and the opaque 0xFF
    // on top is dropped.
    EXPECT_EQ(toTColor(0xFF123456u), TColor{0x563412});
}

TEST(Image, HasPixelsOnlyWithBothSidesAndRowsOneAfterAnother)
{
    for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{-1, 5}}) {
        const Image none(width, height, 0);
        EXPECT_TRUE(none.isNull()) << width << " x " << height;
        EXPECT_EQ(none.width(), 0);
        EXPECT_EQ(none.height(), 0);
    }
    Image image(3, 2, 0xFF010203u);
    image.row(1)[0] = 0xFFFFFFFFu;
    // Rows are stored without padding: in an image three wide, row 1 starts at pixel 3.
    EXPECT_EQ(image.bits() + 3, image.row(1));
    EXPECT_EQ(image.pixel(2, 0), 0xFF010203u);
    EXPECT_EQ(image.pixel(0, 1), 0xFFFFFFFFu);
}

TEST(Image, MorePixelsThanMemoryCanHoldIsAShortage)
{
    constexpr int Largest = std::numeric_limits<int>::max();
    // The product is just under 2^62 pixels, far beyond an int, so it must not be worked out in
    // one. The failure has to arrive as std::bad_alloc; a std::length_error, as std::vector throws
    // beyond its maximum size, would not pass.
    EXPECT_THROW(Image(Largest, Largest, 0), std::bad_alloc);
}

TEST(Canvas, DrawCopiesOneToOneClipped)
{
    Bitmap source, target;
    source.setWidth(3);
    source.setHeight(3);
    source.canvas().pen.color = Colors::Red;
    source.canvas().brush.color = Colors::Blue;
    source.canvas().rectangle(0, 0, 3, 3); // red ring, blue centre
    target.setWidth(4);
    target.setHeight(4);

    int changes = 0;
    target.canvas().changed = [&] { ++changes; };
    // Source pixel (x, y) lands on (x - 1, y + 2), so column 0 falls off the left and row 2 off
    // the bottom. The blue centre (1, 1) arrives at (0, 3), and the red pixel (2, 1) at (1, 3).
    target.canvas().draw(-1, 2, source.image());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pixelAt(target, 0, 2), Colors::Red);
    EXPECT_EQ(pixelAt(target, 0, 3), Colors::Blue);
    EXPECT_EQ(pixelAt(target, 1, 3), Colors::Red);
    EXPECT_EQ(pixelAt(target, 2, 3), Colors::White);
    EXPECT_EQ(pixelAt(target, 0, 1), Colors::White);

    // With these offsets, adding the source's size to x would overflow an int, so clipping has to
    // manage without that sum. Nothing may be painted here, nor by the empty image below.
    target.canvas().draw(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                         source.image());
    Bitmap empty;
    target.canvas().draw(0, 0, empty.image());
    EXPECT_EQ(pixelAt(target, 0, 0), Colors::White);
}

TEST_F(Rendering, InitBitmapIsAllBlackAndLeavesTheDrawingAreaAlone)
{
    const Image& image = scene.BitmapPaint().image();
    ASSERT_EQ(image.width(), Width);
    ASSERT_EQ(image.height(), Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            ASSERT_EQ(image.pixel(x, y), toPixel(SceneColors::Background)) << x << "," << y;
    EXPECT_EQ(pixelAt(drawingArea, 0, 0), Colors::White);
}

TEST_F(Rendering, EmptySceneIsBlackWithAGreenFrame)
{
    scene.DrawAll(drawingArea.canvas());
    EXPECT_EQ(drawingArea.image(), plainPicture({}, {}, Width, Height));
    EXPECT_EQ(pixelAt(drawingArea, 0, 200), SceneColors::Frame);
    EXPECT_EQ(pixelAt(drawingArea, Width - 1, 200), SceneColors::Frame);
    EXPECT_EQ(pixelAt(drawingArea, 200, Height - 1), SceneColors::Frame);
    EXPECT_EQ(pixelAt(drawingArea, 1, 1), SceneColors::Background);
}

TEST_F(Rendering, ClearBitmapUsesWhateverPenTheCanvasHolds)
{
    scene.ClearBitmap(drawingArea.canvas()); // before any DrawAll: black pen, all black
    EXPECT_EQ(pixelAt(drawingArea, 0, 0), Colors::Black);
    EXPECT_EQ(pixelAt(drawingArea, Width - 1, Height - 1), Colors::Black);

    addRechts({{10, 10, 50, 50}});
    scene.DrawAll(drawingArea.canvas());
    // DrawAll left the pen green, so this clear draws the green frame that the first one, with its
    // black pen, could not. The rectangle stays in the scene's list; only the picture loses it.
    scene.ClearBitmap(drawingArea.canvas());
    EXPECT_EQ(drawingArea.image(), plainPicture({}, {}, Width, Height));
}

TEST_F(Rendering, RectangleAcrossTheUpperLeftCorner)
{
    addRechts({{-43, -11, 53, 32}});
    scene.DrawAll(drawingArea.canvas());
    struct Pixel {
        int x, y;
        TColor color;
    };
    // Right 53 and bottom 32 are exclusive, so the outline runs along column 52 and row 31, while
    // the left and top outlines lie off the area. At (0, 0) the fill covers the area's own frame,
    // which shows again from column 53 and row 32.
    const Pixel pixels[] = {
        {0, 0, SceneColors::Rectangle},   {51, 30, SceneColors::Rectangle},
        {52, 0, SceneColors::Frame},      {52, 31, SceneColors::Frame},
        {0, 31, SceneColors::Frame},      {53, 0, SceneColors::Frame}, // frame
        {0, 32, SceneColors::Frame},      {1, 32, SceneColors::Background},
        {53, 1, SceneColors::Background},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(pixelAt(drawingArea, p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(Rendering, ThinOverlapsAreAllOutline)
{
    struct Case {
        int size;
        bool blueInside;
    };
    // The outline is one pixel wide and lies inside the box. Sizes 1 and 2 are used up by it; at
    // size 3, column 101 of the upright box and row 101 of the flat one are left for the fill.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        scene.ClearOverlapList();
        addOverlaps({{100, 100, 100 + c.size, 140}, {200, 100, 240, 100 + c.size}});
        scene.DrawAll(drawingArea.canvas());
        bool blue = false;
        for (int y = 100; y < 140; ++y)
            for (int x : {100, 101, 102})
                blue = blue || pixelAt(drawingArea, x, y) == SceneColors::Overlap;
        for (int x = 200; x < 240; ++x)
            for (int y : {100, 101, 102})
                blue = blue || pixelAt(drawingArea, x, y) == SceneColors::Overlap;
        EXPECT_EQ(blue, c.blueInside) << "size " << c.size;
        EXPECT_EQ(pixelAt(drawingArea, 100, 120), SceneColors::Frame);
    }
}

TEST_F(Rendering, LaterRectanglesAndOverlapsLieOnTop)
{
    addRechts({{10, 10, 60, 60}, {30, 30, 90, 90}, {500, 500, 600, 600}});
    addOverlaps({{30, 30, 60, 60}});
    EXPECT_EQ(scene.OverlapList().begin()->Color,
              SceneColors::Background); // as the computation leaves it
    scene.DrawAll(drawingArea.canvas());
    EXPECT_EQ(drawingArea.image(), plainPicture(boxesOf(scene.RechtList()),
                                                boxesOf(scene.OverlapList()), Width, Height));
    EXPECT_EQ(pixelAt(drawingArea, 40, 40), SceneColors::Overlap);
    EXPECT_EQ(pixelAt(drawingArea, 70, 70), SceneColors::Rectangle);
    EXPECT_EQ(pixelAt(drawingArea, 20, 20), SceneColors::Rectangle);
    for (const TBaseRecht& r : scene.RechtList())
        EXPECT_EQ(r.Color, SceneColors::Rectangle);
    // Painting writes the colour into the list entries: the overlap was black before DrawAll and
    // has its own colour afterwards.
    EXPECT_EQ(scene.OverlapList().begin()->Color, SceneColors::Overlap);
}

TEST_F(Rendering, CanvasSettingsAfterEachOperation)
{
    struct Expected {
        TColor pen, brush;
    };
    // Reads the scene's own canvas, not the drawing area's. The checks build on each other:
    // DrawAll leaves the green pen and the brush of the last kind of thing it filled, and
    // ClearBitmap resets the brush but keeps the pen.
    auto check = [&](const char* after, Expected e) {
        const Canvas& canvas = scene.BitmapPaint().canvas();
        EXPECT_EQ(canvas.pen.color, e.pen) << after;
        EXPECT_EQ(canvas.brush.color, e.brush) << after;
    };
    check("InitBitmap", {SceneColors::Background, SceneColors::Background});
    scene.ClearBitmap(drawingArea.canvas());
    check("ClearBitmap first", {SceneColors::Background, SceneColors::Background});
    scene.DrawAll(drawingArea.canvas());
    check("DrawAll, empty", {SceneColors::Frame, SceneColors::Background});
    addRechts({{1, 1, 5, 5}});
    scene.DrawAll(drawingArea.canvas());
    check("DrawAll, rectangles", {SceneColors::Frame, SceneColors::Rectangle});
    addOverlaps({{1, 1, 3, 3}});
    scene.DrawAll(drawingArea.canvas());
    check("DrawAll, overlaps", {SceneColors::Frame, SceneColors::Overlap});
    scene.ClearBitmap(drawingArea.canvas());
    check("ClearBitmap", {SceneColors::Frame, SceneColors::Background});
}

TEST_F(Rendering, EachDrawCopiesTheWholePictureOnce)
{
    int copies = 0;
    drawingArea.canvas().changed = [&] { ++copies; };
    scene.CreateRechtecke(10, Width, Height);
    scene.DrawAll(drawingArea.canvas());
    // Ten rectangles still give a single notification, because they are painted off screen and
    // arrive together.
    EXPECT_EQ(copies, 1);
    scene.ClearBitmap(drawingArea.canvas());
    EXPECT_EQ(copies, 2);
}

TEST_F(Rendering, FirstBatchLooksAsDrawnOneByOne)
{
    scene.CreateRechtecke(10, Width, Height);
    scene.CalcOverlaps();
    scene.CreateRechtecke(10, Width, Height); // old overlaps stay on top of new rectangles
    scene.DrawAll(drawingArea.canvas());
    EXPECT_EQ(drawingArea.image(), plainPicture(boxesOf(scene.RechtList()),
                                                boxesOf(scene.OverlapList()), Width, Height));
}

// The program's painter against TBaseRecht::Draw in list order, and the top-down painter the
// fuzzer's model uses against the same.
TEST(DrawAllDifferential, RandomScenesAcrossEveryEdge)
{
    std::mt19937 gen(2024);
    for (int round = 0; round < 30; ++round) {
        const int width = std::uniform_int_distribution<int>(1, 70)(gen);
        const int height = std::uniform_int_distribution<int>(1, 70)(gen);
        // The range reaches beyond the largest picture, 70 x 70, on every side, so boxes cross
        // each edge or miss the picture altogether. Independent draws also give empty and inverted
        // ones.
        std::uniform_int_distribution<int> coordinate(-30, 100);
        std::uniform_int_distribution<int> extreme(std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max());
        auto randomList = [&](int most) {
            std::vector<TBaseRecht> list;
            const int count = std::uniform_int_distribution<int>(0, most)(gen);
            for (int k = 0; k < count; ++k) {
                // True for k = 12, 25 and 38, so at most three of up to 40 rectangles; the lists
                // of at most 12 entries used for overlaps never get that far.
                const bool huge = k % 13 == 12; // now and then a coordinate at the int limits
                auto c = [&] { return huge ? extreme(gen) : coordinate(gen); };
                list.push_back(rechtOf({c(), c(), c(), c()}));
            }
            return list;
        };
        Scene scene;
        scene.InitBitmap(width, height);
        for (const TBaseRecht& recht : randomList(40))
            scene.AddRecht(recht);
        // Overlaps of lists that were appended one after another, each on top of the last.
        for (int layers = std::uniform_int_distribution<int>(0, 3)(gen); layers > 0; --layers)
            scene.AddOverlapsOf(randomList(12));
        Bitmap drawn;
        drawn.setWidth(width);
        drawn.setHeight(height);
        scene.DrawAll(drawn.canvas());
        const std::vector<TBaseRecht> overlaps = entriesOf(scene.OverlapList()); // blue now

        const std::vector<Box> rechts = boxesOf(scene.RechtList());
        const Image inListOrder = plainPicture(rechts, boxesOf(overlaps), width, height);
        // The list-order picture is the yardstick for both painters: first for DrawAll, then for
        // paintPlainScene, which hands its pixels to the callback set.
        ASSERT_EQ(drawn.image(), inListOrder) << "round " << round;
        ASSERT_EQ(imageOf(width, height,
                          [&](auto set) {
                              paintPlainScene(width, height, rechts, boxesOf(overlaps), set);
                          }),
                  inListOrder)
            << "round " << round;
    }
}

// Also the picture the end-to-end tests expect, which finds the overlaps of the pairs
// without listing them; the later rectangles were not intersected.
TEST(DrawAllDifferential, LargeGeneratedScene)
{
    Scene scene;
    scene.InitBitmap(120, 90);
    scene.CreateRechtecke(300, 120, 90);
    scene.CalcOverlaps();
    scene.CreateRechtecke(20, 120, 90);
    Bitmap drawn;
    drawn.setWidth(120);
    drawn.setHeight(90);
    scene.DrawAll(drawn.canvas());
    const std::vector<Box> rechts = boxesOf(scene.RechtList());
    EXPECT_EQ(drawn.image(), plainPicture(rechts, boxesOf(scene.OverlapList()), 120, 90));
    // The 300 limits the pairs to the rectangles that existed when CalcOverlaps ran. Counting the
    // last 20 as well would add overlaps the scene never computed.
    EXPECT_EQ(drawn.image(), plainPictureOfPairs(rechts, 300, 120, 90));
}

} // namespace
