// One sample of the end-to-end latency: starts a window program on the X server, builds
// a scene with the mouse as a person would, pauses, then clicks one command and times until
// the window answers. bench/e2e_latency.py runs it per sample.
//
//   e2e_latency <program> <rectangles> first|again|create|delete <pause seconds>
//               [<address space limit in bytes>]
//
// Prints the milliseconds, then the program's peak resident memory in bytes. "again" is the
// overlap command after one more click on "Rechtecke erstellen", as a person asks again
// after adding a batch; "create" and "delete" follow one overlap command.
//
// The area label does not change on a repeated overlap command or on create, so the
// window's answer is seen another way: right after the click, the same xdotool call turns
// the mouse wheel up over the scroll bar (one step down). The window takes that input only once the
// command is done, and then repaints the count beside the scroll bar in the same frame as the
// command's picture and label.

#include "layoutgeometry.h"
#include "xdotool.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr QPoint CreateButton = toQRect(Layout::Button_createRecht).center();
constexpr QPoint OverlapButton = toQRect(Layout::Button_Overlap).center();
constexpr QPoint DeleteButton = toQRect(Layout::Button_delete).center();
constexpr QPoint ScrollBar = toQRect(Layout::ScrollBar_Numbers).center();
constexpr QRect CountLabel = toQRect(Layout::Label_Numbers).adjusted(0, -4, 26, 4); // and a margin
constexpr int PerClick = 50;

class Window {
public:
    // Under limit, when given, as prlimit --as sets it: the program itself, not a shell.
    Window(const QString& program, const QString& limit)
    {
        const auto found = limit.isEmpty()
                               ? startForm1(process, {}, program)
                               : startForm1(process, {QStringLiteral("--as=") + limit, program},
                                            QStringLiteral("prlimit"));
        if (!found)
            fail("the program does not start, or shows no window Form1");
        id = *found;
        const auto geometry = xdotool({"getwindowgeometry", "--shell", id});
        for (const QString& line : geometry.value_or(QString()).split(u'\n')) {
            if (line.startsWith(u"X="))
                origin.setX(line.mid(2).toInt());
            if (line.startsWith(u"Y="))
                origin.setY(line.mid(2).toInt());
        }
    }
    ~Window()
    {
        process.kill();
        process.waitForFinished();
    }

    // The count per click to 50, on the scroll bar.
    void fiftyPerClick()
    {
        const int tabs =
            Layout::tabsBetween(Layout::Control::CreateButton, Layout::Control::CountBar);
        answers(QStringList{"windowfocus", "--sync", id, "key"} +
                    QStringList(tabs, QStringLiteral("Tab"))
                << "End");
    }

    void clicks(QPoint button, int times)
    {
        if (!xdotool(mouse(button) +
                     QStringList{"click", "--repeat", QString::number(times), "--delay", "5", "1"}))
            fail("xdotool failed");
    }

    // Returns once the window has taken every input sent so far.
    void settle() { answers(mouse(ScrollBar) + QStringList{"click", "4"}); }

    // Clicks the button and returns when the window has answered, in milliseconds. xdotool
    // sleeps after a click (100 ms unless told), which would hide a short command.
    double click(QPoint button)
    {
        return answers(mouse(button) + QStringList{"click", "--delay", "1", "1"} +
                       mouse(ScrollBar) + QStringList{"click", "4"});
    }

    // Runs xdotool and times until the count beside the scroll bar changes. The screen is
    // watched while xdotool still runs: it may finish after the window has answered.
    double answers(const QStringList& arguments)
    {
        const QImage before = countLabel();
        QElapsedTimer timer;
        timer.start();
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), arguments);
        while (countLabel() == before) {
            if (timer.elapsed() > 300000)
                fail("the window does not answer");
            QThread::usleep(500);
        }
        const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!xdotool.waitForFinished(60000) || xdotool.exitCode() != 0)
            fail("xdotool failed");
        return elapsed;
    }

    // The most memory the program has had resident, from the kernel's count.
    long long peakResident() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            fail("cannot read the program's status");
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        fail("no VmHWM");
    }

private:
    QStringList mouse(QPoint at) const
    {
        return {"mousemove", "--window", id, QString::number(at.x()), QString::number(at.y())};
    }

    QImage countLabel() const
    {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x() + CountLabel.x(), origin.y() + CountLabel.y(),
                         CountLabel.width(), CountLabel.height())
            .toImage();
    }

    [[noreturn]] static void fail(const char* why)
    {
        std::fprintf(stderr, "e2e_latency: %s\n", why);
        std::exit(1);
    }

    QProcess process;
    QString id;
    QPoint origin;
};

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QStringList commands = {"first", "again", "create", "delete"};
    if (arguments.size() < 5 || arguments.size() > 6 || !commands.contains(arguments[3])) {
        std::fprintf(stderr,
                     "usage: e2e_latency <program> <rectangles> %s <pause seconds> [<limit>]\n",
                     qPrintable(commands.join(u'|')));
        return 2;
    }
    const int rectangles = arguments[2].toInt();
    const QString command = arguments[3];

    Window window(arguments[1], arguments.value(5));
    window.fiftyPerClick();
    window.clicks(CreateButton, (rectangles + PerClick - 1) / PerClick);
    window.settle();
    if (command != QLatin1String("first"))
        window.click(OverlapButton);
    if (command == QLatin1String("again"))
        window.click(CreateButton);
    QThread::usleep(static_cast<unsigned long>(arguments[4].toDouble() * 1e6));
    const QPoint button = command == QLatin1String("create")   ? CreateButton
                          : command == QLatin1String("delete") ? DeleteButton
                                                               : OverlapButton;
    const double elapsed = window.click(button);
    std::printf("%.1f\n%lld\n", elapsed, window.peakResident());
    return 0;
}
