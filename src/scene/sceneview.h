#pragma once

// Where the window's commands show the scene.

#include "canvas.h"
#include "image.h"

#include <cstdint>

// The drawing area a command copies its picture onto and the caption it shows the area sum
// in. The window is one; tests and benchmarks bring their own.
class SceneView {
public:
    // The drawing area's picture, or null while it has none.
    virtual const Image* picture() const = 0;
    // The drawing area's canvas; asking for it gives the area its first picture.
    virtual Canvas& drawingArea() = 0;
    // Lets go of the picture, so that the area shows none again.
    virtual void forgetPicture() noexcept = 0;
    // Shows sum as the area caption.
    virtual void showArea(std::int64_t sum) = 0;

protected:
    SceneView() = default;
    ~SceneView() = default;
    SceneView(const SceneView&) = default;
    SceneView& operator=(const SceneView&) = default;
};
