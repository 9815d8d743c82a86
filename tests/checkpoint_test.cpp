// Undoing a failed command: every allocation a command makes is made to fail in turn, and
// the checkpoint must put back the lists, the random sequence, the overlaps, the canvas and
// the drawing area's picture, after which the command runs as if it had never failed.

#include "checkpoint.h"
#include "failingnew.h"
#include "layout.h"
#include "reference.h"
#include "scene.h"

#include <QImage>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <new>

namespace {

constexpr std::int32_t Width = Layout::ImagePaint.width();
constexpr std::int32_t Height = Layout::ImagePaint.height();

// A scene as a person leaves it: batches created, overlaps computed, more created, drawn.
struct Session {
    Scene scene;
    Bitmap area; // stands in for the window's drawing area

    Session()
    {
        area.setWidth(Width);
        area.setHeight(Height);
        scene.InitBitmap(Width, Height);
        scene.SetNumbers(50);
        for (int click = 0; click < 6; ++click)
            scene.CreateCommand(area.canvas(), Width, Height);
        scene.OverlapCommand(area.canvas());
        scene.CreateCommand(area.canvas(), Width, Height);
    }
};

// What a person or a later command could tell apart.
struct Seen {
    std::vector<Box> rechts;
    std::uint32_t random;
    std::vector<Box> overlaps;
    std::vector<TColor> overlapColors;
    std::int64_t area;
    TColor pen, brush;
    QImage picture;

    explicit Seen(Session& s)
        : rechts(boxesOf(s.scene.RechtList()))
        , random(s.scene.Random().State())
        , overlaps(boxesOf(s.scene.OverlapList()))
        , area(s.scene.CalcArea())
        , pen(s.scene.BitmapPaint().canvas().pen.color)
        , brush(s.scene.BitmapPaint().canvas().brush.color)
        , picture(s.area.image().copy())
    {
        for (const TBaseRecht& o : s.scene.OverlapList())
            overlapColors.push_back(o.Color);
    }
    bool operator==(const Seen&) const = default;
};

TEST(FailedCommand, EveryAllocationThatFailsLeavesEverythingAsItWas)
{
    struct Command {
        const char* name;
        std::function<void(Session&)> run;
    };
    const Command commands[] = {
        {"create", [](Session& s) { s.scene.CreateCommand(s.area.canvas(), Width, Height); }},
        {"overlap", [](Session& s) { s.scene.OverlapCommand(s.area.canvas()); }},
        {"delete", [](Session& s) { s.scene.DeleteCommand(s.area.canvas()); }},
    };
    for (const Command& command : commands) {
        Session untouched;
        command.run(untouched);
        const Seen done(untouched);

        for (long failAt = 0;; ++failAt) {
            Session session;
            SceneCheckpoint checkpoint;
            checkpoint.keep(session.scene, session.area.image());
            const Seen before(session);
            failingnew::afterCount = failAt;
            try {
                command.run(session);
                failingnew::afterCount = -1;
                checkpoint.discard();
                EXPECT_EQ(Seen(session), done) << command.name;
                break; // the command made fewer allocations than failAt
            } catch (const std::bad_alloc&) {
                failingnew::afterCount = -1;
            }
            checkpoint.restore(session.scene, session.area.canvas());
            ASSERT_EQ(Seen(session), before) << command.name << ", allocation " << failAt;
            command.run(session);
            ASSERT_EQ(Seen(session), done) << command.name << " again after allocation " << failAt;
        }
    }
}

} // namespace
