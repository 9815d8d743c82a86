// Drives the Windows program under Wine on a real X server, as a person at the keyboard
// would: Space on the focused button, Tab to the next one; looks at the screen; closes the
// window as its close button does. OVERLAP_WINE names the command that runs a Windows
// program, OVERLAP_EXECUTABLE the program, OVERLAP_WINEPREFIX_WITHOUT_TAHOMA a Wine prefix
// made, or to be made, without Tahoma.

#include "expectedpicture.h"
#include "layoutgeometry.h"
#include "x11program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// The program under Wine. Wine's windows carry the Unix process id of the program, which is
// the one started here: the command that runs it ends in exec.
class WineProgram : public X11Program {
public:
    WineProgram() { keyDelay = 50; }

    bool start(const QStringList& arguments = {},
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        process.setProcessEnvironment(environment);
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
        windowsCarryItsId = false;
        return process.waitForStarted();
    }

    bool shows(const QImage& expected, const char* step)
    {
        return X11Program::shows(expected, QStringLiteral("wine-") + QLatin1String(step));
    }
};

// Where a caption's ink lies in a picture of its place: the pixels that differ clearly from
// the background, which is the colour most of the place has.
QRect inkOf(const QImage& place)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < place.height(); ++y)
        for (int x = 0; x < place.width(); ++x)
            ++counts[place.pixel(x, y)];
    const QRgb background =
        std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                         [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    const auto differs = [](int a, int b) { return std::abs(a - b) > 64; };
    QRect ink;
    for (int y = 0; y < place.height(); ++y)
        for (int x = 0; x < place.width(); ++x) {
            const QRgb pixel = place.pixel(x, y);
            if (differs(qRed(pixel), qRed(background)) ||
                differs(qGreen(pixel), qGreen(background)) ||
                differs(qBlue(pixel), qBlue(background)))
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// A button's face without its bevel and the focus frame drawn inside it: a caption wider
// than the button is cut where the bevel starts, and its ink reaches this face's sides.
QRect faceOf(const QRect& button)
{
    return button.adjusted(4, 4, -4, -4);
}

// What is wrong with the captions as the screen shows them, or nothing: each button's
// caption whole, with air to both sides of it on the face; each label's ending before the
// label does, which cuts a longer caption off at its right edge.
QString cutCaptions(const WineProgram& program)
{
    QString cut;
    const struct {
        const char* name;
        QRect place;
        bool button;
    } captions[] = {
        {"Rechtecke erstellen", faceOf(toQRect(Layout::Button_createRecht)), true},
        {"Überlagerungsflächen", faceOf(toQRect(Layout::Button_Overlap)), true},
        {"Rechtecke löschen", faceOf(toQRect(Layout::Button_delete)), true},
        {"generate per Click:", toQRect(Layout::Label1), false},
        {"the count", toQRect(Layout::Label_Numbers), false},
        {"Überlagerungsfläche:", toQRect(Layout::Label2), false},
        {"the sum", toQRect(Layout::Label_area), false},
    };
    constexpr int air = 2; // pixels
    for (const auto& caption : captions) {
        const QRect ink = inkOf(program.grab(caption.place));
        const QRect room(0, 0, caption.place.width(), caption.place.height());
        const bool whole = !ink.isEmpty() && ink.right() < room.right() - air &&
                           (!caption.button || ink.left() > air) &&
                           // A line taller than its place is cut at the top and the bottom.
                           (ink.top() > 0 || ink.bottom() < room.bottom());
        if (!whole)
            cut += QStringLiteral("%1 (ink at %2,%3 %4x%5 of %6x%7); ")
                       .arg(QString::fromUtf8(caption.name))
                       .arg(ink.x())
                       .arg(ink.y())
                       .arg(ink.width())
                       .arg(ink.height())
                       .arg(room.width())
                       .arg(room.height());
    }
    return cut;
}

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
        QVERIFY2(program.showsForm1(120000), "the window Form1 appears");
        ExpectedPicture expected;

        const QImage black = ExpectedPicture::beforeAnyCommand();
        QVERIFY2(program.shows(black, "start"), "before any command nothing is drawn");

        const struct {
            const char* name;
            QStringList keys;
            std::function<void()> step;
        } steps[] = {
            {"create", {"space"}, [&] { expected.create(10); }},
            {"overlap",
             tabsFrom(Layout::Control::CreateButton, Layout::Control::OverlapButton) << "space",
             [&] { expected.overlap(); }},
            {"create-again",
             tabsFrom(Layout::Control::OverlapButton, Layout::Control::CreateButton) << "space",
             [&] { expected.create(10); }},
            {"delete",
             tabsFrom(Layout::Control::CreateButton, Layout::Control::DeleteButton) << "space",
             [&] { expected.remove(); }},
            {"create-after-delete",
             tabsFrom(Layout::Control::DeleteButton, Layout::Control::CreateButton) << "space",
             [&] { expected.create(10); }},
        };
        for (const auto& s : steps) {
            QVERIFY2(program.keys(s.keys), s.name);
            s.step();
            QVERIFY2(program.shows(expected.image(), s.name), s.name);
        }
        QVERIFY2(program.closeAndExitsWithZero(), "closing the window ends the program");
    }

    // Whatever font stands in for Tahoma, which the window asks for, no caption is cut: the
    // prefix of the other tests holds Wine's own Tahoma, one of its own lacks it, as a
    // Windows may.
    void noCaptionIsCut_data()
    {
        QTest::addColumn<bool>("withTahoma");
        QTest::newRow("Tahoma") << true;
        QTest::newRow("without Tahoma") << false;
    }

    void noCaptionIsCut()
    {
        QFETCH(bool, withTahoma);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString prefix;
        if (!withTahoma) {
            prefix = environment.value(QStringLiteral("OVERLAP_WINEPREFIX_WITHOUT_TAHOMA"));
            QVERIFY2(!prefix.isEmpty(), "OVERLAP_WINEPREFIX_WITHOUT_TAHOMA names a prefix");
            environment.insert(QStringLiteral("OVERLAP_WINEPREFIX"), prefix);
            environment.insert(QStringLiteral("OVERLAP_WINE_WITHOUT_TAHOMA"), QStringLiteral("1"));
        }
        WineProgram program;
        QVERIFY(program.start({}, environment));
        QVERIFY2(program.showsForm1(120000), "the window Form1 appears");
        if (!withTahoma)
            QVERIFY2(QDir(prefix + QStringLiteral("/drive_c/windows/Fonts"))
                         .entryList({QStringLiteral("tahoma*")})
                         .isEmpty(),
                     "the prefix holds no Tahoma");

        // Created and overlapped, the sum is a number of several digits.
        ExpectedPicture expected;
        expected.create(10);
        expected.overlap();
        QVERIFY(program.keys(QStringList{"space"} + tabsFrom(Layout::Control::CreateButton,
                                                             Layout::Control::OverlapButton)
                             << "space"));
        QVERIFY2(program.shows(expected.image(), "captions"), "created and overlapped");
        // Wider than high, where one digit is higher than wide.
        const auto sumShown = [&] {
            const QRect ink = inkOf(program.grab(toQRect(Layout::Label_area)));
            return ink.width() > ink.height();
        };
        QElapsedTimer timer;
        timer.start();
        while (!sumShown() && timer.elapsed() < 20000)
            QTest::qWait(50);
        QVERIFY2(sumShown(), "the sum is shown");
        const QString cut = cutCaptions(program);
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut: ") + cut));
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
        const auto box = program.windowTitled(QStringLiteral("overlap"), 60000);
        QVERIFY2(box, "a message box titled overlap appears");
        QVERIFY2(!program.windowTitled(QStringLiteral("Form1")), "and no window");
        QVERIFY(xdotool({"windowfocus", "--sync", *box, "key", "Return"}));
        QVERIFY2(program.endsWith(exitCode), "answered, the box ends the program");
    }
};

QTEST_MAIN(WineEndToEnd)
#include "wine_e2e_test.moc"
