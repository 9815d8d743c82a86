// Drives the real program under Wayland, on a headless weston of its own
// (wayland_session.sh), as a screen reader's user would: each button pressed with its action
// "Press" on the accessibility bus, the captions read there, the pixels seen in the
// compositor's screenshots. OVERLAP_EXECUTABLE names the program.

#include "expectedpicture.h"
#include "layoutgeometry.h"
#include "poll.h"
#include "sanitizers.h"
#include "screenpicture.h"
#include "waylandprogram.h"
#include "westonscreen.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>
#include <cstdint>
#include <functional>

namespace {

// A window of magenta and cyan stripes, which nothing else on the test's screen has: what the
// compositor and Qt put around a window is measured on it.
class Marker : public QRasterWindow {
public:
    static QImage picture()
    {
        QImage image(120, 90, QImage::Format_RGB32);
        QPainter painter(&image);
        for (int x = 0; x < image.width(); x += 10)
            painter.fillRect(x, 0, 10, image.height(), (x / 10) % 2 ? Qt::cyan : Qt::magenta);
        return image;
    }

    Marker()
    {
        setTitle(QStringLiteral("marker"));
        resize(picture().size());
        setMinimumSize(size());
        setMaximumSize(size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, picture());
    }
};

// A window's frame: how much it adds to the window's size, and where the window's inside
// starts in it.
struct Frame {
    QSize extra;
    QPoint inside;
};

// The background alone, neither light nor dark (weston.ini's grey), once the screen settles.
std::optional<QImage> emptyScreen()
{
    return pollFor([]() -> std::optional<QImage> {
        const auto shot = settledScreen();
        if (!shot)
            return std::nullopt;
        const Shares shares = sharesOf(*shot, shot->rect());
        if (shares.light != 0 || shares.dark != 0)
            return std::nullopt;
        return shot;
    });
}

} // namespace

class WaylandEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qgetenv("OVERLAP_EXECUTABLE").isEmpty(), "OVERLAP_EXECUTABLE names the program");
        QVERIFY2(QGuiApplication::platformName() == u"wayland",
                 "the test runs on the compositor it takes screenshots of");
    }

    // Create, overlap, create, delete, create: after each press, the drawing area shows,
    // pixel for pixel, what the plain reference draws, at the same place, and the area
    // caption the reference's sum.
    void golden()
    {
        WaylandProgram program;
        QVERIFY2(program.start(),
                 "Form1 and its buttons on the accessibility bus: " + program.condition());
        ExpectedPicture expected;
        std::int64_t sum = 0;
        const struct {
            const char* name;
            Layout::Control button;
            std::function<void()> step;
        } steps[] = {
            {"create", Layout::Control::CreateButton, [&] { expected.create(10); }},
            {"overlap", Layout::Control::OverlapButton, [&] { sum = expected.overlap(); }},
            {"create-again", Layout::Control::CreateButton, [&] { expected.create(10); }},
            {"delete", Layout::Control::DeleteButton,
             [&] {
                 expected.remove();
                 sum = 0;
             }},
            {"create-after-delete", Layout::Control::CreateButton, [&] { expected.create(10); }},
        };
        bool first = true;
        for (const auto& s : steps) {
            const QString name = QStringLiteral("wayland-") + QLatin1String(s.name);
            QVERIFY2(program.press(s.button), s.name);
            s.step();
            // The first picture shows where the compositor put the window.
            QVERIFY2(first ? program.findsDrawingArea(expected.image(), name)
                           : program.shows(expected.image(), name),
                     qPrintable(QStringLiteral("%1: the drawing area shows what the rules draw; "
                                               "see %2-*.png; program ")
                                    .arg(QLatin1String(s.name), name) +
                                QString::fromUtf8(program.condition())));
            first = false;
            QVERIFY2(program.showsArea(sum), qPrintable(QStringLiteral("%1: the caption shows %2")
                                                            .arg(QLatin1String(s.name))
                                                            .arg(sum)));
        }
    }

    // A create that fails for want of memory: the error box shows, painted (light, with dark
    // text) at about its size with a frame; its OK answers it, and the screen is as before the
    // failure; once memory is back the next create works.
    void errorbox()
    {
#if OVERLAP_ASAN
        QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
        WaylandProgram program;
        QVERIFY2(program.start(),
                 "Form1 and its buttons on the accessibility bus: " + program.condition());
        ExpectedPicture expected;
        expected.create(10);
        QVERIFY(program.press(Layout::Control::CreateButton));
        QVERIFY2(program.findsDrawingArea(expected.image(), QStringLiteral("wayland-box-create")),
                 "the first create shows");
        const auto before = settledScreen();
        QVERIFY2(before, "the screen settles after the first create");

        QVERIFY(program.limitAddressSpace(program.addressSpaceInUse()));
        QVERIFY(program.press(Layout::Control::CreateButton));
        const auto box =
            pollFor([&] { return program.running() ? program.errorBox() : std::nullopt; });
        QVERIFY2(box, "an error box shows: " + program.condition());
        const QSize size = program.accessibility().extents(*box).size();

        // With its frame: at least its own size, a title bar and borders at most; inside, at
        // its own size at the bottom of the frame, mostly light with dark text and icon. A box
        // that is not there, blank or black fails.
        QRect region;
        Shares inside;
        QImage shown;
        const bool painted = pollFor([&] {
            shown = westonScreenshot();
            region = changedRegion(*before, shown);
            if (region.width() < size.width() || region.width() > size.width() + 40 ||
                region.height() < size.height() || region.height() > size.height() + 80)
                return false;
            inside = sharesOf(shown, QRect(region.x() + (region.width() - size.width()) / 2,
                                           region.bottom() + 1 - size.height(), size.width(),
                                           size.height()));
            return inside.light >= 600 && inside.dark >= 20;
        });
        if (!painted)
            shown.save(QStringLiteral("wayland-box-screen.png"));
        QVERIFY2(painted, qPrintable(QStringLiteral("the error box (%1 x %2) is painted: the "
                                                    "changed region is %3,%4 %5 x %6, its inside "
                                                    "%7‰ light, %8‰ dark; see "
                                                    "wayland-box-screen.png")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(region.x())
                                         .arg(region.y())
                                         .arg(region.width())
                                         .arg(region.height())
                                         .arg(inside.light)
                                         .arg(inside.dark)));

        const auto ok = program.accessibility().find(*box, Role::PushButton, QStringLiteral("OK"));
        QVERIFY2(ok, "the error box has its button OK");
        QVERIFY(program.press(*ok));
        QVERIFY2(pollFor([&] { return program.running() && westonScreenshot() == *before; }),
                 "after OK the screen is as before the failure: " + program.condition());

        QVERIFY(program.liftAddressSpaceLimit());
        QVERIFY(program.press(Layout::Control::CreateButton));
        expected.create(10);
        QVERIFY2(program.shows(expected.image(), QStringLiteral("wayland-box-create-again")),
                 "once memory is back the next create works");
    }

    // On a screen smaller than the window, the window with its frame fits the screen, and
    // "Rechtecke erstellen", which has the focus at start, shows on it.
    void smallscreen()
    {
        const auto empty = emptyScreen();
        QVERIFY2(empty, "weston paints its background alone");
        const QSize screenSize = empty->size();
        QVERIFY2(screenSize.width() < Layout::Window.width &&
                     screenSize.height() < Layout::Window.height,
                 "the screen is smaller than the window");

        // What the compositor and Qt put around a window, measured on a window of the test's.
        Frame frame;
        {
            Marker marker;
            marker.show();
            const auto client =
                pollFor([] { return findPicture(westonScreenshot(), Marker::picture()); });
            QVERIFY2(client, "the marker window shows");
            const auto withMarker = settledScreen(*empty);
            QVERIFY2(withMarker, "the screen settles with the marker window");
            const QRect outer = changedRegion(*empty, *withMarker);
            frame = {outer.size() - Marker::picture().size(), *client - outer.topLeft()};
        }
        QVERIFY2(pollFor([&] { return westonScreenshot() == *empty; }), "the marker window goes");

        WaylandProgram program;
        QVERIFY2(program.start(),
                 "Form1 and its buttons on the accessibility bus: " + program.condition());
        const auto shown = settledScreen(*empty);
        QVERIFY2(shown, "the screen settles with the window");
        shown->save(QStringLiteral("wayland-small-screen.png"));
        const QSize outer = program.accessibility().extents(program.window).size() + frame.extra;
        QVERIFY2(outer.width() <= screenSize.width() && outer.height() <= screenSize.height(),
                 qPrintable(QStringLiteral("the window with its frame, %1 x %2, fits the screen")
                                .arg(outer.width())
                                .arg(outer.height())));

        const auto create = program.button(Layout::Control::CreateButton);
        QVERIFY(create);
        const QRect button = program.accessibility().extents(*create).translated(
            changedRegion(*empty, *shown).topLeft() + frame.inside);
        const QString caption = QString::fromUtf8(Layout::captionOf(Layout::Control::CreateButton));
        QVERIFY2(QRect(QPoint(), screenSize).contains(button),
                 qPrintable(QStringLiteral("%1, at %2,%3 %4 x %5, is on the screen; see "
                                           "wayland-small-screen.png")
                                .arg(caption)
                                .arg(button.x())
                                .arg(button.y())
                                .arg(button.width())
                                .arg(button.height())));
        const Shares face = sharesOf(*shown, button);
        QVERIFY2(face.light >= 500 && face.dark >= 20,
                 qPrintable(QStringLiteral("where %1 is, the screen shows a button: %2‰ light, "
                                           "%3‰ dark; see wayland-small-screen.png")
                                .arg(caption)
                                .arg(face.light)
                                .arg(face.dark)));
    }
};

QTEST_MAIN(WaylandEndToEnd)
#include "wayland_e2e_test.moc"
