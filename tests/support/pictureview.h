#pragma once

// A view of the scene without the window.

#include "bitmap.h"
#include "sceneview.h"

#include <cstdint>
#include <optional>

// A drawing area of width x height and an area caption that behave as the window's: the
// area has no picture until its canvas is first asked for, then a white one.
class PictureView final : public SceneView {
public:
    PictureView(int width, int height)
        : areaWidth(width)
        , areaHeight(height)
    {}

    const Image* picture() const override { return shown ? &shown->image() : nullptr; }
    Canvas& drawingArea() override
    {
        if (!shown) {
            shown.emplace();
            try {
                shown->setWidth(areaWidth);
                shown->setHeight(areaHeight);
            } catch (...) {
                shown.reset(); // kept only when whole
                throw;
            }
        }
        return shown->canvas();
    }
    void forgetPicture() noexcept override { shown.reset(); }
    void showArea(std::int64_t sum) override { areaCaption = sum; }

    // The picture, made first if there is none.
    Image& image()
    {
        drawingArea();
        return shown->image();
    }
    std::int64_t caption() const { return areaCaption; }

private:
    int areaWidth;
    int areaHeight;
    std::optional<Bitmap> shown;
    std::int64_t areaCaption = 0;
};
