// The real program on a real X server, with and without a window manager: the stored
// window size, 626 x 513, is the outer size, frame included; the controls inside keep
// their places whatever the frame takes.

#include "layoutgeometry.h"
#include "pixelcolor.h"
#include "windowmanager.h"
#include "xdotool.h"
#include "xserver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

constexpr QSize OuterSize = toQSize(Layout::Window);
constexpr QRect DrawingArea = toQRect(Layout::ImagePaint);
constexpr QPoint CreateButton = toQRect(Layout::Button_createRecht).center();
constexpr QPoint DeleteButton = toQRect(Layout::Button_delete).center();
constexpr QRgb Black = toPixel(Colors::Black); // the form's
constexpr QRgb Background = toPixel(SceneColors::Background);
constexpr QRgb Frame = toPixel(SceneColors::Frame);

QImage grab(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whether the picture is the drawing area framed by the window's black, as "Rechtecke
// löschen" leaves it after a create: a green ring at its edge, black inside.
bool showsClearedDrawingAreaAt(const QImage& around)
{
    const QRect area(QPoint(1, 1), DrawingArea.size());
    for (int y = 0; y < around.height(); ++y) {
        for (int x = 0; x < around.width(); ++x) {
            const bool edge = area.contains(x, y) && !area.adjusted(1, 1, -1, -1).contains(x, y);
            if (around.pixel(x, y) != (edge ? Frame : Background))
                return false;
        }
    }
    return true;
}

// Whether the picture shows a control's light grey: a run of one light grey, as the
// platform draws the faces of buttons and the scroll bar, and nothing else in this window is.
bool showsAControl(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        int run = 0;
        for (int x = 1; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const bool face = qRed(p) > 200 && qRed(p) < 250 && qRed(p) == qGreen(p) &&
                              qGreen(p) == qBlue(p) && p == picture.pixel(x - 1, y);
            run = face ? run + 1 : 0;
            if (run >= 20)
                return true;
        }
    }
    return false;
}

bool showsRed(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == toPixel(SceneColors::Rectangle))
                return true;
    return false;
}

} // namespace

class WindowManager : public QObject {
    Q_OBJECT

    // Starts openbox when managed and waits until it looks after the screen, then starts
    // the program and finds its window.
    void start(bool managed)
    {
        if (managed) {
            QVERIFY2(startWindowManager(windowManager), "openbox looks after the screen");
        }
        const auto found = startForm1(program);
        QVERIFY2(found, "the window Form1 appears");
        window = found->toUInt();
    }

    // Ends the program, then the window manager, each as a session ending would.
    void stop()
    {
        for (QProcess* process : {&program, &windowManager}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                QVERIFY(process->waitForFinished(20000));
            }
        }
    }

    XServer server;
    QProcess windowManager;
    QProcess program;
    xcb_window_t window = 0;

private slots:
    void cleanup()
    {
        for (QProcess* process : {&program, &windowManager}) {
            process->kill();
            process->waitForFinished();
        }
    }

    void initTestCase()
    {
        QVERIFY2(!qgetenv("OVERLAP_EXECUTABLE").isEmpty(), "OVERLAP_EXECUTABLE names the program");
        QVERIFY2(!hasWindowManager(), "the test starts its own window manager");
    }

    void outerSizeIsTheStoredSize_data()
    {
        QTest::addColumn<bool>("managed");
        QTest::newRow("without a window manager") << false;
        QTest::newRow("openbox") << true;
    }

    void outerSizeIsTheStoredSize()
    {
        QFETCH(bool, managed);
        start(managed);
        if (QTest::currentTestFailed())
            return;

        QTRY_COMPARE_WITH_TIMEOUT(server.outer(window), OuterSize, 20000);
        QTest::qWait(500); // and stays so
        QCOMPARE(server.outer(window), OuterSize);
        const QRect client = server.client(window);
        if (managed)
            QVERIFY(client.width() < OuterSize.width() && client.height() < OuterSize.height());
        else
            QCOMPARE(client.size(), OuterSize);

        // The drawing area keeps its place in the client area: after a create and a delete
        // its edge is a green ring, with the window's black around it.
        const QString id = QString::number(window);
        for (QPoint button : {CreateButton, DeleteButton})
            QVERIFY(xdotool({"mousemove", "--window", id, QString::number(button.x()),
                             QString::number(button.y()), "click", "1"}));
        const QRect around(client.topLeft() + DrawingArea.topLeft() - QPoint(1, 1),
                           DrawingArea.size() + QSize(2, 2));
        QTRY_VERIFY_WITH_TIMEOUT(showsClearedDrawingAreaAt(grab(around)), 20000);

        // Scroll bars only where the client area is smaller than the controls' extent.
        const QRect bottomStrip(client.left(), client.bottom() - 8, client.width() / 2, 1);
        QCOMPARE(grab(bottomStrip).pixel(0, 0), Black);
        QVERIFY(xdotool({"windowsize", "--sync", id, "500", "400"}));
        QTRY_VERIFY_WITH_TIMEOUT(
            grab(QRect(server.client(window).bottomLeft() - QPoint(0, 8), QSize(250, 1)))
                    .pixel(100, 0) != Black,
            20000);

        stop();
    }

    // On a screen smaller than the window, it opens as large as the screen, with the control
    // that has the focus in sight; another control is scrolled into view when it takes the
    // focus, and works there.
    void aSmallScreenReachesEveryControl_data() { outerSizeIsTheStoredSize_data(); }

    void aSmallScreenReachesEveryControl()
    {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        if (screen.width() >= OuterSize.width() && screen.height() >= OuterSize.height())
            QSKIP("needs a screen smaller than the window, such as -screen 0 320x240x24");
        QFETCH(bool, managed);
        start(managed);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(server.outer(window), screen, 20000);

        // "Rechtecke erstellen" has the focus, in sight, and Space on it creates.
        const QRect client = server.client(window);
        const QRect view = client.adjusted(0, 0, -24, -24); // inside the scroll bars
        QTRY_VERIFY_WITH_TIMEOUT(showsAControl(grab(view)), 20000);
        QVERIFY(!showsRed(grab(view)));
        const QString id = QString::number(window);
        QVERIFY(xdotool({"windowfocus", "--sync", id, "key", "space"}));
        QTRY_VERIFY_WITH_TIMEOUT(showsRed(grab(view)), 20000);
        // "Rechtecke löschen", below the screen's edge, comes into view and deletes.
        QVERIFY(xdotool({"key", "Tab", "space"}));
        QTRY_VERIFY_WITH_TIMEOUT(!showsRed(grab(view)), 20000);
        QVERIFY(showsAControl(grab(view)));

        stop();
    }
};

QTEST_MAIN(WindowManager)
#include "windowmanager_test.moc"
