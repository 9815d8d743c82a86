#pragma once

// Driving the real program on an X server as a person would: running the X tools and finding
// its window. Shared by the tests under Xvfb and the end-to-end latency benchmark.

#include "runtool.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>
#include <optional>

inline std::optional<QString> xdotool(const QStringList& arguments, int timeout = 60000)
{
    return runTool(QStringLiteral("xdotool"), arguments, timeout);
}

// Which windows a search looks for: those titled exactly so, of the process pid (0: of any
// process), shown ones only unless told.
struct WindowWanted {
    QString title;
    qint64 pid = 0;
    bool shownOnly = true;
};

// The first window wanted, looked for again until there is one, milliseconds have passed
// (at least one look) or worthIt says to stop. Each look is given up after a few seconds,
// so that one stuck search cannot use up the whole wait, as xdotool's own --sync once did
// under load while the program ran.
inline std::optional<QString> findWindow(
    const WindowWanted& wanted, int milliseconds = 60000,
    const std::function<bool()>& worthIt = [] { return true; })
{
    QStringList search = {"search", "--all"};
    if (wanted.shownOnly)
        search << "--onlyvisible";
    if (wanted.pid != 0)
        search << "--pid" << QString::number(wanted.pid);
    search << "--name" << QStringLiteral("^%1$").arg(wanted.title);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const auto found = xdotool(search, 5000);
        if (found && !found->isEmpty())
            return found->split(u'\n').first();
        if (timer.elapsed() >= milliseconds || !worthIt())
            return std::nullopt;
        QThread::msleep(100);
    }
}

// The window "Form1" of the process, waited for until it is shown.
inline std::optional<QString> form1Of(qint64 pid)
{
    return findWindow({QStringLiteral("Form1"), pid});
}

// Starts program (by default the one OVERLAP_EXECUTABLE names) in process, set up as the caller
// wants it, and waits for its window Form1.
inline std::optional<QString> startForm1(QProcess& process, const QStringList& arguments = {},
                                         QString program = QString())
{
    if (program.isEmpty())
        program = QString::fromLocal8Bit(qgetenv("OVERLAP_EXECUTABLE"));
    process.start(program, arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    return form1Of(process.processId());
}
