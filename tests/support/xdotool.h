#pragma once

// Driving the real program on an X server as a person would: running the X tools and finding
// its window. Shared by the tests under Xvfb and the end-to-end latency benchmark.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

// Runs a tool to its end: its standard output, trimmed, or nothing when it fails.
inline std::optional<QString> runTool(const QString& command, const QStringList& arguments)
{
    QProcess process;
    process.start(command, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline std::optional<QString> xdotool(const QStringList& arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments);
}

// The window "Form1" of the process, waited for until it is shown.
inline std::optional<QString> form1Of(qint64 pid)
{
    const auto found = xdotool({"search", "--sync", "--all", "--onlyvisible", "--pid",
                                QString::number(pid), "--name", "^Form1$"});
    if (!found || found->isEmpty())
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
