#pragma once

// What the drawing area must show, and the area sum, after a series of commands, worked out
// from the program's rules by the plain reference alone: a fault in the scene, its model or
// its drawing cannot hide in what the tests that look at the real window's pixels expect.

#include "layout.h"
#include "qtimage.h"
#include "reference.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

class ExpectedPicture {
public:
    // Before any command the drawing area has no picture: the black window shows through.
    static QImage beforeAnyCommand()
    {
        QImage black(Width, Height, QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }

    // "Rechtecke erstellen" with count per click.
    void create(int count)
    {
        add(count);
        draw();
    }
    // A burst of clicks on "Rechtecke erstellen": the screen shows only the last picture,
    // which is the same as drawing once after all the batches.
    void createBurst(int clicks, int count)
    {
        for (int i = 0; i < clicks; ++i)
            add(count);
        draw();
    }
    // "Überlagerungsflächen": the overlaps of every pair, afresh, so a second click without
    // new rectangles finds the same; returns their summed area.
    std::int64_t overlap()
    {
        paired = rechts.size();
        draw();
        return naivePairSum(rechts).area;
    }
    // "Rechtecke löschen": no rectangles, no overlaps, the empty picture framed by the last
    // drawing's green, or all black before any.
    void remove()
    {
        rechts.clear();
        paired = 0;
        picture = toQImage(
            plainBackground(Width, Height, drawn ? SceneColors::Frame : SceneColors::Background));
    }
    const QImage& image() const { return picture; }

private:
    static constexpr int Width = Layout::ImagePaint.width;
    static constexpr int Height = Layout::ImagePaint.height;

    // The rectangles' reference points lie in the drawing area.
    void add(int count)
    {
        for (int k = 0; k < count; ++k)
            rechts.push_back(plainRecht(random, Width, Height).box);
    }
    void draw()
    {
        picture = toQImage(plainPictureOfPairs(rechts, paired, Width, Height));
        drawn = true;
    }

    std::vector<Box> rechts;
    // The overlaps are those of the pairs of the rectangles the last "Überlagerungsflächen"
    // found, the first paired: later ones are not intersected. Not listed, as there may be
    // millions.
    std::size_t paired = 0;
    PlainRandom random;
    bool drawn = false;
    QImage picture = beforeAnyCommand();
};
