#pragma once

// What the drawing area must show after a series of commands: the same commands on a scene of
// the test's own, shown in a view of the drawing area's size. Shared by the tests that look at
// the real window's pixels.

#include "layout.h"
#include "pictureview.h"
#include "scene.h"

#include <cstdint>

struct ExpectedPicture {
    static constexpr QRect DrawingArea = Layout::ImagePaint;

    Scene scene;
    PictureView view{DrawingArea.size()};

    ExpectedPicture() { scene.InitBitmap(DrawingArea.width(), DrawingArea.height()); }
    void create(int count)
    {
        scene.SetNumbers(count);
        scene.CreateCommand(view, DrawingArea.width(), DrawingArea.height());
    }
    // A burst of clicks on "Rechtecke erstellen": the screen shows only the last picture,
    // which is the same as drawing once after all the batches.
    void createBurst(int clicks, int count)
    {
        for (int i = 0; i < clicks; ++i)
            scene.CreateRechtecke(count, DrawingArea.width(), DrawingArea.height());
        scene.DrawAll(view.drawingArea());
    }
    std::int64_t overlap() { return scene.OverlapCommand(view); }
    // Before any command the drawing area has no picture: the black window shows through.
    static QImage beforeAnyCommand()
    {
        QImage black(DrawingArea.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    void remove() { scene.DeleteCommand(view); }
    QImage& image() { return view.image(); }
};
