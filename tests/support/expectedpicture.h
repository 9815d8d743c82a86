#pragma once

// What the drawing area must show after a series of commands: the same commands on a scene of
// the test's own, drawn into a picture of the drawing area's size. Shared by the tests that
// look at the real window's pixels.

#include "bitmap.h"
#include "layout.h"
#include "scene.h"

#include <cstdint>

struct ExpectedPicture {
    static constexpr QRect DrawingArea = Layout::ImagePaint;

    Scene scene;
    Bitmap picture;

    ExpectedPicture()
    {
        scene.InitBitmap(DrawingArea.width(), DrawingArea.height());
        picture.setWidth(DrawingArea.width());
        picture.setHeight(DrawingArea.height());
    }
    void create(int count)
    {
        scene.SetNumbers(count);
        scene.CreateCommand(picture.canvas(), DrawingArea.width(), DrawingArea.height());
    }
    // A burst of clicks on "Rechtecke erstellen": the screen shows only the last picture,
    // which is the same as drawing once after all the batches.
    void createBurst(int clicks, int count)
    {
        for (int i = 0; i < clicks; ++i)
            scene.CreateRechtecke(count, DrawingArea.width(), DrawingArea.height());
        scene.DrawAll(picture.canvas());
    }
    std::int64_t overlap() { return scene.OverlapCommand(picture.canvas()); }
    void remove() { scene.DeleteCommand(picture.canvas()); }
};
