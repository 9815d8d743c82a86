#pragma once

// Running a tool to its end, as the tests that drive the real program do for each step.

#include <QProcess>
#include <QString>
#include <QStringList>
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
