#pragma once

// A view of the scene without the window.

#include "bitmap.h"
#include "sceneview.h"

#include <QSize>
#include <cstdint>
#include <optional>

// A drawing area of the given size and an area caption that behave as the window's: the
// area has no picture until its canvas is first asked for, then a white one.
class PictureView final : public SceneView {
public:
    explicit PictureView(QSize areaSize)
        : size(areaSize)
    {}

    const QImage* picture() const override { return shown ? &shown->image() : nullptr; }
    Canvas& drawingArea() override
    {
        if (!shown) {
            shown.emplace();
            try {
                shown->setWidth(size.width());
                shown->setHeight(size.height());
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
    QImage& image()
    {
        drawingArea();
        return shown->image();
    }
    std::int64_t caption() const { return areaCaption; }

private:
    QSize size;
    std::optional<Bitmap> shown;
    std::int64_t areaCaption = 0;
};
