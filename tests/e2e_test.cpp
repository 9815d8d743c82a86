// Drives the real program on a real X server, as a person would: finds its window,
// clicks its buttons with the mouse, types on its keyboard, looks at the screen, and
// closes the window.

#include "bitmap.h"
#include "scene.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <cstring>
#include <functional>
#include <optional>
#include <xcb/xcb.h>

namespace {

constexpr QRect DrawingArea(32, 32, 410, 394);
constexpr QPoint CreateButton(464 + 68, 32 + 12);
constexpr QPoint OverlapButton(464 + 68, 112 + 12);
constexpr QPoint DeleteButton(464 + 68, 208 + 12);

std::optional<QString> run(const QString& command, const QStringList& arguments)
{
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::optional<QString> xdotool(const QStringList& arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

// What a window manager sends when the user closes a window.
void sendCloseRequest(xcb_window_t window)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply->atom;
        std::free(reply);
        return result;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so that the server has taken the event before the connection closes.
    std::free(xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char*>(&event))));
    xcb_disconnect(connection);
}

// The same commands on a scene of our own, drawn into a picture of the drawing area's size.
struct ExpectedPicture {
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
        scene.CreateRechtecke(count, DrawingArea.width(), DrawingArea.height());
        scene.DrawAll(picture.canvas());
    }
    void overlap()
    {
        Scene::ClearList(scene.OverlapList);
        scene.CalcOverlaps();
        scene.DrawAll(picture.canvas());
    }
    void remove()
    {
        Scene::ClearList(scene.RechtList);
        Scene::ClearList(scene.OverlapList);
        scene.ClearBitmap(picture.canvas());
    }
};

// One run of the program, seen from outside.
class Program {
public:
    bool start()
    {
        process.start(QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE")), {});
        if (!process.waitForStarted())
            return false;
        const auto found = xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid",
                                    QString::number(process.processId()), "--name", "^Form1$"});
        if (!found || found->isEmpty())
            return false;
        window = found->split(u'\n').first();
        const auto geometry = xdotool({"getwindowgeometry", "--shell", window});
        if (!geometry)
            return false;
        for (const QString& line : geometry->split(u'\n')) {
            if (line.startsWith(u"X="))
                origin.setX(line.mid(2).toInt());
            if (line.startsWith(u"Y="))
                origin.setY(line.mid(2).toInt());
        }
        return true;
    }

    bool click(QPoint at, int times = 1)
    {
        return xdotool({"mousemove", "--window", window, QString::number(at.x()),
                        QString::number(at.y()), "click", "--repeat", QString::number(times),
                        "--delay", "5", "1"})
            .has_value();
    }

    bool keys(const QStringList& names)
    {
        return xdotool(QStringList{"windowfocus", "--sync", window, "key"} + names).has_value();
    }

    // The screen follows a command within a moment; wait for it rather than guess.
    bool shows(const QImage& expected, const char* step)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            if (drawingArea() == expected)
                return true;
            QTest::qWait(50);
        }
        drawingArea().save(QStringLiteral("e2e-%1-screen.png").arg(QLatin1String(step)));
        expected.save(QStringLiteral("e2e-%1-expected.png").arg(QLatin1String(step)));
        return false;
    }

    bool changesFrom(const QImage& before)
    {
        QElapsedTimer timer;
        timer.start();
        while (drawingArea() == before && timer.elapsed() < 20000)
            QTest::qWait(50);
        return drawingArea() != before;
    }

    bool closeAndExitsWithZero()
    {
        sendCloseRequest(window.toUInt());
        return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    qint64 addressSpaceInUse() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
        return 0;
    }

    bool limitAddressSpace(qint64 bytes)
    {
        return run(QStringLiteral("prlimit"), {"--pid", QString::number(process.processId()),
                                               QStringLiteral("--as=%1").arg(bytes)})
            .has_value();
    }

    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    QProcess process;
    QString window;

private:
    QImage drawingArea() const
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x() + DrawingArea.x(), origin.y() + DrawingArea.y(),
                         DrawingArea.width(), DrawingArea.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    QPoint origin;
};

} // namespace

class EndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qgetenv("OVERLAP_EXECUTABLE").isEmpty(), "OVERLAP_EXECUTABLE names the program");
    }

    void clicksShowWhatTheSceneDraws()
    {
        Program program;
        QVERIFY2(program.start(), "the window Form1 appears");
        ExpectedPicture expected;

        QImage black(DrawingArea.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        QVERIFY2(program.shows(black, "start"), "before any command nothing is drawn");

        const struct {
            const char* name;
            QPoint button;
            std::function<void()> step;
        } steps[] = {
            {"create", CreateButton, [&] { expected.create(10); }},
            {"overlap", OverlapButton, [&] { expected.overlap(); }},
            {"create-again", CreateButton, [&] { expected.create(10); }},
            {"overlap-again", OverlapButton, [&] { expected.overlap(); }},
            {"delete", DeleteButton, [&] { expected.remove(); }},
            {"create-after-delete", CreateButton, [&] { expected.create(10); }},
            {"overlap-after-delete", OverlapButton, [&] { expected.overlap(); }},
        };
        for (const auto& s : steps) {
            QVERIFY(program.click(s.button));
            s.step();
            QVERIFY2(program.shows(expected.picture.image(), s.name), s.name);
        }
        QVERIFY2(program.closeAndExitsWithZero(), "closing the window ends the program");
    }

    void runningOutOfMemoryIsReportedAndTheProgramGoesOn()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
        Program program;
        QVERIFY(program.start());
        ExpectedPicture expected;

        // Fifty per click, two hundred clicks: ten thousand rectangles.
        QVERIFY(program.keys({"Tab", "Tab", "Tab", "End"}));
        QVERIFY(program.click(CreateButton, 200));
        for (int i = 0; i < 200; ++i)
            expected.scene.CreateRechtecke(50, DrawingArea.width(), DrawingArea.height());
        expected.scene.DrawAll(expected.picture.canvas());
        QVERIFY(program.shows(expected.picture.image(), "many"));

        // Room for everything but the millions of overlaps.
        const qint64 inUse = program.addressSpaceInUse();
        QVERIFY(inUse > 0);
        QVERIFY(program.limitAddressSpace(inUse + 96 * 1024 * 1024));
        QVERIFY(program.click(OverlapButton));

        const QStringList boxSearch = {"search",
                                       "--all",
                                       "--onlyvisible",
                                       "--pid",
                                       QString::number(program.process.processId()),
                                       "--name",
                                       "^overlap$"};
        const auto box = xdotool(QStringList{"search", "--sync"} + boxSearch.mid(1));
        QVERIFY2(box && !box->isEmpty(), "an error box appears");
        // Answer it once it is on the screen, as a person would, and see it go.
        QVERIFY(program.changesFrom(expected.picture.image()));
        QVERIFY(xdotool({"windowfocus", "--sync", box->split(u'\n').first(), "key", "Return"}));
        QElapsedTimer timer;
        timer.start();
        while (xdotool(boxSearch) && timer.elapsed() < 20000)
            QTest::qWait(50);
        QVERIFY2(!xdotool(boxSearch), "the error box closes");

        // The picture and the rectangles are as before; delete and create still work.
        QVERIFY(program.shows(expected.picture.image(), "after-failure"));
        QVERIFY(program.click(DeleteButton));
        expected.remove();
        QVERIFY(program.shows(expected.picture.image(), "delete-after-failure"));
        QVERIFY(program.click(CreateButton));
        expected.create(50);
        QVERIFY(program.shows(expected.picture.image(), "create-after-failure"));
        QVERIFY(program.closeAndExitsWithZero());
    }
};

QTEST_MAIN(EndToEnd)
#include "e2e_test.moc"
