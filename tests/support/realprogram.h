#pragma once

// The real program, driven from outside as a person would, whatever shows it: its process and
// what it said, the drawing area waited for on the screen, its address space capped. The
// end-to-end tests under X11, Wayland and Wine build on it, each with the way its platform
// shows the window and takes the input (x11program.h, waylandprogram.h).

#include "layoutgeometry.h"
#include "runtool.h"
#include "screenwait.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTemporaryFile>
#include <cstring>

class RealProgram {
public:
    RealProgram() = default;
    RealProgram(const RealProgram&) = delete;
    RealProgram& operator=(const RealProgram&) = delete;
    virtual ~RealProgram()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // What the screen shows of a place in Form1's client area, and the whole screen.
    virtual QImage grab(const QRect& place) const = 0;
    virtual QImage screen() const = 0;
    QImage drawingArea() const { return grab(toQRect(Layout::ImagePaint)); }

    // Whether the drawing area comes to show expected; if not, the pictures and the whole
    // screen are kept under step's name.
    bool shows(const QImage& expected, const QString& step)
    {
        if (comesToShow([this] { return drawingArea(); }, expected, step))
            return true;
        screen().save(step + QStringLiteral("-whole-screen.png"));
        return false;
    }

    bool running() const { return process.state() == QProcess::Running; }

    bool endsWith(int exitCode, int milliseconds = 30000)
    {
        return process.waitForFinished(milliseconds) &&
               process.exitStatus() == QProcess::NormalExit && process.exitCode() == exitCode;
    }

    // All the program wrote to standard error so far, where launch() started it.
    QByteArray said() const
    {
        QFile file(standardError.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // For a failure message: whether the program still runs, and what it wrote.
    QByteArray condition() const
    {
        const QByteArray lately = said().right(400);
        if (running())
            return "running; " + lately;
        return "ended with status " + QByteArray::number(process.exitCode()) +
               (process.exitStatus() == QProcess::CrashExit ? " (crashed); " : "; ") + lately;
    }

    qint64 addressSpaceInUse() const { return memoryStatus("VmSize:"); }
    qint64 peakAddressSpace() const { return memoryStatus("VmPeak:"); }

    bool limitAddressSpace(qint64 bytes) { return prlimit(QStringLiteral("--as=%1:").arg(bytes)); }
    bool liftAddressSpaceLimit() { return prlimit(QStringLiteral("--as=unlimited:")); }

    QProcess process;

protected:
    // Starts the program in environment, what it writes to standard error kept for said().
    bool launch(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment)
    {
        process.setProcessEnvironment(environment);
        if (!standardError.open())
            return false;
        process.setStandardErrorFile(standardError.fileName());
        process.start(program, arguments);
        return process.waitForStarted();
    }

private:
    qint64 memoryStatus(const char* field) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qsizetype(std::strlen(field)))
                           .trimmed()
                           .split(' ')
                           .first()
                           .toLongLong() *
                       1024;
        return 0;
    }

    bool prlimit(const QString& limit)
    {
        return runTool(QStringLiteral("prlimit"),
                       {"--pid", QString::number(process.processId()), limit})
            .has_value();
    }

    QTemporaryFile standardError; // read from a file, whole, at every look
};
