// Undoing a failed command: every allocation a command makes is made to fail in turn, and
// the scene must put back the lists, the random sequence, the overlaps, the canvas, the
// drawing area's picture and the caption, after which the command runs as if it had never
// failed.

#include "failingnew.h"
#include "layout.h"
#include "pictureview.h"
#include "reference.h"
#include "scene.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <optional>

namespace {

constexpr std::int32_t Width = Layout::ImagePaint.width;
constexpr std::int32_t Height = Layout::ImagePaint.height;

// A view that, as the window's, needs memory to show a picture or a caption, so that those
// steps fail in turn too.
class ViewNeedingMemory final : public SceneView {
public:
    const Image* picture() const override { return shown.picture(); }
    Canvas& drawingArea() override
    {
        needMemory();
        return shown.drawingArea();
    }
    void forgetPicture() noexcept override { shown.forgetPicture(); }
    void showArea(std::int64_t sum) override
    {
        needMemory();
        shown.showArea(sum);
    }
    std::int64_t caption() const { return shown.caption(); }

private:
    // A call, not a new-expression, which the compiler may leave out.
    static void needMemory() { ::operator delete(::operator new(1)); }

    PictureView shown{Layout::ImagePaint.width, Layout::ImagePaint.height};
};

struct Session {
    Scene scene;
    ViewNeedingMemory view;

    // Right after start-up, or as a person leaves it: batches created, overlaps computed,
    // more created, drawn.
    explicit Session(bool used)
    {
        scene.InitBitmap(Width, Height);
        scene.SetNumbers(50);
        if (!used)
            return;
        for (int click = 0; click < 6; ++click)
            scene.CreateCommand(view, Width, Height);
        scene.OverlapCommand(view);
        scene.CreateCommand(view, Width, Height);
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
    std::optional<Image> picture;
    std::int64_t caption;

    explicit Seen(const Session& s)
        : rechts(boxesOf(s.scene.RechtList()))
        , random(s.scene.Random().State())
        , overlaps(boxesOf(s.scene.OverlapList()))
        , area(s.scene.CalcArea())
        , pen(s.scene.BitmapPaint().canvas().pen.color)
        , brush(s.scene.BitmapPaint().canvas().brush.color)
        , caption(s.view.caption())
    {
        for (const TBaseRecht& o : s.scene.OverlapList())
            overlapColors.push_back(o.Color);
        if (const Image* shown = s.view.picture())
            picture = *shown;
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
        {"create", [](Session& s) { s.scene.CreateCommand(s.view, Width, Height); }},
        {"overlap", [](Session& s) { s.scene.OverlapCommand(s.view); }},
        {"delete", [](Session& s) { s.scene.DeleteCommand(s.view); }},
    };
    for (const bool used : {false, true}) {
        for (const Command& command : commands) {
            const std::string where =
                std::string(command.name) + (used ? " after a session" : " first");
            Session untouched(used);
            command.run(untouched);
            const Seen done(untouched);

            for (long failAt = 0;; ++failAt) {
                Session session(used);
                const Seen before(session);
                failingnew::afterCount = failAt;
                try {
                    command.run(session);
                    failingnew::afterCount = -1;
                    EXPECT_EQ(Seen(session), done) << where;
                    break; // the command made fewer allocations than failAt
                } catch (const std::bad_alloc&) {
                    failingnew::afterCount = -1;
                }
                ASSERT_EQ(Seen(session), before) << where << ", allocation " << failAt;
                command.run(session);
                ASSERT_EQ(Seen(session), done) << where << " again after allocation " << failAt;
            }
        }
    }
}

} // namespace
