// Drives the real program on a real X server, as a person would: finds its window,
// clicks its buttons with the mouse, looks at the screen, and closes the window.

#include "bitmap.h"
#include "scene.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <functional>
#include <optional>
#include <xcb/xcb.h>

namespace {

const QRect DrawingArea(32, 32, 410, 394);
const QPoint CreateButton(464 + 68, 32 + 12);
const QPoint OverlapButton(464 + 68, 112 + 12);
const QPoint DeleteButton(464 + 68, 208 + 12);

std::optional<QString> xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// What a window manager sends when the user closes a window.
void sendCloseRequest(xcb_window_t window) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply->atom;
        free(reply);
        return result;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    xcb_disconnect(connection);
}

} // namespace

class EndToEnd : public QObject {
    Q_OBJECT

    QProcess program;
    QString window;
    QPoint origin;

    // The drawing area as it is on the screen now.
    QImage onScreen() {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x() + DrawingArea.x(), origin.y() + DrawingArea.y(),
                         DrawingArea.width(), DrawingArea.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    bool click(QPoint at) {
        return xdotool({"mousemove", "--window", window, QString::number(at.x()),
                        QString::number(at.y()), "click", "1"})
            .has_value();
    }

    // The screen follows a click within a moment; wait for it rather than guess.
    bool screenShows(const QImage& expected) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (onScreen() == expected)
                return true;
            QTest::qWait(50);
        }
        onScreen().save(QStringLiteral("e2e-screen.png"));
        expected.save(QStringLiteral("e2e-expected.png"));
        return false;
    }

private slots:
    void initTestCase() {
        const QByteArray executable = qgetenv("OVERLAP_EXECUTABLE");
        QVERIFY2(!executable.isEmpty(), "OVERLAP_EXECUTABLE names the program");
        program.start(QString::fromLocal8Bit(executable), {});
        QVERIFY(program.waitForStarted());
        const auto found = xdotool({"search", "--sync", "--onlyvisible", "--name", "^Form1$"});
        QVERIFY2(found && !found->isEmpty(), "the window Form1 appears");
        window = *found;
        const auto geometry = xdotool({"getwindowgeometry", "--shell", window});
        QVERIFY(geometry);
        for (const QString& line : geometry->split(u'\n')) {
            if (line.startsWith(u"X="))
                origin.setX(line.mid(2).toInt());
            if (line.startsWith(u"Y="))
                origin.setY(line.mid(2).toInt());
        }
    }

    void clicksShowWhatTheSceneDraws() {
        // The same commands on a scene of our own, drawn into an image of the same size.
        Scene scene;
        scene.InitBitmap(DrawingArea.width(), DrawingArea.height());
        Bitmap expected;
        expected.setWidth(DrawingArea.width());
        expected.setHeight(DrawingArea.height());

        QImage black(DrawingArea.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        QVERIFY2(screenShows(black), "before any command nothing is drawn");

        const auto create = [&] {
            scene.CreateRechtecke(10, DrawingArea.width(), DrawingArea.height());
            scene.DrawAll(expected.canvas());
        };
        const auto overlap = [&] {
            Scene::ClearList(scene.OverlapList);
            scene.CalcOverlaps();
            scene.DrawAll(expected.canvas());
        };
        const auto remove = [&] {
            Scene::ClearList(scene.RechtList);
            Scene::ClearList(scene.OverlapList);
            scene.ClearBitmap(expected.canvas());
        };
        const struct {
            const char* name;
            QPoint button;
            std::function<void()> step;
        } steps[] = {{"create", CreateButton, create},   {"overlap", OverlapButton, overlap},
                     {"create", CreateButton, create},   {"overlap", OverlapButton, overlap},
                     {"delete", DeleteButton, remove},   {"create", CreateButton, create},
                     {"overlap", OverlapButton, overlap}};
        for (const auto& s : steps) {
            QVERIFY(click(s.button));
            s.step();
            QVERIFY2(screenShows(expected.image()), s.name);
        }
    }

    void closingTheWindowEndsWithExitCodeZero() {
        sendCloseRequest(window.toUInt());
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    void cleanupTestCase() {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
};

QTEST_MAIN(EndToEnd)
#include "e2e_test.moc"
