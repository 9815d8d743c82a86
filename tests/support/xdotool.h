#pragma once

// Driving the real program on an X server as a person would: running the X tools and finding
// its window. Shared by the tests under Xvfb and the end-to-end latency benchmark.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <optional>

// Runs a tool to its end: its standard output, trimmed, or nothing when it fails or has not
// ended within timeout.
inline std::optional<QString> runTool(const QString& command, const QStringList& arguments,
                                      int timeout = 60000)
{
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline std::optional<QString> xdotool(const QStringList& arguments, int timeout = 60000)
{
    return runTool(QStringLiteral("xdotool"), arguments, timeout);
}

// The windows a search finds, asked again until there is one or a minute has passed. Each
// search is given up after a few seconds, so that one stuck search cannot use up the whole
// wait, as xdotool's own --sync once did under load while the program ran.
inline std::optional<QString> searchUntilFound(const QStringList& search)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        const auto found = xdotool(QStringList{"search"} + search, 5000);
        if (found && !found->isEmpty())
            return found;
        QThread::msleep(100);
    }
    return std::nullopt;
}

// The window "Form1" of the process, waited for until it is shown.
inline std::optional<QString> form1Of(qint64 pid)
{
    const auto found = searchUntilFound(
        {"--all", "--onlyvisible", "--pid", QString::number(pid), "--name", "^Form1$"});
    if (!found)
        return std::nullopt;
    return found->split(u'\n').first();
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
