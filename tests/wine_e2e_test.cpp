// Drives the Windows program under Wine on a real X server, as a person at the keyboard
// would: Space on the focused button, Tab to the next one; looks at the screen; closes the
// window as its close button does. OVERLAP_WINE names the command that runs a Windows
// program, OVERLAP_EXECUTABLE the program.

#include "expectedpicture.h"
#include "layout.h"
#include "screenwait.h"
#include "xdotool.h"
#include "xserver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <functional>
#include <optional>

namespace {

constexpr QRect DrawingArea = Layout::ImagePaint;

// A window of the program under Wine. Wine's windows carry the Unix process id of the
// program, which is the one started here: the command that runs it ends in exec.
class WineProgram {
public:
    bool start(const QStringList& arguments = {})
    {
        process.start(QString::fromLocal8Bit(qgetenv("OVERLAP_WINE")),
                      QStringList{QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE"))} +
                          arguments);
        return process.waitForStarted();
    }

    // Started as the desktop starts it, from a shortcut or Explorer: without a console or
    // standard handles. Wine's start waits for it and ends with its exit status; the program
    // is a process of its own then, whose windows are looked for by title alone.
    bool startFromTheDesktop(const QStringList& arguments)
    {
        process.start(QString::fromLocal8Bit(qgetenv("OVERLAP_WINE")),
                      QStringList{"start", "/wait", "/unix",
                                  QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE"))} +
                          arguments);
        ownWindows = false;
        return process.waitForStarted();
    }

    // Asked again while the program runs: Wine makes and destroys windows while it starts,
    // and xdotool gives up on one that goes while it looks.
    bool showsForm1()
    {
        QElapsedTimer timer;
        timer.start();
        while (running() && timer.elapsed() < 120000) {
            if (const auto found = form1Of(process.processId())) {
                window = *found;
                return !server.client(window.toUInt()).isEmpty();
            }
            QTest::qWait(500);
        }
        return false;
    }

    // A visible window of the program titled exactly so, waited for.
    std::optional<QString> windowTitled(const QString& title, int milliseconds = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (running() && timer.elapsed() < milliseconds) {
            QStringList search = {"search", "--all", "--onlyvisible", "--name",
                                  QStringLiteral("^%1$").arg(title)};
            if (ownWindows)
                search << "--pid" << QString::number(process.processId());
            const auto found = xdotool(search);
            if (found && !found->isEmpty())
                return found->split(u'\n').first();
            QTest::qWait(100);
        }
        return std::nullopt;
    }

    bool keys(const QStringList& names)
    {
        return xdotool(QStringList{"windowfocus", "--sync", window, "key", "--delay", "50"} + names)
            .has_value();
    }

    bool shows(const QImage& expected, const char* step)
    {
        return comesToShow([this] { return drawingArea(); }, expected,
                           QStringLiteral("wine-") + QLatin1String(step));
    }

    bool running() const { return process.state() == QProcess::Running; }

    // What the window manager sends when the window's close button is clicked.
    bool closeAndExitsWithZero()
    {
        server.sendCloseRequest(window.toUInt());
        return endsWith(0);
    }

    bool endsWith(int exitCode)
    {
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == exitCode;
    }

    ~WineProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    QProcess process;
    QString window;
    bool ownWindows = true; // the windows carry the process id of the command started

private:
    XServer server;

    QImage drawingArea() const
    {
        const QPoint origin = server.client(window.toUInt()).topLeft();
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x() + DrawingArea.x(), origin.y() + DrawingArea.y(),
                         DrawingArea.width(), DrawingArea.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

class WineEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!qgetenv("OVERLAP_WINE").isEmpty(), "OVERLAP_WINE names the command for Wine");
        QVERIFY2(!qgetenv("OVERLAP_EXECUTABLE").isEmpty(), "OVERLAP_EXECUTABLE names the program");
    }

    // Focus starts on "Rechtecke erstellen"; Tab goes on to "Rechtecke löschen",
    // "Überlagerungsflächen", the scroll bar and round again.
    void keysShowWhatTheRulesDraw()
    {
        WineProgram program;
        QVERIFY(program.start());
        QVERIFY2(program.showsForm1(), "the window Form1 appears");
        ExpectedPicture expected;

        const QImage black = ExpectedPicture::beforeAnyCommand();
        QVERIFY2(program.shows(black, "start"), "before any command nothing is drawn");

        const struct {
            const char* name;
            QStringList keys;
            std::function<void()> step;
        } steps[] = {
            {"create", {"space"}, [&] { expected.create(10); }},
            {"overlap", {"Tab", "Tab", "space"}, [&] { expected.overlap(); }},
            {"create-again", {"Tab", "Tab", "space"}, [&] { expected.create(10); }},
            {"delete", {"Tab", "space"}, [&] { expected.remove(); }},
            {"create-after-delete", {"Tab", "Tab", "Tab", "space"}, [&] { expected.create(10); }},
        };
        for (const auto& s : steps) {
            QVERIFY2(program.keys(s.keys), s.name);
            s.step();
            QVERIFY2(program.shows(expected.image(), s.name), s.name);
        }
        QVERIFY2(program.closeAndExitsWithZero(), "closing the window ends the program");
    }

    // Started from the desktop, the program has no console or file to answer to: its answer
    // is a message box titled with its name, and it ends once the box is answered, with the
    // same exit codes. (Where output goes, the command line test checks.)
    void theCommandLineIsAnsweredInAMessageBox_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("/?") << QStringList{"/?"} << 0;
        QTest::newRow("version") << QStringList{"--version"} << 0;
        QTest::newRow("unknown option") << QStringList{"--colour"} << 2;
    }

    void theCommandLineIsAnsweredInAMessageBox()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        WineProgram program;
        QVERIFY(program.startFromTheDesktop(arguments));
        const auto box = program.windowTitled(QStringLiteral("overlap"));
        QVERIFY2(box, "a message box titled overlap appears");
        QVERIFY2(!program.windowTitled(QStringLiteral("Form1"), 0), "and no window");
        QVERIFY(xdotool({"windowfocus", "--sync", *box, "key", "Return"}));
        QVERIFY2(program.endsWith(exitCode), "answered, the box ends the program");
    }
};

QTEST_MAIN(WineEndToEnd)
#include "wine_e2e_test.moc"
