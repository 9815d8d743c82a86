// Drives the real program on a real X server, as a person would: finds its window,
// clicks its buttons with the mouse, types on its keyboard, looks at the screen, and
// closes the window.

#include "contrast.h"
#include "expectedpicture.h"
#include "failingcount.h"
#include "layoutgeometry.h"
#include "windowmanager.h"
#include "x11program.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr QRect DrawingArea = toQRect(Layout::ImagePaint);
constexpr QPoint CreateButton = toQRect(Layout::Button_createRecht).center();
constexpr QPoint OverlapButton = toQRect(Layout::Button_Overlap).center();
constexpr QPoint DeleteButton = toQRect(Layout::Button_delete).center();
constexpr QRect CreateButtonArea = toQRect(Layout::Button_createRecht);
constexpr QRect AreaCaption = toQRect(Layout::Label_area);
// The column of buttons, captions and the scroll bar beside the drawing area.
constexpr QRect Controls(toQRect(Layout::Button_createRecht).topLeft(),
                         toQRect(Layout::Button_delete).bottomRight());
constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

enum class Outcome { Reported, Shown, Neither };

// Whether a picture shows a control or a box as the platform draws them: mostly a light face,
// with dark text or edges on it. Blank, it would be one colour, or what lay beneath.
bool drawnAsAControl(const QImage& picture)
{
    qsizetype light = 0, dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const int lowest = std::min({qRed(p), qGreen(p), qBlue(p)});
            const int highest = std::max({qRed(p), qGreen(p), qBlue(p)});
            light += lowest >= 0xc0;
            dark += highest < 0x60;
        }
    }
    const qsizetype all = qsizetype(picture.width()) * picture.height();
    return all > 0 && light * 2 >= all && dark * 100 >= all;
}

// One run of the program, seen from outside.
class Program : public X11Program {
public:
    bool start(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
               const QStringList& arguments = {})
    {
        return startWithoutWaiting(environment, arguments) && showsForm1() && readyForFailures();
    }

    // Starts the program and returns at once, with its window yet to show.
    bool startWithoutWaiting(
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QStringList& arguments = {})
    {
        return launch(QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE")), arguments,
                      environment);
    }

    bool click(QPoint at, int times = 1)
    {
        return xdotool({"mousemove", "--window", window, QString::number(at.x()),
                        QString::number(at.y()), "click", "--repeat", QString::number(times),
                        "--delay", "5", "1"})
            .has_value();
    }

    bool shows(const QImage& expected, const char* step)
    {
        return X11Program::shows(expected, QStringLiteral("e2e-") + QLatin1String(step));
    }

    // The first create and overlap, and the whole drawing area shows their result.
    bool createsAndOverlaps(const char* step)
    {
        ExpectedPicture expected;
        expected.create(10);
        expected.overlap();
        return click(CreateButton) && click(OverlapButton) && shows(expected.image(), step);
    }

    bool changesFrom(const QImage& before)
    {
        QElapsedTimer timer;
        timer.start();
        while (drawingArea() == before && timer.elapsed() < 20000)
            QTest::qWait(50);
        return drawingArea() != before;
    }

    // An error box comes up and is drawn over the drawing area, which showed before; it is
    // answered with Return, as a person would, and goes.
    bool answersErrorBox(const QImage& before)
    {
        QElapsedTimer timer;
        timer.start();
        std::optional<QString> box;
        while (!(box = errorBox()) && running() && timer.elapsed() < 20000)
            QTest::qWait(50);
        if (!box)
            return false;
        const QString id = box->split(u'\n').first();
        // Drawn at once: its message and button, not a blank patch or an empty frame.
        while (!drawnAsAControl(grabWindow(id)) && timer.elapsed() < 20000)
            QTest::qWait(50);
        if (!drawnAsAControl(grabWindow(id))) {
            grabWindow(id).save(QStringLiteral("e2e-error-box.png"));
            qWarning("the error box is blank: e2e-error-box.png");
            return false;
        }
        if (!changesFrom(before) || !xdotool({"windowfocus", "--sync", id, "key", "Return"}))
            return false;
        while (errorBox() && timer.elapsed() < 40000)
            QTest::qWait(50);
        return running() && !errorBox();
    }

    // The program makes what a failure needs once its window shows, and names the error box
    // last: a memory limit set before then would leave the box unmade.
    bool readyForFailures() const
    {
        return windowTitled(QStringLiteral("overlap"), 60000, false).has_value();
    }

    // The error box on the screen: a visible window of the program titled with its name.
    std::optional<QString> errorBox() const { return windowTitled(QStringLiteral("overlap")); }

    // What a command under a memory limit came to: it failed and the failure was reported,
    // in the error box, answered as above, or, when not even the box could be shown, on
    // standard error; or it found room after all and its result, done, shows.
    Outcome failsOrShows(const QImage& before, const QImage& done)
    {
        const qsizetype reportsBefore = said().count("Out of memory");
        QElapsedTimer timer;
        timer.start();
        while (running() && timer.elapsed() < 20000) {
            if (errorBox())
                return answersErrorBox(before) ? Outcome::Reported : Outcome::Neither;
            if (said().count("Out of memory") > reportsBefore)
                return Outcome::Reported;
            if (drawingArea() == done)
                return Outcome::Shown;
            QTest::qWait(50);
        }
        return Outcome::Neither;
    }

    // Starts the count of the failing allocator the program was started with, if any
    // (tests/support/failnthnew.cpp).
    bool countAllocationsFromNow() { return ::kill(pid_t(process.processId()), SIGUSR2) == 0; }

    // How many allocations that allocator counted since then, or -1 if it does not say.
    long allocationsCounted()
    {
        const qsizetype before = said().count("allocations: ");
        if (::kill(pid_t(process.processId()), SIGUSR1) != 0)
            return -1;
        QElapsedTimer timer;
        timer.start();
        while (said().count("allocations: ") == before && timer.elapsed() < 5000)
            QTest::qWait(20);
        const QByteArray text = said();
        const qsizetype at = text.lastIndexOf("allocations: ");
        if (at < 0 || text.count("allocations: ") == before)
            return -1;
        const qsizetype end = text.indexOf('\n', at);
        return text.mid(at + 13, end - at - 13).toLong();
    }

    // What the screen shows of another window of the program, inside its frame.
    QImage grabWindow(const QString& id) const
    {
        const QRect area = server.client(id.toUInt());
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The pictures of Form1's icon, as the window manager reads them.
    std::vector<QImage> icons() const { return server.icons(window.toUInt()); }

    // Whether the buttons and the scroll bar are drawn, not left blank.
    bool controlsAreDrawn() const
    {
        for (const QRect& control :
             {toQRect(Layout::Button_createRecht), toQRect(Layout::Button_Overlap),
              toQRect(Layout::Button_delete), toQRect(Layout::ScrollBar_Numbers)})
            if (!drawnAsAControl(grab(control)))
                return false;
        return true;
    }
};

// A connection of the test's own that stands in for a window manager until a window asks
// to be shown: the window then waits, unmapped, and neither paints nor hears that it shows
// until it is mapped here; whatever it holds at that moment, it made before it showed.
class FirstShowing : public XServer {
public:
    // Takes the requests to show windows; false where another client has them.
    bool hold() { return redirect(XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT); }

    // The next window that asks to show, or none within milliseconds. Requests to move or
    // size a window meanwhile are granted as asked.
    xcb_window_t nextAsking(int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds && !xcb_connection_has_error(connection)) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection);
            if (!event) {
                QTest::qWait(5);
                continue;
            }
            xcb_window_t asking = XCB_WINDOW_NONE;
            switch (event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                asking = reinterpret_cast<xcb_map_request_event_t*>(event)->window;
                break;
            case XCB_CONFIGURE_REQUEST:
                grant(*reinterpret_cast<xcb_configure_request_event_t*>(event));
                break;
            }
            std::free(event);
            if (asking != XCB_WINDOW_NONE)
                return asking;
        }
        return XCB_WINDOW_NONE;
    }

    // The window's title (WM_NAME) and whether it gives an icon (_NET_WM_ICON), as it is now.
    QByteArray title(xcb_window_t window) const { return property(window, XCB_ATOM_WM_NAME); }
    bool givesIcon(xcb_window_t window) const
    {
        return !property(window, atom("_NET_WM_ICON")).isEmpty();
    }

    // Shows the window, and lets every other window show without asking.
    bool show(xcb_window_t window)
    {
        xcb_map_window(connection, window);
        return redirect(0);
    }

private:
    bool redirect(std::uint32_t mask)
    {
        xcb_generic_error_t* error = xcb_request_check(
            connection,
            xcb_change_window_attributes_checked(connection, root(), XCB_CW_EVENT_MASK, &mask));
        std::free(error);
        return error == nullptr;
    }

    void grant(const xcb_configure_request_event_t& request)
    {
        // The values in the order of their bits, each there only where its bit is set.
        const struct {
            std::uint16_t bit;
            std::uint32_t value;
        } fields[] = {
            {XCB_CONFIG_WINDOW_X, std::uint32_t(request.x)},
            {XCB_CONFIG_WINDOW_Y, std::uint32_t(request.y)},
            {XCB_CONFIG_WINDOW_WIDTH, request.width},
            {XCB_CONFIG_WINDOW_HEIGHT, request.height},
            {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
            {XCB_CONFIG_WINDOW_SIBLING, request.sibling},
            {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode},
        };
        std::vector<std::uint32_t> values;
        std::uint16_t mask = 0;
        for (const auto& field : fields) {
            if (request.value_mask & field.bit) {
                mask |= field.bit;
                values.push_back(field.value);
            }
        }
        xcb_configure_window(connection, request.window, mask, values.data());
        xcb_flush(connection);
    }
};

// A session bus of the test's own, on which the program starts the accessibility bus that
// screen readers use; its address, or nothing.
QString startSessionBus(QProcess& bus)
{
    bus.start(QStringLiteral("dbus-daemon"),
              {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!bus.waitForStarted() || !bus.waitForReadyRead(20000))
        return {};
    return QString::fromUtf8(bus.readLine()).trimmed();
}

// The commands that the memory tests run.
enum class Step { Create, Overlap, Delete };

QPoint buttonOf(Step step)
{
    return step == Step::Create    ? CreateButton
           : step == Step::Overlap ? OverlapButton
                                   : DeleteButton;
}

Layout::Control controlOf(Step step)
{
    return step == Step::Create    ? Layout::Control::CreateButton
           : step == Step::Overlap ? Layout::Control::OverlapButton
                                   : Layout::Control::DeleteButton;
}

QByteArray nameOf(Step step)
{
    return step == Step::Create ? "create" : step == Step::Overlap ? "overlap" : "delete";
}

// What step does to the picture, creating count rectangles.
void take(ExpectedPicture& expected, Step step, int count)
{
    switch (step) {
    case Step::Create:
        expected.create(count);
        break;
    case Step::Overlap:
        expected.overlap();
        break;
    case Step::Delete:
        expected.remove();
        break;
    }
}

// How a run of the memory tests asks for its commands: by clicks, or by keys once the
// keyboard's layout has changed, which has the program read the new keymap.
enum class Asking { ByClicks, ByKeysAfterALayoutChange };

// The keyboard layout of the tests' X server, set from outside as a person switching
// layouts would; back to the usual one when it ends, if it changed.
class KeyboardLayout {
public:
    bool change() { return changed = set(QStringLiteral("de")); }
    ~KeyboardLayout()
    {
        if (changed)
            set(QStringLiteral("us"));
    }

private:
    static bool set(const QString& layout)
    {
        return runTool(QStringLiteral("setxkbmap"), {layout}).has_value();
    }

    bool changed = false;
};

constexpr int BuildClicks = 200;
constexpr int BuildCount = 50;

// The scene after the build of 10,000 rectangles and then steps, each with fifty per create.
// The plain reference pairs 10,000 rectangles in about a second, so each series is worked
// out once, from the one a step shorter.
const ExpectedPicture& builtThen(const std::vector<Step>& steps)
{
    static std::map<std::vector<Step>, ExpectedPicture> known;
    if (const auto found = known.find(steps); found != known.end())
        return found->second;
    ExpectedPicture expected;
    if (steps.empty()) {
        expected.createBurst(BuildClicks, BuildCount);
    } else {
        expected = builtThen({steps.begin(), steps.end() - 1});
        take(expected, steps.back(), BuildCount);
    }
    return known.emplace(steps, std::move(expected)).first->second;
}

// Fifty per click, then 200 clicks on "Rechtecke erstellen". A window manager grabs every
// press on a window and loses presses that come faster than it answers, so under one each
// click waits for its batch on the screen, as a person watching would.
bool buildTenThousand(Program& program, bool watching)
{
    if (!program.keys(tabsFrom(Layout::Control::CreateButton, Layout::Control::CountBar) << "End"))
        return false;
    if (!watching)
        return program.click(CreateButton, BuildClicks) &&
               program.shows(builtThen({}).image(), "built");
    ExpectedPicture expected;
    for (int i = 0; i < BuildClicks; ++i) {
        expected.create(BuildCount);
        if (!program.click(CreateButton) || !program.shows(expected.image(), "built"))
            return false;
    }
    return true;
}

// What the runs of a sweep of failures came to, by the names README gives them.
struct Outcomes {
    int works = 0;      // "works": the commands show their results, as where nothing failed
    int unsaid = 0;     // of those, runs whose failure was coped with and not said
    int reported = 0;   // "box, state unchanged": a command said so, changed nothing, then worked
    long wholeRun = 0;  // the allocations after the ready window of a run where none fails
    int pastTheEnd = 0; // in a sweep to the end, runs that made fewer than failAt and worked
};

// A sweep's last allocation: the last of a run where none fails. Runs differ in length as
// the paints fall, so a failure in one may come only as the program takes itself apart.
constexpr int ToTheEnd = -1;

// Create, overlap and delete, clicked or at the keys after a layout change, in a program
// whose allocator, allocator (tests/support/failnthnew.cpp or failnthmalloc.cpp), finds no
// memory once: the failAt-th allocation after the program is ready, or none for 0; a run
// that makes fewer is wrong unless toTheEnd, where it must still work and end with status 0.
// A command that fails must say so, change nothing, and work when asked for again. Nothing,
// or what went wrong; the controls shown at the end, the sum among them, are compared with
// controls, or taken into it if empty: a caption, a button or the sum spoiled by the failure
// differs. A run that went right is counted in outcomes.
std::optional<QByteArray> commandsFailingOnce(const QString& allocator, Asking asking, int failAt,
                                              bool toTheEnd, QImage& controls, Outcomes& outcomes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), allocator);
    environment.insert(QStringLiteral("OVERLAP_FAIL_AFTER_SIGNAL"), QString::number(failAt));
    Program program;
    if (!program.start(environment) || !program.countAllocationsFromNow())
        return "start: " + program.condition();
    KeyboardLayout layout;
    if (asking == Asking::ByKeysAfterALayoutChange && !layout.change())
        return "setxkbmap could not change the layout";
    Layout::Control focus = Layout::Control::CreateButton; // Form1's first
    const auto ask = [&](Step step) {
        if (asking == Asking::ByClicks)
            return program.click(buttonOf(step));
        const QStringList keys = tabsFrom(focus, controlOf(step)) << QStringLiteral("space");
        focus = controlOf(step);
        return program.keys(keys);
    };
    ExpectedPicture expected;
    bool reported = false;
    for (const Step step : {Step::Create, Step::Overlap, Step::Delete}) {
        const QByteArray name = nameOf(step);
        const QImage before = expected.image();
        take(expected, step, 10);
        if (!ask(step))
            return name + ", asking: " + program.condition();
        switch (program.failsOrShows(before, expected.image())) {
        case Outcome::Shown:
            break;
        case Outcome::Reported:
            if (!program.shows(before, "failing-once-unchanged"))
                return name + " failed and changed the picture: " + program.condition();
            if (!ask(step) || !program.shows(expected.image(), "failing-once-again"))
                return name + " failed and did not work again: " + program.condition();
            reported = true;
            break;
        case Outcome::Neither:
            return name + ": " + program.condition();
        }
    }
    // Else the run never met the failure: the allocator is not the one the program calls, or
    // the sweep reaches past the commands.
    const long counted = program.allocationsCounted();
    if (counted < failAt) {
        if (!toTheEnd)
            return "allocation " + QByteArray::number(failAt) + " never came, only " +
                   QByteArray::number(counted);
        if (!program.closeAndExitsWithZero())
            return "close: " + program.condition();
        ++outcomes.pastTheEnd;
        return std::nullopt;
    }
    if (failAt == 0) {
        qInfo("%ld allocations after the ready window in a run where none fails", counted);
        outcomes.wholeRun = counted;
    }
    // Given part of the reserve or reported, the failure is a shortage, said once: when the
    // event loop next waits, which may come a moment after the count. Within a command,
    // where the reserve is withheld, the code that meets a failed malloc may cope unsaid.
    const auto shortageLines = [&] { return program.said().count("overlap: out of memory;"); };
    const bool said = failAt > 0 && QTest::qWaitFor([&] { return shortageLines() > 0; }, 5000);
    if (shortageLines() > 1 || (reported && !said))
        return "the shortage was said " + QByteArray::number(shortageLines()) +
               " times: " + program.condition();
    const QImage shown = program.grab(Controls);
    if (controls.isNull()) {
        controls = shown;
    } else if (shown != controls) {
        shown.save(QStringLiteral("e2e-failing-once-controls.png"));
        controls.save(QStringLiteral("e2e-failing-once-controls-expected.png"));
        return "the controls differ from those of a run where nothing failed: "
               "e2e-failing-once-controls.png";
    }
    if (!program.closeAndExitsWithZero())
        return "close: " + program.condition();
    ++(reported ? outcomes.reported : outcomes.works);
    outcomes.unsaid += failAt > 0 && !said;
    return std::nullopt;
}

} // namespace

class EndToEnd : public QObject {
    Q_OBJECT

    // A run where nothing fails, then one failing each of first, first + step, ... up to
    // last, or ToTheEnd; every run must work or report, as commandsFailingOnce
    // requires.
    static void sweepOneFailure(const QString& allocator, int first, int last, int step,
                                Asking asking = Asking::ByClicks)
    {
        const bool toTheEnd = last == ToTheEnd;
        QImage controls;
        Outcomes outcomes;
        if (const auto wrong = commandsFailingOnce(allocator, asking, 0, false, controls, outcomes))
            QFAIL("without a failure: " + *wrong);
        outcomes = {.wholeRun = outcomes.wholeRun};
        int runs = 0, faults = 0;
        for (int failAt = first; failAt <= (toTheEnd ? outcomes.wholeRun : last);
             failAt += step, ++runs) {
            if (const auto wrong =
                    commandsFailingOnce(allocator, asking, failAt, toTheEnd, controls, outcomes)) {
                ++faults;
                qWarning("allocation %d: %s", failAt, wrong->constData());
            }
        }
        qInfo("works: %d (%d of them without a word), box, state unchanged: %d, went wrong: %d",
              outcomes.works, outcomes.unsaid, outcomes.reported, faults);
        if (toTheEnd)
            qInfo("to the end, %ld allocations: %d runs were over before theirs came",
                  outcomes.wholeRun, outcomes.pastTheEnd);
        QVERIFY2(faults == 0, QByteArray::number(faults) + " of " + QByteArray::number(runs) +
                                  " runs went wrong, as above");
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qgetenv("OVERLAP_EXECUTABLE").isEmpty(), "OVERLAP_EXECUTABLE names the program");
    }

    void clicksShowWhatTheRulesDraw()
    {
        Program program;
        QVERIFY2(program.start(), "the window Form1 appears");
        ExpectedPicture expected;

        const QImage black = ExpectedPicture::beforeAnyCommand();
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
            QVERIFY2(program.shows(expected.image(), s.name), s.name);
        }
        QVERIFY2(program.closeAndExitsWithZero(), "closing the window ends the program");
    }

    // The title bar and the task bar show the program's own icon, not a window manager's
    // stand-in: the window gives it a moment after its first picture.
    void theWindowGivesItsIcon()
    {
        const QImage own =
            QImage(QStringLiteral(OVERLAP_ICON_128)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!own.isNull());
        Program program;
        QVERIFY(program.start());
        const auto givesOwn = [&] {
            const std::vector<QImage> icons = program.icons();
            return std::find(icons.begin(), icons.end(), own) != icons.end();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(givesOwn(), "Form1's _NET_WM_ICON holds the 128 x 128 icon",
                                  20000);
        QVERIFY(program.closeAndExitsWithZero());
    }

    // The icon, which costs a noticeable part of the start, is made only once the window
    // shows: Form1 asks to be shown without one.
    void theIconComesOnlyOnceTheWindowShows()
    {
        FirstShowing showing;
        QVERIFY2(showing.hold(), "no other client takes the requests to show windows");
        Program program;
        QVERIFY(program.startWithoutWaiting());
        xcb_window_t asking = XCB_WINDOW_NONE;
        // Only Form1 asks, but whatever else might comes through.
        while ((asking = showing.nextAsking(60000)) != XCB_WINDOW_NONE &&
               showing.title(asking) != "Form1")
            QVERIFY(showing.show(asking) && showing.hold());
        QVERIFY2(asking != XCB_WINDOW_NONE, "Form1 asks to be shown: " + program.condition());
        const bool iconBefore = showing.givesIcon(asking);
        QVERIFY(showing.show(asking));
        QVERIFY2(!iconBefore, "Form1 had its icon before it showed");
        QVERIFY(program.showsForm1() && program.readyForFailures());
        QTRY_VERIFY2_WITH_TIMEOUT(!program.icons().empty(), "and gets it once shown", 20000);
        QVERIFY(program.closeAndExitsWithZero());
    }

    // With the keyboard focus, the scroll bar is framed on all four sides: a frame drawn a
    // pixel too large would lose its right and bottom lines beyond the bar's edge.
    void theScrollBarsFocusFrameShowsOnAllFourSides()
    {
        Program program;
        QVERIFY(program.start()); // "Rechtecke erstellen" has the focus
        const QRect bar = toQRect(Layout::ScrollBar_Numbers);
        const QImage unfocused = program.grab(bar);
        QVERIFY(program.keys(tabsFrom(Layout::Control::CreateButton, Layout::Control::CountBar)));
        const struct {
            const char* name;
            QPoint from, step;
            int length;
        } sides[] = {
            {"top", {0, 0}, {1, 0}, bar.width()},
            {"bottom", {0, bar.height() - 1}, {1, 0}, bar.width()},
            {"left", {0, 0}, {0, 1}, bar.height()},
            {"right", {bar.width() - 1, 0}, {0, 1}, bar.height()},
        };
        // The sides not wholly in the frame's colour, which the unfocused bar's corner lacks.
        const auto unframed = [&] {
            const QImage focused = program.grab(bar);
            const QRgb frame = focused.pixel(0, 0);
            QStringList missing;
            for (const auto& side : sides) {
                bool whole = frame != unfocused.pixel(0, 0);
                for (int i = 0; i < side.length && whole; ++i)
                    whole = focused.pixel(side.from + i * side.step) == frame;
                if (!whole)
                    missing << QString::fromLatin1(side.name);
            }
            return missing;
        };
        if (!QTest::qWaitFor([&] { return unframed().isEmpty(); }, 20000)) {
            program.grab(bar).save(QStringLiteral("e2e-focus-frame.png"));
            QFAIL(qPrintable(QStringLiteral("not framed: ") + unframed().join(u' ')));
        }
        QVERIFY(program.closeAndExitsWithZero());
    }

    void aScaleFactorBelowOneStillShowsTheWholeWindow_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::newRow("QT_SCALE_FACTOR=0.5") << "QT_SCALE_FACTOR"
                                             << "0.5";
        QTest::newRow("QT_SCREEN_SCALE_FACTORS=0.5") << "QT_SCREEN_SCALE_FACTORS"
                                                     << "0.5";
        QTest::newRow("QT_SCREEN_SCALE_FACTORS=0.75") << "QT_SCREEN_SCALE_FACTORS"
                                                      << "0.75";
    }

    void aScaleFactorBelowOneStillShowsTheWholeWindow()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(variable, value);
        Program program;
        QVERIFY(program.start(environment));
        QVERIFY2(program.createsAndOverlaps("scale"), "the whole drawing area");
        const QImage button = program.grab(CreateButtonArea);
        QVERIFY2(button.pixel(button.width() / 2, 1) != qRgb(0, 0, 0), "the buttons are drawn");
        QVERIFY(program.closeAndExitsWithZero());
    }

    // The captions white on the black form and the drawing area as the scene draws it,
    // whatever the style or a style sheet would paint.
    void readableUnderAStyleAndAStyleSheet_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("styleSheet"); // written to a file -stylesheet names
        QTest::newRow("Adwaita") << QStringList{"-style", "Adwaita"} << QByteArray();
        QTest::newRow("Adwaita-Dark") << QStringList{"-style", "Adwaita-Dark"} << QByteArray();
        QTest::newRow("style sheet, colours only")
            << QStringList{} << QByteArray("QWidget { color: yellow; background: navy }");
        QTest::newRow("style sheet, large font")
            << QStringList{} << QByteArray("* { font-size: 24px; }");
        QTest::newRow("style sheet, light colours")
            << QStringList{} << QByteArray("QWidget { color: #f8f8f8; background: #fff }");
    }

    void readableUnderAStyleAndAStyleSheet()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, styleSheet);
        QTemporaryFile sheet;
        if (!styleSheet.isEmpty()) {
            QVERIFY(sheet.open() && sheet.write(styleSheet) == styleSheet.size() && sheet.flush());
            arguments << QStringLiteral("-stylesheet") << sheet.fileName();
        }
        Program program;
        QVERIFY2(program.start(QProcessEnvironment::systemEnvironment(), arguments),
                 "the window Form1 appears");
        if (program.said().contains("invalid style override"))
            QSKIP(qPrintable(arguments.join(u' ') + QStringLiteral(" is not installed (Debian: "
                                                                   "adwaita-qt6)")));
        QVERIFY2(program.shows(ExpectedPicture::beforeAnyCommand(), "style-start"),
                 "before any command the drawing area is black");
        for (const QRect& place : {toQRect(Layout::Label1), toQRect(Layout::Label_Numbers),
                                   toQRect(Layout::Label2), toQRect(Layout::Label_area)}) {
            const QImage caption = program.grab(place);
            QCOMPARE(caption.pixel(caption.width() - 1, 0), qRgb(0, 0, 0));
            QVERIFY2(strongestContrast(caption, qRgb(0, 0, 0)) >= 7,
                     "the caption is white on black");
        }
        // The count's caption ends before the count, which stands on black at its left.
        const QImage beforeCount = program.grab(
            QRect(Layout::Label_Numbers.x - 2, Layout::Label1.y, 2, Layout::Label1.height));
        QVERIFY2(strongestContrast(beforeCount, qRgb(0, 0, 0)) == 1,
                 "nothing between caption and count");
        // A sheet's colours, where they would leave the buttons' captions unreadable, give way
        // (a style's own, as Adwaita's grey for a window without the focus, are its look). Seen
        // inside the focus frame, around the text.
        for (const QRect& button :
             {toQRect(Layout::Button_createRecht), toQRect(Layout::Button_Overlap),
              toQRect(Layout::Button_delete)})
            QVERIFY2(styleSheet.isEmpty() ||
                         readableText(program.grab(button.marginsRemoved(QMargins(6, 6, 6, 6)))),
                     "the button's caption stands out from its face");
        QVERIFY2(program.createsAndOverlaps("style"), "the clicks draw as the scene does");
        QVERIFY(program.closeAndExitsWithZero());
    }

    // Each moment fails at each of its levels of room left: the first create needs the
    // picture of the drawing area (0.6 MB), a create on a full list of 12,800 rectangles
    // grows it by 1.1 MB, the overlap command at 10,000 needs a little more than 1 MB, part of
    // which the room kept free in malloc's heap for painting may give.
    void runningOutOfMemoryIsReportedAndTheProgramGoesOn_data()
    {
        QTest::addColumn<int>("createClicks");
        QTest::addColumn<QPoint>("command");
        QTest::addColumn<QList<qint64>>("headrooms");
        QTest::newRow("overlap of 10,000")
            << 200 << OverlapButton << QList<qint64>{0, 64 * KiB, 256 * KiB, 512 * KiB};
        QTest::newRow("create on a full list")
            << 256 << CreateButton << QList<qint64>{0, 64 * KiB, 256 * KiB};
        QTest::newRow("first create after start")
            << 0 << CreateButton << QList<qint64>{0, 64 * KiB, 256 * KiB, 512 * KiB};
    }

    void runningOutOfMemoryIsReportedAndTheProgramGoesOn()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
        QFETCH(int, createClicks);
        QFETCH(QPoint, command);
        QFETCH(QList<qint64>, headrooms);
        const QImage black = ExpectedPicture::beforeAnyCommand();

        // One program for all levels, except where the moment is right after start.
        std::optional<Program> program;
        std::optional<ExpectedPicture> expected;
        for (const qint64 headroom : headrooms) {
            const QByteArray level = QByteArray::number(headroom / KiB) + " KiB left";
            if (!program || createClicks == 0) {
                if (program)
                    QVERIFY(program->closeAndExitsWithZero());
                program.emplace();
                expected.emplace();
                QVERIFY(program->start());
                QVERIFY(program->keys(tabsFrom(Layout::Control::CreateButton,
                                               Layout::Control::CountBar)
                                      << "End")); // fifty per click
            }
            if (createClicks > 0) {
                QVERIFY(program->click(CreateButton, createClicks));
                expected->createBurst(createClicks, 50);
            }
            const QImage before = createClicks > 0 ? expected->image() : black;
            QVERIFY2(program->shows(before, "before-failure"), level);
            const QImage caption = program->grab(AreaCaption);

            QVERIFY(program->limitAddressSpace(program->addressSpaceInUse() + headroom));
            // Twice: the second failure has only the room that the first one left.
            for (int attempt = 0; attempt < 2; ++attempt) {
                QVERIFY(program->click(command));
                QVERIFY2(program->answersErrorBox(before), level + " attempt " +
                                                               QByteArray::number(attempt + 1) +
                                                               ": " + program->condition());
            }
            QVERIFY2(program->shows(before, "after-failure"), level);
            QVERIFY2(program->grab(AreaCaption) == caption, level);

            // Delete, create and overlap work; the next level starts from an empty scene.
            QVERIFY(program->liftAddressSpaceLimit());
            const struct {
                QPoint button;
                std::function<void()> step;
            } steps[] = {
                {DeleteButton, [&] { expected->remove(); }},
                {CreateButton, [&] { expected->create(50); }},
                {OverlapButton, [&] { expected->overlap(); }},
                {DeleteButton, [&] { expected->remove(); }},
            };
            for (const auto& s : steps) {
                QVERIFY(program->click(s.button));
                s.step();
                QVERIFY2(program->shows(expected->image(), "after-failure-step"), level);
            }
        }
        QVERIFY(program->closeAndExitsWithZero());
    }

    // Holding Space on a button clicks it once, when it is let go, however often the X server
    // repeats the key meanwhile.
    void holdingSpaceClicksOnce()
    {
#if !defined(OVERLAP_XKB)
        QSKIP("built without xcb-xkb (Debian: libxcb-xkb-dev), so a held key may repeat clicks");
#endif
        Program program;
        ExpectedPicture expected;
        QVERIFY(program.start()); // "Rechtecke erstellen" has the focus
        QVERIFY(xdotool({"windowfocus", "--sync", program.window, "keydown", "space"}));
        QTest::qWait(3000);
        QVERIFY(xdotool({"keyup", "space"}));
        expected.create(10);
        QVERIFY(program.shows(expected.image(), "space-held"));
        QTest::qWait(500); // nor does a second batch come late
        QVERIFY(program.shows(expected.image(), "space-held-later"));
        QVERIFY(program.closeAndExitsWithZero());
    }

    // Memory that stays short after a failure: the limit below what the program uses, then
    // the overlap command, three creates and some keys, round after round. Every command fails
    // and is reported, or finds room after all (what other parts of the program gave back)
    // and shows its result; the program lives on, and once memory is back it carries on as one
    // that ran the same commands and never ran short.
    void memoryThatStaysShortNeverEndsTheProgram_data()
    {
        QTest::addColumn<qint64>("shortBy");
        QTest::addColumn<bool>("managed");
        QTest::addColumn<bool>("accessible"); // with a screen reader's bus
        QTest::newRow("8 MiB short") << 8 * MiB << false << false;
        QTest::newRow("64 MiB short") << 64 * MiB << false << false;
        QTest::newRow("8 MiB short, under openbox") << 8 * MiB << true << false;
        QTest::newRow("64 MiB short, under openbox") << 64 * MiB << true << false;
        QTest::newRow("8 MiB short, under openbox, accessible") << 8 * MiB << true << true;
    }

    void memoryThatStaysShortNeverEndsTheProgram()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
        QFETCH(qint64, shortBy);
        QFETCH(bool, managed);
        QFETCH(bool, accessible);
        QProcess windowManager;
        if (managed) {
            if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
                QSKIP("openbox is not installed");
            QVERIFY2(startWindowManager(windowManager), "openbox looks after the screen");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QProcess sessionBus;
        if (accessible) {
            if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
                QSKIP("dbus-daemon is not installed");
            const QString address = startSessionBus(sessionBus);
            QVERIFY2(!address.isEmpty(), "a session bus for the accessibility bus to start on");
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
            environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"),
                               QStringLiteral("1"));
        }
        Program program;
        QVERIFY2(program.start(environment),
                 "the window Form1 and the error box are made: " + program.condition());
        QVERIFY(buildTenThousand(program, managed));

        std::vector<Step> ran; // the commands that succeeded after the build
        QImage shown = builtThen(ran).image();
        QVERIFY(program.limitAddressSpace(program.addressSpaceInUse() - shortBy));
        for (int round = 1; round <= 3; ++round) {
            for (const Step step : {Step::Overlap, Step::Create, Step::Create, Step::Create}) {
                const QByteArray where =
                    "round " + QByteArray::number(round) + ", " + nameOf(step) + ": ";
                ran.push_back(step);
                const QImage done = builtThen(ran).image();
                ran.pop_back();
                QVERIFY2(program.click(buttonOf(step)), where + program.condition());
                switch (program.failsOrShows(shown, done)) {
                case Outcome::Reported:
                    break;
                case Outcome::Shown:
                    ran.push_back(step);
                    shown = done;
                    break;
                case Outcome::Neither:
                    QFAIL(where + program.condition());
                }
            }
            QVERIFY(program.keys(
                QStringList{"Tab", "Right", "Left"} +
                tabsFrom(Layout::Control::DeleteButton, Layout::Control::CreateButton)));
            QVERIFY2(program.running(),
                     "round " + QByteArray::number(round) + ", keys: " + program.condition());
        }

        QVERIFY(program.liftAddressSpaceLimit());
        // Whatever the shortage left blank is drawn again, with no input to cause it.
        QTRY_VERIFY2_WITH_TIMEOUT(program.controlsAreDrawn(),
                                  "the buttons are drawn again: " + program.condition(), 20000);
        QVERIFY2(program.shows(shown, "short-after"), "the failed commands changed nothing");
        const QByteArray said = program.said();
        QVERIFY2(said.count("overlap: out of memory;") == 1, "said once for the shortage: " + said);
        const QImage caption = program.grab(AreaCaption);
        for (const Step step : {Step::Create, Step::Overlap}) {
            ran.push_back(step);
            QVERIFY(program.click(buttonOf(step)));
            QVERIFY(program.shows(builtThen(ran).image(), "short-then"));
        }
        const QImage sum = program.grab(AreaCaption);
        QVERIFY2(sum != caption, "the sum is shown");
        QVERIFY(program.closeAndExitsWithZero());
        windowManager.kill();
        sessionBus.kill();
        sessionBus.waitForFinished();
        windowManager.waitForFinished();

        // The same commands in a program that never ran short, alone on a screen without a
        // window manager: the same area, before and after the last two.
        Program reference;
        QVERIFY(reference.start());
        QVERIFY(buildTenThousand(reference, false));
        std::vector<Step> replayed;
        for (const Step step : ran) {
            if (replayed.size() == ran.size() - 2)
                QVERIFY2(reference.grab(AreaCaption) == caption, "nor the area");
            replayed.push_back(step);
            QVERIFY(reference.click(buttonOf(step)));
            QVERIFY(reference.shows(builtThen(replayed).image(), "short-reference"));
        }
        QVERIFY2(reference.grab(AreaCaption) == sum, "the exact sum");
        QVERIFY(reference.closeAndExitsWithZero());
    }

    // One allocation after an idle start-up finds no memory: each of the first 300 in turn,
    // which cover the mouse's way to the create button, its click and command and the next
    // picture, then every fourth up to 400, into the overlap command's picture (410 to 570
    // allocations come after the ready window, as the paints fall; a run costs a fifth of a
    // second). In Qt's event delivery and its X11 connection too, a failure must never end
    // the program; a command that meets it says so and changes nothing.
    void oneFailedAllocationAfterStartUpNeverEndsTheProgram_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("step");
        for (int first = 1; first < 300; first += 100)
            QTest::addRow("allocations %d-%d", first, first + 99) << first << 1;
        QTest::addRow("every fourth of 301-400") << 301 << 4;
    }

    void oneFailedAllocationAfterStartUpNeverEndsTheProgram()
    {
        QFETCH(int, first);
        QFETCH(int, step);
        const QString allocator = qEnvironmentVariable("OVERLAP_FAILING_NEW");
        if (allocator.isEmpty())
            QSKIP("needs the failing allocator (LD_PRELOAD), left out under the sanitizers");
        sweepOneFailure(allocator, first, first + 99, step);
    }

    // One plain malloc after an idle start-up finds no memory, as Qt and the X11 library
    // meet it, not operator new: every fourth, from the mouse's way to the buttons through
    // create, overlap and delete, their pictures and the sum, to the end of a run where none
    // fails (some 2,300 mallocs after the ready window, as the paints fall; a run costs a
    // fifth of a second). And so after the keyboard's layout changed, as the program reads
    // the new keymap, and then as it creates, overlaps and deletes at the keys (Space; Tab,
    // Tab, Space; Tab, Space; some 3,800). Each run may only come to "works" or "box, state
    // unchanged"; a crash, a freeze (every wait above has an end), another status, a picture
    // or sum that differs, or a failure that never came fails it. Before the window's captions
    // were given the reserve inside the commands, runs failing as overlap showed its sum
    // crashed or left the sum blank; with glibc's plain answer, a null, the keyboard died for
    // good after a layout change, or the window froze.
    void oneFailedMallocAfterStartUpWorksOrIsReported_data()
    {
        QTest::addColumn<int>("asking");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        const auto sweepIn = [](const char* how, Asking asking, int rowLength, int rows) {
            const int rest = rows * rowLength + 1;
            for (int first = 1; first < rest; first += rowLength)
                QTest::addRow("%s, every fourth of %d-%d", how, first, first + rowLength - 1)
                    << int(asking) << first << first + rowLength - 1;
            QTest::addRow("%s, every fourth from %d to the end", how, rest)
                << int(asking) << rest << ToTheEnd;
        };
        sweepIn("clicks", Asking::ByClicks, 350, 5);
        sweepIn("keys after a layout change", Asking::ByKeysAfterALayoutChange, 500, 6);
    }

    void oneFailedMallocAfterStartUpWorksOrIsReported()
    {
        QFETCH(int, asking);
        QFETCH(int, first);
        QFETCH(int, last);
        const QString allocator = qEnvironmentVariable("OVERLAP_FAILING_MALLOC");
        if (allocator.isEmpty())
            QSKIP("needs the failing malloc (LD_PRELOAD, glibc), left out under the sanitizers");
        sweepOneFailure(allocator, first, last, 4, Asking(asking));
    }

    // A display server that accepts the connection and then never answers (stopped here, as
    // a hung one or a dead forwarded connection would be): the start ends after the watch's
    // limit with one line and exit code 1, instead of waiting for good.
    void aDisplayThatNeverAnswersEndsTheStartWithALine()
    {
        QProcess server;
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        QVERIFY2(server.waitForStarted() && server.waitForReadyRead(20000), "Xvfb starts");
        const QString display = u':' + QString::fromLatin1(server.readLine()).trimmed();
        const auto stopped = qScopeGuard([&] {
            ::kill(pid_t(server.processId()), SIGCONT);
            server.terminate();
            server.waitForFinished();
        });
        QVERIFY(::kill(pid_t(server.processId()), SIGSTOP) == 0);

        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("OVERLAP_EXECUTABLE"), {});
        QVERIFY(program.waitForStarted());
        const bool ended = program.waitForFinished(60000);
        const QByteArray said = program.readAllStandardError();
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "the start waited for good: " + said);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(said, "overlap: cannot open a display: no answer from xcb (DISPLAY '" +
                           display.toLatin1() + "')\n");
    }

    // Once the window has closed, one allocation that finds no memory as the program takes
    // itself apart ends it at once with the status it was closing with: every second one
    // after the close request, through operator new or malloc, up to the first run that is
    // over before its failure comes. Without that answer, a failed malloc there crashed the
    // program (SIGSEGV in Qt's accessibility cache, glib's abort) or hung it.
    void oneFailedAllocationWhileClosingEndsWithItsStatus_data()
    {
        QTest::addColumn<QString>("allocator");
        QTest::addRow("operator new") << qEnvironmentVariable("OVERLAP_FAILING_NEW");
        QTest::addRow("malloc") << qEnvironmentVariable("OVERLAP_FAILING_MALLOC");
    }

    void oneFailedAllocationWhileClosingEndsWithItsStatus()
    {
        QFETCH(QString, allocator);
        if (allocator.isEmpty())
            QSKIP("needs the failing allocator (LD_PRELOAD, glibc), left out under the sanitizers");
        ExpectedPicture expected;
        expected.create(10);
        int came = 0, faults = 0;
        for (int failAt = 1; failAt < 10000; failAt += 2) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LD_PRELOAD"), allocator);
            environment.insert(QStringLiteral("OVERLAP_FAIL_AFTER_SIGNAL"),
                               QString::number(failAt));
            Program program;
            QVERIFY2(program.start(environment), program.condition());
            QVERIFY(program.click(CreateButton) && program.shows(expected.image(), "closing"));
            QVERIFY(program.countAllocationsFromNow());
            if (!program.closeAndExitsWithZero()) {
                ++faults;
                qWarning("allocation %d: %s", failAt, program.condition().constData());
            } else if (!program.said().contains(failingcount::FindsNoneLine)) {
                break; // the whole way out found memory
            }
            ++came;
        }
        qInfo("%d runs met their failure while closing", came);
        QVERIFY2(came > 0, "no allocation while closing was made to fail");
        QVERIFY2(faults == 0, QByteArray::number(faults) + " runs went wrong, as above");
    }

    // Succeed, fail once, succeed again under the same limit, and give all memory back.
    void aFailureLeavesNoLastingLoss()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
        Program program;
        QVERIFY(program.start());
        ExpectedPicture expected;
        QVERIFY(program.keys(tabsFrom(Layout::Control::CreateButton, Layout::Control::CountBar)
                             << "End"));
        auto shows = [&](const char* name) { return program.shows(expected.image(), name); };
        auto build = [&] {
            expected.createBurst(BuildClicks, BuildCount);
            return program.click(CreateButton, BuildClicks) && shows("build");
        };
        auto create = [&](const char* name) {
            expected.create(50);
            return program.click(CreateButton) && shows(name);
        };
        auto overlap = [&](const char* name) {
            expected.overlap();
            return program.click(OverlapButton) && shows(name);
        };
        auto remove = [&] {
            expected.remove();
            return program.click(DeleteButton) && shows("delete");
        };

        // What the overlaps of 10,000 rectangles need, with room to spare for a few more
        // rectangles but not for another malloc heap of 64 MiB.
        QVERIFY(build());
        QVERIFY(overlap("unlimited"));
        const qint64 limit = program.peakAddressSpace() + 24 * MiB;
        QVERIFY(remove());

        QVERIFY(build());
        QVERIFY(program.limitAddressSpace(limit));
        QVERIFY2(create("before-failure") && overlap("before-failure"), "succeeds under the limit");
        QVERIFY(remove());
        const qint64 deletedBefore = program.addressSpaceInUse();

        QVERIFY(build());
        QVERIFY(program.limitAddressSpace(program.addressSpaceInUse()));
        const QImage before = expected.image();
        QVERIFY(program.click(OverlapButton));
        QVERIFY(program.answersErrorBox(before));
        QVERIFY(program.shows(before, "at-failure"));
        QVERIFY(program.limitAddressSpace(limit));
        QVERIFY2(create("after-failure") && overlap("after-failure"),
                 "succeeds again under the same limit");
        QVERIFY(remove());
        const qint64 deletedAfter = program.addressSpaceInUse();
        qInfo("address space after delete: %lld KiB before the failure, %lld KiB after",
              deletedBefore / KiB, deletedAfter / KiB);
        QVERIFY2(deletedAfter <= deletedBefore + MiB, "memory returns to where it was");
        QVERIFY(program.closeAndExitsWithZero());
    }
};

QTEST_MAIN(EndToEnd)
#include "e2e_test.moc"
