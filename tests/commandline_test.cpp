// The program's command line, used as a person in a terminal would: answers without a
// display, refuses what it does not know, and Qt's own options do not disturb the window.

#include "xdotool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <optional>

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

// An X display that no server answers.
const QString Unreachable = QStringLiteral(":4711");

#if defined(Q_OS_WIN)
const QString ProgramFile = QStringLiteral("overlap\\.exe"); // as a pattern
#else
const QString ProgramFile = QStringLiteral("overlap");
#endif

// Runs the program with no display at all, as over ssh without X forwarding, with the
// variables of settings ("DISPLAY=:5") set; its standard output goes to out where that is
// given.
std::optional<Run> runWithoutDisplay(const QStringList& arguments, const QStringList& settings = {},
                                     const QString& out = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
        environment.remove(QString::fromLatin1(name));
    // A login session has one; without it Qt warns on stderr.
    const QTemporaryDir runtime;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!out.isEmpty())
        process.setStandardOutputFile(out);
    process.start(QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE")), arguments);
    // A program that opened a window instead of answering would still be running.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    // A terminal on Windows ends lines with CR LF.
    const auto text = [](const QByteArray& bytes) {
        return QString::fromLocal8Bit(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    return Run{process.exitCode(), text(process.readAllStandardOutput()),
               text(process.readAllStandardError())};
}

// One run of the program's window on the test's X server.
class Window {
public:
    explicit Window(const QStringList& arguments)
    {
        id = startForm1(process, arguments).value_or(QString());
    }

    ~Window()
    {
        process.kill();
        process.waitForFinished();
    }

    QImage picture() const
    {
        return QGuiApplication::primaryScreen()->grabWindow(id.toULongLong()).toImage();
    }

    // The picture once painting has settled: the same twice in a row.
    QImage settledPicture() const
    {
        QImage last = picture();
        for (int i = 0; i < 100; ++i) {
            QTest::qWait(100);
            QImage next = picture();
            if (next == last && !next.isNull())
                return next;
            last = next;
        }
        return {};
    }

    bool hasClass(const QString& windowClass) const
    {
        const auto found =
            xdotool({"search", "--all", "--pid", QString::number(process.processId()), "--class",
                     QStringLiteral("^%1$").arg(windowClass)});
        return found && found->split(u'\n').contains(id);
    }

    QProcess process;
    QString id;
};

} // namespace

class CommandLine : public QObject {
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment"); // "NAME=value"; no display where empty
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // patterns for the whole output
        QTest::addColumn<QString>("err");

        // The usage names the program's file, wherever it was started from.
        const QString usage =
            QStringLiteral("Usage: %1 \\[options\\]\n.*-h, --help.*-v, --version.*")
                .arg(ProgramFile);
        const QString version =
            QRegularExpression::escape(QStringLiteral("overlap " OVERLAP_VERSION "\n"));
        const auto refusal = [&](const char* why) {
            return QRegularExpression::escape(
                       QStringLiteral("overlap: %1\n\n").arg(QLatin1String(why))) +
                   usage;
        };
        const QString nothing;
        const QStringList none;
        const QStringList unreachable = {QStringLiteral("DISPLAY=") + Unreachable};
        QTest::newRow("help") << QStringList{"--help"} << none << 0 << usage << nothing;
        QTest::newRow("-h") << QStringList{"-h"} << none << 0 << usage << nothing;
#if defined(Q_OS_WIN)
        QTest::newRow("/?") << QStringList{"/?"} << none << 0 << usage << nothing;
#else
        QTest::newRow("/?") << QStringList{"/?"} << none << 2 << nothing
                            << refusal("Unexpected argument: '/?'.");
#endif
        QTest::newRow("version") << QStringList{"--version"} << none << 0 << version << nothing;
        QTest::newRow("-v") << QStringList{"-v"} << none << 0 << version << nothing;
        QTest::newRow("version after Qt's options")
            << QStringList{"-reverse", "-style", "fusion", "--version"} << none << 0 << version
            << nothing;
        // Qt's -platform works: with it, even refusals need no display.
        QTest::newRow("unknown option") << QStringList{"-platform", "offscreen", "--colour"} << none
                                        << 2 << nothing << refusal("Unknown option 'colour'.");
        QTest::newRow("unknown short option") << QStringList{"-platform", "offscreen", "-x"} << none
                                              << 2 << nothing << refusal("Unknown option 'x'.");
        QTest::newRow("argument") << QStringList{"-platform", "offscreen", "picture.png"} << none
                                  << 2 << nothing << refusal("Unexpected argument: 'picture.png'.");
        QTest::newRow("argument after Qt's options")
            << QStringList{"-platform", "offscreen", "-style", "fusion", "-reverse", "again"}
            << none << 2 << nothing << refusal("Unexpected argument: 'again'.");
        // Without -platform there is no display at all, and still the program answers.
        QTest::newRow("unknown option, no display")
            << QStringList{"--colour"} << none << 2 << nothing
            << refusal("Unknown option 'colour'.");
        QTest::newRow("argument, no display") << QStringList{"picture.png"} << none << 2 << nothing
                                              << refusal("Unexpected argument: 'picture.png'.");
        QTest::newRow("unknown option after Qt's, no display")
            << QStringList{"-style=fusion", "-reverse", "-x"} << none << 2 << nothing
            << refusal("Unknown option 'x'.");
        // Where no display opens, one line says what was tried, and the program ends.
        QTest::newRow("no display") << QStringList{} << none << 1 << nothing
                                    << QStringLiteral("overlap: cannot open a display: tried "
                                                      "xcb \\(DISPLAY not set\\)\n");
        QTest::newRow("unreachable display")
            << QStringList{} << unreachable << 1 << nothing
            << QStringLiteral("overlap: cannot open a display: tried xcb \\(DISPLAY '%1'\\)\n")
                   .arg(Unreachable);
        QTest::newRow("unknown option, unreachable display")
            << QStringList{"--bogus"} << unreachable << 2 << nothing
            << refusal("Unknown option 'bogus'.");
        QTest::newRow("argument, unreachable display")
            << QStringList{"picture.png"} << unreachable << 2 << nothing
            << refusal("Unexpected argument: 'picture.png'.");
        // What was asked for is named: the option, or the variable.
        QTest::newRow("-display, unreachable")
            << QStringList{"-display", ":4712"} << unreachable << 1 << nothing
            << QStringLiteral("overlap: cannot open a display: tried xcb \\(-display ':4712'\\)\n");
        const QString notAmongPlatforms =
            QStringLiteral("overlap: cannot open a display: %1 'waylnd' is not among Qt's "
                           "platforms \\((.+, )?offscreen(, .+)?\\)");
        QTest::newRow("-platform unknown")
            << QStringList{"-platform", "waylnd"} << none << 1 << nothing
            << notAmongPlatforms.arg(QStringLiteral("-platform")) + u'\n';
        QTest::newRow("QT_QPA_PLATFORM unknown")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=waylnd"} << 1 << nothing
            << notAmongPlatforms.arg(QStringLiteral("QT_QPA_PLATFORM")) + u'\n';
        QTest::newRow("QT_QPA_PLATFORM unknown, then xcb")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=waylnd;xcb"} << 1 << nothing
            << notAmongPlatforms.arg(QStringLiteral("QT_QPA_PLATFORM")) +
                   QStringLiteral("; tried xcb \\(DISPLAY not set\\)\n");
        QTest::newRow("-platform unknown, with an escape")
            << QStringList{"-platform", "x\x1b[2Jy"} << none << 1 << nothing
            << QStringLiteral("overlap: cannot open a display: -platform 'x\\\\x1b\\[2jy' is "
                              "not among Qt's platforms \\(.+\\)\n");
        // A platform that opens where it cannot show a window ends the start the same way,
        // as do those that end it from inside; other libraries' words stay out of the line.
        const auto cannotOpen = [](const char* tried) {
            return QStringLiteral("overlap: cannot open a display: tried %1\n")
                .arg(QLatin1String(tried));
        };
        const struct {
            const char* name;
            QStringList arguments, environment;
            const char* tried;
        } platforms[] = {
            {"QT_QPA_PLATFORM linuxfb, no framebuffer",
             {},
             {"QT_QPA_PLATFORM=linuxfb:fb=/dev/null"},
             "linuxfb:fb=/dev/null \\(no screen\\)"},
            {"-platform linuxfb, no framebuffer",
             {"-platform", "linuxfb:fb=/nonexistent/fb0"},
             {},
             "linuxfb:fb=/nonexistent/fb0 \\(no screen\\)"},
            {"QT_QPA_PLATFORM vkkhrdisplay",
             {},
             {"QT_QPA_PLATFORM=vkkhrdisplay"},
             "vkkhrdisplay \\(Vulkan surfaces alone\\)"},
            {"QT_QPA_PLATFORM eglfs", {}, {"QT_QPA_PLATFORM=eglfs"}, "eglfs \\(\".+\"\\)"},
            {"-platform minimalegl", {"-platform", "minimalegl"}, {}, "minimalegl \\(\".+\"\\)"},
            {"QT_QPA_PLATFORM wayland-egl",
             {},
             {"QT_QPA_PLATFORM=wayland-egl"},
             "wayland-egl \\(WAYLAND_DISPLAY not set\\)"},
            {"QT_QPA_PLATFORM xcb, then eglfs",
             {},
             {"QT_QPA_PLATFORM=xcb;eglfs"},
             "xcb \\(DISPLAY not set\\), eglfs \\(\".+\"\\)"},
            // libwayland says that it needs XDG_RUNTIME_DIR on its own.
            {"wayland without XDG_RUNTIME_DIR",
             {},
             {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR="},
             "wayland \\(WAYLAND_DISPLAY 'wayland-0'\\)"},
        };
        for (const auto& p : platforms)
            QTest::newRow(p.name) << p.arguments << p.environment << 1 << nothing
                                  << cannotOpen(p.tried);
        QTest::newRow("QT_QPA_PLATFORM unknown, then linuxfb without a framebuffer")
            << QStringList{} << QStringList{"QT_QPA_PLATFORM=waylnd;linuxfb:fb=/dev/null"} << 1
            << nothing
            << QStringLiteral("overlap: cannot open a display: QT_QPA_PLATFORM 'waylnd' is not "
                              "among Qt's platforms; tried linuxfb:fb=/dev/null \\(no screen\\)\n");
        // What could steer the terminal is shown as escapes.
        QTest::newRow("unknown option with an escape")
            << QStringList{"-platform", "offscreen", "--\x1b[31mred"} << none << 2 << nothing
            << refusal("Unknown option '\\x1b[31mred'.");
        QTest::newRow("unknown option with a C1 control")
            << QStringList{"-platform", "offscreen", QStringLiteral("--a\u009bb")} << none << 2
            << nothing << refusal("Unknown option 'a\\u009bb'.");
        QTest::newRow("argument with a newline")
            << QStringList{"-platform", "offscreen", "two\nlines"} << none << 2 << nothing
            << refusal("Unexpected argument: 'two\\x0alines'.");
        // A scale factor that leaves no usable window is refused before any display is
        // needed; below 1 counts as 1.
        const auto unusableScale = [](const char* variable, const char* value) {
            return QRegularExpression::escape(
                QStringLiteral("overlap: %1: '%2' is not a usable scale factor; give a number "
                               "above 0 and at most 8 (below 1 counts as 1)\n")
                    .arg(QLatin1String(variable), QLatin1String(value)));
        };
        for (const char* value : {"0", "-1", "nan", "inf", "1e9", "two"})
            QTest::addRow("QT_SCALE_FACTOR=%s", value)
                << QStringList{} << QStringList{QStringLiteral("QT_SCALE_FACTOR=") + value} << 2
                << nothing << unusableScale("QT_SCALE_FACTOR", value);
        QTest::newRow("QT_SCREEN_SCALE_FACTORS, one of them 0")
            << QStringList{} << QStringList{"QT_SCREEN_SCALE_FACTORS=1;DP-1=0"} << 2 << nothing
            << unusableScale("QT_SCREEN_SCALE_FACTORS", "DP-1=0");
        QTest::newRow("a scale below 1 opens, with no display")
            << QStringList{} << QStringList{"QT_SCREEN_SCALE_FACTORS=0.5", "QT_SCALE_FACTOR=0.5"}
            << 1 << nothing
            << QStringLiteral("overlap: cannot open a display: tried xcb \\(DISPLAY not set\\)\n");
    }

    void answers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
#if defined(Q_OS_WIN)
        if (exitCode == 1)
            QSKIP("a display to open is always there on Windows");
#endif
        const auto run = runWithoutDisplay(arguments, environment);
        QVERIFY2(run, "the program answers and ends");
        if (!err.contains(QLatin1String("not among")) &&
            run->err.contains(QLatin1String("is not among Qt's platforms")))
            QSKIP(qPrintable(QStringLiteral("Qt lacks the platform: ") + run->err));
        QCOMPARE(run->exitCode, exitCode);
        for (const auto& [seen, pattern] : {std::pair{run->out, out}, std::pair{run->err, err}}) {
            const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern),
                                           QRegularExpression::DotMatchesEverythingOption);
            QVERIFY2(whole.match(seen).hasMatch(), qPrintable(seen));
        }
    }

    // Redirected by the shell a user types in (cmd on Windows), the answer goes to the file,
    // never to a message box, and the shell hears the exit status.
    void answersRedirectedByTheShell_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("redirection");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("pattern"); // for what the file holds
        QTest::newRow("version") << QStringLiteral("--version") << QStringLiteral(">") << 0
                                 << QRegularExpression::escape(
                                        QStringLiteral("overlap " OVERLAP_VERSION "\n"));
        QTest::newRow("help") << QStringLiteral("--help") << QStringLiteral(">") << 0
                              << QStringLiteral("Usage: %1 \\[options\\]\n.*").arg(ProgramFile);
        QTest::newRow("refusal") << QStringLiteral("--colour") << QStringLiteral("2>") << 2
                                 << QStringLiteral(
                                        "overlap: Unknown option 'colour'\\.\n\nUsage: .*");
    }

    void answersRedirectedByTheShell()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, redirection);
        QFETCH(int, exitCode);
        QFETCH(QString, pattern);
        const QTemporaryDir folder;
        const QString file =
            QDir::toNativeSeparators(folder.filePath(QStringLiteral("answer.txt")));
        const QString program =
            QDir::toNativeSeparators(QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE")));
        QProcess shell;
#if defined(Q_OS_WIN)
        // cmd takes the line as it is: outer quotes around the whole, inner ones around paths.
        shell.setProgram(QStringLiteral("cmd.exe"));
        shell.setNativeArguments(QStringLiteral("/d /c \"\"%1\" %2 %3 \"%4\"\"")
                                     .arg(program, arguments, redirection, file));
#else
        shell.setProgram(QStringLiteral("/bin/sh"));
        shell.setArguments({QStringLiteral("-c"),
                            QStringLiteral("\"$0\" %1 %2 \"$1\"").arg(arguments, redirection),
                            program, file});
#endif
        shell.start();
        // A message box instead would keep the program, and so the shell, waiting.
        QVERIFY2(shell.waitForFinished(20000), "the shell and the program end");
        QCOMPARE(shell.exitCode(), exitCode);
        QFile answer(file);
        QVERIFY(answer.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(answer.readAll())
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern),
                                       QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(whole.match(text).hasMatch(), qPrintable(text));
    }

    // An answer that cannot be written, to a full disk, is a failure, not a success.
    void unwritableAnswersFail_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("version") << QStringList{"--version"};
    }

    void unwritableAnswersFail()
    {
        QFETCH(QStringList, arguments);
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("needs /dev/full, a device that is always full");
        const auto run = runWithoutDisplay(arguments, {}, QStringLiteral("/dev/full"));
        QVERIFY2(run, "the program answers and ends");
        QCOMPARE(run->exitCode, 1);
        QCOMPARE(run->err, QStringLiteral("overlap: cannot write to standard output\n"));
    }

    // Without any font (fontconfig configured with none), every caption would be boxes: one
    // line on standard error says so, and the window still opens.
    void noFontIsSaidInOneLine()
    {
#if defined(Q_OS_WIN)
        QSKIP("Windows gives its fonts without fontconfig");
#endif
        const QTemporaryDir folder;
        QFile config(folder.filePath(QStringLiteral("fonts.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly) &&
                config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                             "\"urn:fontconfig:fonts.dtd\">\n<fontconfig></fontconfig>\n") > 0);
        config.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE")), {});
        const auto stop = qScopeGuard([&] {
            program.kill();
            program.waitForFinished();
        });
        const QByteArray line = "overlap: no font can show the captions; they show as boxes\n";
        QByteArray said;
        QElapsedTimer timer;
        timer.start();
        // Until the window is ready for failures, long after the captions were fitted.
        while (program.waitForStarted() && program.state() == QProcess::Running &&
               timer.elapsed() < 3000) {
            program.waitForReadyRead(100);
            said += program.readAllStandardError();
        }
        QVERIFY2(program.state() == QProcess::Running, said.constData());
        QCOMPARE(said.count(line), 1);
        for (const QByteArray& other : said.split('\n'))
            QVERIFY2(!other.startsWith("overlap:") || line.startsWith(other), other.constData());
    }

    // A VNC server whose port another program holds (here a first copy) could never be
    // reached.
    void aTakenVncPortIsSaidInOneLine()
    {
#if defined(Q_OS_WIN)
        QSKIP("Qt for Windows has no VNC platform");
#endif
        QProcess first;
        QString port;
        for (int attempt = 0; attempt < 5 && port.isEmpty(); ++attempt) {
            const QString tried =
                QString::number(20000 + QRandomGenerator::global()->bounded(20000));
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                               QStringLiteral("vnc:port=") + tried);
            first.setProcessEnvironment(environment);
            first.setProcessChannelMode(QProcess::MergedChannels);
            first.start(QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE")), {});
            // Taken elsewhere, the port ends the first copy too: another is tried.
            QByteArray said;
            QElapsedTimer timer;
            timer.start();
            while (first.waitForStarted() && first.state() == QProcess::Running &&
                   !said.contains("QVncServer created") && timer.elapsed() < 20000) {
                first.waitForReadyRead(100);
                said += first.readAll();
            }
            if (said.contains("QVncServer created")) {
                port = tried;
            } else {
                first.kill();
                first.waitForFinished();
            }
        }
        const auto stop = qScopeGuard([&] {
            first.kill();
            first.waitForFinished();
        });
        if (port.isEmpty())
            QSKIP("no VNC server of the program's own started on a free port");
        const auto run =
            runWithoutDisplay({QStringLiteral("-platform"), QStringLiteral("vnc:port=") + port});
        QVERIFY2(run, "the program answers and ends");
        QCOMPARE(run->exitCode, 1);
        QVERIFY2(QRegularExpression(
                     QRegularExpression::anchoredPattern(
                         QStringLiteral(
                             "overlap: cannot open a display: tried vnc:port=%1 \\(\".+\"\\)\n")
                             .arg(port)))
                     .match(run->err)
                     .hasMatch(),
                 qPrintable(run->err));
    }

    // An X server that refuses the program (no cookie for it): Xlib's own words about it stay
    // out of the one line.
    void aRefusingXServerIsSaidInOneLine()
    {
        const QString display = qEnvironmentVariable("DISPLAY");
        if (qEnvironmentVariable("XAUTHORITY").isEmpty())
            QSKIP("the test's X server takes anyone (xvfb-run gives it a cookie)");
        QTemporaryFile noCookies;
        QVERIFY(noCookies.open());
        const auto run =
            runWithoutDisplay({}, {QStringLiteral("DISPLAY=") + display,
                                   QStringLiteral("XAUTHORITY=") + noCookies.fileName()});
        QVERIFY2(run, "the program answers and ends");
        QCOMPARE(run->exitCode, 1);
        QCOMPARE(run->err,
                 QStringLiteral("overlap: cannot open a display: tried xcb (DISPLAY '%1')\n")
                     .arg(display));
    }

    // The layout is fixed: -reverse must not mirror the scroll bar or the captions.
    void reverseKeepsTheLayout()
    {
        const Window plain({});
        QVERIFY2(!plain.id.isEmpty(), "the window opens, titled Form1");
        const QImage expected = plain.settledPicture();
        QVERIFY(!expected.isNull());

        const Window reversed({"-reverse"});
        QVERIFY2(!reversed.id.isEmpty(), "the window opens with -reverse, titled Form1");
        QElapsedTimer timer;
        timer.start();
        QImage seen = reversed.picture();
        while (seen != expected && timer.elapsed() < 20000) {
            QTest::qWait(100);
            seen = reversed.picture();
        }
        if (seen != expected) {
            expected.save(QStringLiteral("commandline-plain.png"));
            seen.save(QStringLiteral("commandline-reverse.png"));
        }
        QVERIFY2(seen == expected, "the same pixels as without -reverse");
    }

    // The desktop entry finds its running window by the window's class.
    void windowClassMatchesTheDesktopEntry()
    {
        QFile entry(QString::fromLocal8Bit(qgetenv("OVERLAP_DESKTOP_ENTRY")));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QString windowClass;
        for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n'))
            if (line.startsWith(QStringLiteral("StartupWMClass=")))
                windowClass = line.section(u'=', 1);
        QVERIFY(!windowClass.isEmpty());
        const Window window({});
        QVERIFY(!window.id.isEmpty());
        QVERIFY(window.hasClass(windowClass));
        QVERIFY(!window.hasClass(windowClass + QStringLiteral("x")));
    }
};

QTEST_MAIN(CommandLine)
#include "commandline_test.moc"
