#pragma once

// The Wayland compositor's screen, as weston-screenshooter takes it (weston started with
// --debug allows it).

#include "poll.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

// The whole screen now, in QImage::Format_RGB32; null where no screenshot could be taken.
inline QImage westonScreenshot()
{
    // The tool names its file by the second, so each shot has a folder of its own.
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.setStandardOutputFile(QProcess::nullDevice());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(60000) || shooter.exitStatus() != QProcess::NormalExit ||
        shooter.exitCode() != 0)
        return {};
    const QStringList taken = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    if (taken.size() != 1)
        return {};
    return QImage(folder.filePath(taken.first())).convertToFormat(QImage::Format_RGB32);
}

// A screenshot equal to the one a moment before it, and unlike unlike if given: the screen
// has settled after a change.
inline std::optional<QImage> settledScreen(const QImage& unlike = {}, int milliseconds = 60000)
{
    QImage last = westonScreenshot();
    return pollFor(
        [&]() -> std::optional<QImage> {
            QTest::qWait(200); // apart, or both shots could come before the next frame
            const QImage now = westonScreenshot();
            const bool same = !now.isNull() && now == last;
            last = now;
            if (same && now != unlike)
                return now;
            return std::nullopt;
        },
        milliseconds);
}
