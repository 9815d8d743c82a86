// The fuzzer's checks: a plain model of the program's rules, stepped beside the real scene.

#include "sceneoperations.h"

#include "bitmap.h"
#include "pixelcolor.h"
#include "reference.h"
#include "scene.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

namespace {

// ---- Budget -------------------------------------------------------------------------------

constexpr std::int64_t MaxRectangles = 200;      // appended to RechtList per input
// CalcOverlaps appends to the overlaps already held, so repeated calls without a clear would grow
// the list without end. 200 rectangles form 200 * 199 / 2 = 19900 pairs, just below this limit.
constexpr std::size_t MaxOverlaps = 20000;       // held in OverlapList at any time
// A 64 by 64 picture with 200 rectangles and no overlaps costs 4096 * 201 = 823296, so nine such
// DrawAll calls fit and the tenth is skipped.
constexpr std::int64_t MaxPaintWork = 8'000'000; // pixel-rectangle tests per input
constexpr std::int32_t MaxSide = 64;             // of either picture

// ---- Model --------------------------------------------------------------------------------
// Written from the rules alone, as plainly as possible: no code is shared with the scene; the
// generator, the pairs, the area and the painting are the tests' plain versions.

struct ModelRect {
    Box box{};
    // Only create() sets these; overlaps and appended rectangles keep 0.
    std::int32_t x = 0, y = 0;
    // Black marks a box that drawAll() has not coloured yet; rectangles from create() start with
    // their final colour.
    TColor color = Colors::Black;
};

// Keeps the order of the list, which the painting and the comparison rely on.
std::vector<Box> boxesOf(const std::vector<ModelRect>& list)
{
    std::vector<Box> boxes;
    for (const ModelRect& r : list)
        boxes.push_back(r.box);
    return boxes;
}

// Pixels lie row by row: in a picture 5 wide, (2, 3) is element 3 * 5 + 2 = 17. A side keeps its
// value even when the other is 0 and there are no pixels.
struct Picture {
    std::int32_t width = 0, height = 0;
    std::vector<TColor> pixels; // empty unless both sides are positive

    bool hasPixels() const { return width > 0 && height > 0; }
    // Does not check the range: callers must stay inside the picture. Both factors are widened
    // before the multiplication.
    TColor& at(std::int32_t x, std::int32_t y)
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    TColor at(std::int32_t x, std::int32_t y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }

    // New pixels are white; pixels both sizes share keep their colour.
    void resize(std::int32_t newWidth, std::int32_t newHeight)
    {
        // Built apart from the old picture, because a new width moves each row to another index
        // and the old pixels must still be read by the old width.
        Picture resized;
        // Each side is cut to 0 on its own, so (-1, 10) gives a picture 0 wide and 10 high,
        // without pixels.
        resized.width = std::max(newWidth, 0);
        resized.height = std::max(newHeight, 0);
        if (resized.hasPixels()) {
            resized.pixels.assign(static_cast<std::size_t>(resized.width) *
                                      static_cast<std::size_t>(resized.height),
                                  Colors::White);
            // From 4 by 3 to 2 by 5, columns 0 and 1 of rows 0 to 2 survive and rows 3 and 4 stay
            // white.
            if (hasPixels())
                for (std::int32_t y = 0; y < std::min(height, resized.height); ++y)
                    for (std::int32_t x = 0; x < std::min(width, resized.width); ++x)
                        resized.at(x, y) = at(x, y);
        }
        *this = std::move(resized);
    }

    // Where the plain painters write.
    auto setter()
    {
        // The result points at this picture, so it must not outlive it, and the painter has to
        // clip, since at() does not.
        return [this](std::int32_t x, std::int32_t y, TColor color) { at(x, y) = color; };
    }

    // The drawing area receives the picture one to one from its upper left corner.
    void copyFrom(const Picture& source)
    {
        // Pixels of this picture beyond the source keep their colour; a smaller source does not
        // blank the rest.
        for (std::int32_t y = 0; y < std::min(height, source.height); ++y)
            for (std::int32_t x = 0; x < std::min(width, source.width); ++x)
                at(x, y) = source.at(x, y);
    }
};

// Boxes flow from rechts to overlaps, both are painted into paint, and show() copies paint to
// area. Pen and brush last from one operation to the next, so they are part of the compared state.
struct Model {
    std::vector<ModelRect> rechts;
    std::vector<ModelRect> overlaps;
    PlainRandom random;
    Picture paint; // the scene's own picture
    Picture area;  // the drawing area it is copied to
    TColor pen = Colors::Black;
    TColor brush = Colors::White;
    int areaChanges = 0;

    void create(std::int32_t count, std::int32_t width, std::int32_t height)
    {
        // A count of 0 or less adds nothing and leaves the random state as it was.
        for (std::int64_t k = 0; k < count; ++k) {
            const PlainRecht r = plainRecht(random, width, height);
            rechts.push_back({r.box, r.x, r.y, SceneColors::Rectangle});
        }
    }

    // Returns the new overlaps instead of appending them, so that the caller can check the budget
    // before either side changes.
    std::vector<ModelRect> overlapsOfAllPairs() const
    {
        std::vector<ModelRect> result;
        for (const Box& b : naiveOverlaps(boxesOf(rechts)))
            result.push_back({b});
        return result;
    }

    // Leaves the pen alone and paints with its present colour: black until the first drawAll(),
    // SceneColors::Frame from then on.
    void background()
    {
        brush = SceneColors::Background;
        paintBackground(paint.width, paint.height, pen, paint.setter());
    }

    void show()
    {
        // Without pixels on either side nothing is copied, so no repaint is counted.
        if (paint.hasPixels() && area.hasPixels()) {
            area.copyFrom(paint);
            ++areaChanges;
        }
    }

    void drawAll()
    {
        // Recolours the stored rectangles too, not just the picture: appended ones are black until
        // here, and compareList() checks the colour.
        for (ModelRect& r : rechts)
            r.color = SceneColors::Rectangle;
        for (ModelRect& o : overlaps)
            o.color = SceneColors::Overlap;
        // Set even if the lists are empty or the picture has no pixels.
        pen = SceneColors::Frame;
        paintPlainScene(paint.width, paint.height, boxesOf(rechts), boxesOf(overlaps),
                        paint.setter());
        // The brush of the last box painted, or of the background.
        brush = !overlaps.empty() ? SceneColors::Overlap
                : !rechts.empty() ? SceneColors::Rectangle
                                  : SceneColors::Background;
        show();
    }
};

// ---- Comparing ----------------------------------------------------------------------------

struct Step {
    // Counts from 0 and includes skipped operations, so it gives the position in the input.
    std::size_t index;
    const char* name;
};

// MinGW's printf is C99's (__USE_MINGW_ANSI_STDIO), but GCC there checks formats as msvcrt's
// unless told.
#if defined(__MINGW32__)
#define SCENE_PRINTF_FORMAT gnu_printf
#else
#define SCENE_PRINTF_FORMAT printf
#endif

// Aborts, so that the fuzzer keeps the input and a replay fails loudly.
[[noreturn]] __attribute__((format(SCENE_PRINTF_FORMAT, 2, 3))) void fail(Step step,
                                                                          const char* format, ...)
{
    std::fprintf(stderr, "operation %zu (%s): ", step.index, step.name);
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::abort();
}

// Widening to long long lets one format serve sizes, coordinates, colours, flags and the random
// state.
void expectEqual(Step step, const char* what, long long got, long long expected)
{
    if (got != expected)
        fail(step, "%s is %lld, expected %lld", what, got, expected);
}

// Any list of TBaseRecht: the rectangles, or the overlaps read in order.
template <class List>
void compareList(Step step, const char* name, const List& got,
                 const std::vector<ModelRect>& expected)
{
    // The sizes must agree before the loop, which uses its counter to index expected unchecked.
    expectEqual(step, name, static_cast<long long>(got.size()),
                static_cast<long long>(expected.size()));
    std::size_t i = 0;
    for (const TBaseRecht& g : got) {
        const ModelRect& e = expected[i];
        // Clockwise from the upper left corner.
        const Box b = e.box;
        // The second index is the axis, 0 for x and 1 for y. A box with left 1, top 2, right 5,
        // bottom 6 gives (1, 2), (5, 2), (5, 6), (1, 6).
        const std::int32_t corners[4][2] = {
            {b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
        for (int c = 0; c < 4; ++c) {
            for (int axis = 0; axis < 2; ++axis) {
                if (g.Corners[c][axis] != corners[c][axis])
                    fail(step, "%s[%zu] corner %d axis %d is %d, expected %d", name, i, c, axis,
                         g.Corners[c][axis], corners[c][axis]);
            }
        }
        if (g.X != e.x || g.Y != e.y || g.Color != e.color)
            fail(step, "%s[%zu] has X %d, Y %d, colour %06x, expected %d, %d, %06x", name, i, g.X,
                 g.Y, g.Color, e.x, e.y, e.color);
        ++i;
    }
    // Catches a list whose size() is right but whose iteration stops early.
    expectEqual(step, name, static_cast<long long>(i), static_cast<long long>(expected.size()));
}

void comparePicture(Step step, const char* name, const Bitmap& got, const Picture& expected)
{
    expectEqual(step, name, got.width(), expected.width);
    expectEqual(step, name, got.height(), expected.height);
    const Image& image = got.image();
    // The image must be null exactly when a side is 0, while the bitmap still reports both sides.
    expectEqual(step, name, image.isNull(), !expected.hasPixels());
    if (image.isNull())
        return;
    // The image's own size is checked before its rows are read by the expected size.
    expectEqual(step, name, image.width(), expected.width);
    expectEqual(step, name, image.height(), expected.height);
    for (std::int32_t y = 0; y < expected.height; ++y) {
        const Pixel* line = image.row(y);
        for (std::int32_t x = 0; x < expected.width; ++x) {
            if (toTColor(line[x]) != expected.at(x, y))
                fail(step, "%s at (%d, %d) is %06x, expected %06x", name, x, y, toTColor(line[x]),
                     expected.at(x, y));
        }
    }
}

// Compares the whole state, not only what the last operation should touch, so a stray side effect
// is reported at the operation that caused it.
void compare(Step step, const Scene& scene, const Bitmap& area, int areaChanges, const Model& model)
{
    compareList(step, "RechtList", scene.RechtList(), model.rechts);
    compareList(step, "OverlapList", scene.OverlapList(), model.overlaps);
    expectEqual(step, "the random state", scene.Random().State(),
                static_cast<long long>(model.random.state));
    const Canvas& canvas = scene.BitmapPaint().canvas();
    expectEqual(step, "the pen colour", canvas.pen.color, model.pen);
    expectEqual(step, "the brush colour", canvas.brush.color, model.brush);
    comparePicture(step, "BitmapPaint", scene.BitmapPaint(), model.paint);
    comparePicture(step, "the drawing area", area, model.area);
    expectEqual(step, "the drawing area's repaints", areaChanges, model.areaChanges);
}

// ---- Input --------------------------------------------------------------------------------

class Input {
public:
    // Keeps the pointer without copying, so the bytes must outlive this object.
    Input(const std::uint8_t* bytes, std::size_t count)
        : data(bytes)
        , size(count)
    {}

    bool empty() const { return position >= size; }
    // Past the end the position stays put and zeros follow, so an operation cut short still gets
    // its numbers.
    std::uint8_t byte() { return position < size ? data[position++] : 0; }

    std::int32_t number()
    {
        constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
        constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
        switch (byte() % 8) {
        case 0:
            return static_cast<std::int8_t>(byte());
        case 1: {
            // Read in its own statement, because the operands of | have no fixed order of
            // evaluation. Bytes 0x34, 0x12 give 0x1234 = 4660.
            const std::int32_t low = byte();
            return low | byte() << 8;
        }
        case 2: {
            std::uint32_t value = 0;
            // Assembled unsigned, so that a high last byte is not shifted into a sign bit.
            for (int shift = 0; shift < 32; shift += 8)
                value |= std::uint32_t{byte()} << shift;
            return static_cast<std::int32_t>(value);
        }
        case 3:
            // At most 255 is added, or subtracted in the next case, so neither can overflow.
            return Min + byte();
        case 4:
            return Max - byte();
        case 5:
            return 0;
        case 6:
            return -1;
        default:
            // The remainder keeps the shift below the width of the type; a shift by 31 sets only
            // the top bit and yields INT32_MIN.
            return static_cast<std::int32_t>(std::uint32_t{1} << (byte() % 32));
        }
    }

    std::int32_t side()
    {
        const std::int32_t value = number();
        // 64 stays 64, 65 becomes 0 and 100 becomes 35. Negative values pass unchanged, so both
        // sides have to cope with them.
        return value > MaxSide ? value % (MaxSide + 1) : value;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

} // namespace

void checkSceneOperations(const std::uint8_t* data, std::size_t size)
{
    Scene scene;
    Bitmap area;
    int areaChanges = 0;
    // The total must match the model's, which rises only in show(): resizing the area is expected
    // to report no change.
    area.canvas().changed = [&] { ++areaChanges; };
    Model model;
    // Clearing a list does not give back any of this budget.
    std::int64_t rectanglesLeft = MaxRectangles;
    std::int64_t paintWorkLeft = MaxPaintWork;

    Input input(data, size);
    // Each turn takes at least one byte, so the loop ends. A skipped operation leaves by continue,
    // which passes over compare() but still advances index.
    for (std::size_t index = 0; !input.empty(); ++index) {
        Step step{index, ""};
        const int operation = input.byte() % 10;
        switch (operation) {
        case 0: {
            step.name = "CreateRechtecke";
            // Each number is read in its own statement: the order in which call arguments are
            // evaluated is not fixed, and an input must decode alike with any compiler.
            std::int32_t count = input.number();
            const std::int32_t width = input.number();
            const std::int32_t height = input.number();
            // With 150 left, 500 becomes 150. A negative count goes through as it is and costs
            // nothing below.
            count = static_cast<std::int32_t>(std::min<std::int64_t>(count, rectanglesLeft));
            rectanglesLeft -= std::max(count, 0);
            scene.CreateRechtecke(count, width, height);
            model.create(count, width, height);
            break;
        }
        case 1: {
            step.name = "CalcOverlaps";
            // The model goes first, because its result tells whether the scene may run at all.
            std::vector<ModelRect> found = model.overlapsOfAllPairs();
            if (model.overlaps.size() + found.size() > MaxOverlaps)
                continue;
            scene.CalcOverlaps();
            model.overlaps.insert(model.overlaps.end(), found.begin(), found.end());
            break;
        }
        case 2:
            step.name = "CalcArea";
            // The expected area comes from the overlaps held now; rectangles added since the last
            // CalcOverlaps do not count.
            expectEqual(step, "the area", scene.CalcArea(), areaOf(boxesOf(model.overlaps)));
            break;
        case 3: {
            step.name = "DrawAll";
            // The 1 stands for the background, so drawing empty lists also uses up budget. The
            // first factor is widened to keep the product in 64 bits.
            const std::int64_t work =
                std::int64_t{model.paint.width} * model.paint.height *
                static_cast<std::int64_t>(model.rechts.size() + model.overlaps.size() + 1);
            if (work > paintWorkLeft)
                continue;
            paintWorkLeft -= work;
            scene.DrawAll(area.canvas());
            model.drawAll();
            break;
        }
        case 4:
        case 5: {
            const bool rechts = operation == 4;
            step.name = rechts ? "ClearList(RechtList)" : "ClearList(OverlapList)";
            if (rechts) {
                scene.ClearRechtList();
                model.rechts.clear();
                // Clearing must also release the memory; a vector's clear() alone would keep its
                // capacity.
                expectEqual(step, "the capacity",
                            static_cast<long long>(scene.RechtList().capacity()), 0);
            } else {
                scene.ClearOverlapList();
                model.overlaps.clear();
                expectEqual(step, "the capacity",
                            static_cast<long long>(scene.OverlapList().Layers().capacity()), 0);
            }
            break;
        }
        case 6:
            step.name = "ClearBitmap";
            scene.ClearBitmap(area.canvas());
            // The background goes into the scene's picture first, then to the drawing area. Both
            // lists stay as they are.
            model.background();
            model.show();
            break;
        case 7: {
            step.name = "InitBitmap";
            const std::int32_t width = input.side();
            const std::int32_t height = input.side();
            scene.InitBitmap(width, height);
            model.paint.resize(width, model.paint.height);
            model.paint.resize(width, height);
            // No show() follows, so the drawing area and its repaint count must stay untouched
            // until the next DrawAll or ClearBitmap.
            model.background();
            break;
        }
        case 8: {
            step.name = "resize the drawing area";
            const std::int32_t width = input.side();
            const std::int32_t height = input.side();
            area.setWidth(width);
            area.setHeight(height);
            // Width first, then height, in step with the two setters above. The scene's picture is
            // not copied again, so added pixels stay white for now.
            model.area.resize(width, model.area.height);
            model.area.resize(width, height);
            break;
        }
        default: {
            step.name = "append a rectangle";
            ModelRect r;
            // The sides are taken as they come, so left may exceed right and values may lie at the
            // limits of the type.
            r.box.left = input.number();
            r.box.top = input.number();
            r.box.right = input.number();
            r.box.bottom = input.number();
            // Checked only after all four numbers are read, so that a spent budget does not shift
            // how the following bytes decode.
            if (rectanglesLeft == 0)
                continue;
            --rectanglesLeft;
            // Must leave X and Y at 0 and the colour black, as in the model's r, or the comparison
            // below fails.
            const TBaseRecht recht = rechtOf(r.box);
            scene.AddRecht(recht);
            model.rechts.push_back(r);
            break;
        }
        }
        compare(step, scene, area, areaChanges, model);
    }
}
