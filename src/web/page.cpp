// The page's way into the core: the window's layout and captions, its commands, and the
// drawing area's picture in the byte order a browser's canvas takes. page.js calls these
// plain C functions through the module; nothing here knows the page's elements.

#include "bitmap.h"
#include "image.h"
#include "layout.h"
#include "scene.h"
#include "sceneview.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <exception>
#include <iterator>
#include <new>
#include <optional>

namespace {

constexpr int AreaWidth = Layout::ImagePaint.width;
constexpr int AreaHeight = Layout::ImagePaint.height;

// The count per click the bar offers, as the desktop's bar.
constexpr std::int32_t CountMin = 1;
constexpr std::int32_t CountMax = 50;

// The places page.js puts its controls at, in this order: the window's size, then x, y,
// width and height of the drawing area, the three buttons (create, delete, overlap), the count
// bar and the four labels (Label1, Label_Numbers, Label2, Label_area).
constexpr std::array<Layout::Rect, 9> Places = {
    Layout::ImagePaint,        Layout::Button_createRecht,
    Layout::Button_delete,     Layout::Button_Overlap,
    Layout::ScrollBar_Numbers, Layout::Label1,
    Layout::Label_Numbers,     Layout::Label2,
    Layout::Label_area};

constexpr std::array<std::int32_t, 2 + 4 * Places.size()> placeValues()
{
    std::array<std::int32_t, 2 + 4 * Places.size()> values{};
    values[0] = Layout::Window.width;
    values[1] = Layout::Window.height;
    for (std::size_t i = 0; i < Places.size(); ++i) {
        values[2 + 4 * i] = Places[i].x;
        values[3 + 4 * i] = Places[i].y;
        values[4 + 4 * i] = Places[i].width;
        values[5 + 4 * i] = Places[i].height;
    }
    return values;
}
constexpr auto PlaceValues = placeValues();

// The drawing area and the sum's caption as the desktop window has them: no picture until a
// command first draws, then one of the area's size; the caption in decimal digits.
class PageView final : public SceneView {
public:
    const Image* picture() const override { return shown ? &shown->image() : nullptr; }
    Canvas& drawingArea() override
    {
        if (!shown) {
            shown.emplace();
            try {
                shown->setWidth(AreaWidth);
                shown->setHeight(AreaHeight);
            } catch (...) {
                shown.reset(); // kept only when whole
                throw;
            }
        }
        return shown->canvas();
    }
    void forgetPicture() noexcept override { shown.reset(); }
    // Written without allocating, since it follows a failed command too.
    void showArea(std::int64_t sum) override
    {
        *std::to_chars(area.data(), area.data() + area.size() - 1, sum).ptr = '\0';
    }

    const char* areaText() const { return area.data(); }

private:
    std::optional<Bitmap> shown;
    std::array<char, 24> area{'0', '\0'};
};

Scene scene;
PageView view;
// The picture as a canvas's ImageData holds it: R, G, B, A bytes. Static, so showing a
// picture needs no memory the commands may have used up.
std::array<std::uint8_t, 4 * AreaWidth * AreaHeight> canvasBytes;

constexpr char OutOfMemory[] = "Out of memory";

// Memory held back for a failure's own needs: throwing and catching take some (Emscripten's
// exceptions allocate), so when the memory runs out it is given back before std::bad_alloc
// is thrown, and taken again before the next command.
constexpr std::size_t ReserveSize = 64 * 1024;
void* reserve = nullptr;

void giveBackReserve()
{
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
}

// Runs a command; null when it worked, else the failure in words (the scene is as it was).
// Without the reserve, and no memory to take it again, the command does not start.
template <class Command> const char* run(const Command& command) noexcept
{
    if (!reserve && !(reserve = std::malloc(ReserveSize)))
        return OutOfMemory;
    try {
        command();
        return nullptr;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown failure";
    }
}

} // namespace

extern "C" {

// The window's size and its controls' places (Places above), as 2 + 4 * 9 numbers.
EMSCRIPTEN_KEEPALIVE const std::int32_t* overlap_places()
{
    return PlaceValues.data();
}

// A control's caption in UTF-8, by its number in Layout::Control.
EMSCRIPTEN_KEEPALIVE const char* overlap_caption(int control)
{
    return Layout::captionOf(static_cast<Layout::Control>(control));
}
EMSCRIPTEN_KEEPALIVE const char* overlap_area_title()
{
    return Layout::AreaTitle;
}

// The controls' numbers (as overlap_caption's) in Tab order.
EMSCRIPTEN_KEEPALIVE int overlap_tab_count()
{
    return static_cast<int>(std::size(Layout::TabOrder));
}
EMSCRIPTEN_KEEPALIVE int overlap_tab_order(int position)
{
    return static_cast<int>(Layout::TabOrder[position]);
}

EMSCRIPTEN_KEEPALIVE std::int32_t overlap_count_min()
{
    return CountMin;
}
EMSCRIPTEN_KEEPALIVE std::int32_t overlap_count_max()
{
    return CountMax;
}
EMSCRIPTEN_KEEPALIVE std::int32_t overlap_count()
{
    return scene.Numbers();
}
// Sets the count per click, kept within the bar's range; returns what it became.
EMSCRIPTEN_KEEPALIVE std::int32_t overlap_set_count(std::int32_t count)
{
    scene.SetNumbers(count < CountMin ? CountMin : count > CountMax ? CountMax : count);
    return scene.Numbers();
}

// The window's start: the off-screen picture at the drawing area's size. Null when it
// worked, else the failure in words; so are the commands'.
EMSCRIPTEN_KEEPALIVE const char* overlap_start()
{
    std::set_new_handler(giveBackReserve);
    return run([] { scene.InitBitmap(AreaWidth, AreaHeight); });
}
EMSCRIPTEN_KEEPALIVE const char* overlap_create()
{
    return run([] { scene.CreateCommand(view, AreaWidth, AreaHeight); });
}
EMSCRIPTEN_KEEPALIVE const char* overlap_overlap()
{
    return run([] { scene.OverlapCommand(view); });
}
EMSCRIPTEN_KEEPALIVE const char* overlap_delete()
{
    return run([] { scene.DeleteCommand(view); });
}

// The sum's caption: the summed overlap area in decimal digits.
EMSCRIPTEN_KEEPALIVE const char* overlap_area_text()
{
    return view.areaText();
}

// The drawing area's picture as RGBA bytes, AreaWidth x AreaHeight, or null while the area
// has none. The core's pixels are 0xFFRRGGBB.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* overlap_picture()
{
    const Image* picture = view.picture();
    if (!picture)
        return nullptr;
    const std::uint32_t* pixel = picture->bits();
    std::uint8_t* out = canvasBytes.data();
    for (int i = 0; i < AreaWidth * AreaHeight; ++i, ++pixel, out += 4) {
        out[0] = static_cast<std::uint8_t>(*pixel >> 16);
        out[1] = static_cast<std::uint8_t>(*pixel >> 8);
        out[2] = static_cast<std::uint8_t>(*pixel);
        out[3] = 0xFF;
    }
    return canvasBytes.data();
}
}
