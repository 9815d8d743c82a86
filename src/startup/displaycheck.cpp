// Making the application without a display to open: one line and exit code 1 instead of
// abort(), a crash or a window that never shows.

#include "displaycheck.h"

#include "heldoutput.h"
#include "stallwatch.h"
#include "terminaltext.h"

#include <QGuiApplication>
#include <QList>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

QList<HeldMessage>& held()
{
    static QList<HeldMessage> messages;
    return messages;
}

DisplayCheck::Asked& asked()
{
    static DisplayCheck::Asked given;
    return given;
}

// Where a platform was asked for: the option, or the variable that may name a list of
// them to try in turn.
QString whereAsked()
{
    return asked().platform.isEmpty() ? QStringLiteral("QT_QPA_PLATFORM")
                                      : QStringLiteral("-platform");
}

// The platforms asked for in turn, each with its settings ("linuxfb:fb=/dev/fb1").
QStringList askedPlatforms()
{
    const QString list =
        asked().platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : asked().platform;
    return list.split(u';', Qt::SkipEmptyParts);
}

// The platform as it was asked for, settings included; its name alone where it was not.
QString asAsked(const QString& platform)
{
    const QStringList platforms = askedPlatforms();
    const auto found = std::find_if(platforms.begin(), platforms.end(), [&](const QString& entry) {
        return entry.section(u':', 0, 0) == platform;
    });
    return found == platforms.end() ? platform : *found;
}

// "xcb (-display ':5')", "xcb (DISPLAY ':5')", "wayland (WAYLAND_DISPLAY not set)": a
// platform with the setting it reads its display from.
QString platformWithDisplay(const QString& platform)
{
    if (platform == QLatin1String("xcb") && !asked().display.isEmpty())
        return QStringLiteral("%1 (-display '%2')").arg(platform, asked().display);
    const char* variable = platform == QLatin1String("xcb")                ? "DISPLAY"
                           : platform.startsWith(QLatin1String("wayland")) ? "WAYLAND_DISPLAY"
                                                                           : nullptr;
    if (!variable)
        return platform;
    const QString name = QString::fromLatin1(variable);
    if (!qEnvironmentVariableIsSet(variable))
        return QStringLiteral("%1 (%2 not set)").arg(platform, name);
    return QStringLiteral("%1 (%2 '%3')").arg(platform, name, qEnvironmentVariable(variable));
}

// What the start waits on while the display opens: the platforms asked for with their
// displays, or else the displays the command line and the environment name.
QString awaited()
{
    QStringList named;
    for (const QString& entry : askedPlatforms())
        named.append(platformWithDisplay(entry.section(u':', 0, 0)));
    if (named.isEmpty()) {
        if (!asked().display.isEmpty())
            named.append(QStringLiteral("-display '%1'").arg(asked().display));
        else if (qEnvironmentVariableIsSet("DISPLAY"))
            named.append(QStringLiteral("DISPLAY '%1'").arg(qEnvironmentVariable("DISPLAY")));
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
            named.append(QStringLiteral("WAYLAND_DISPLAY '%1'")
                             .arg(qEnvironmentVariable("WAYLAND_DISPLAY")));
    }
    return named.isEmpty() ? QStringLiteral("the window system")
                           : named.join(QStringLiteral(" or "));
}

// The first group of each held message that matches pattern, in order, once each.
QStringList captured(const QRegularExpression& pattern)
{
    QStringList found;
    for (const HeldMessage& message : held()) {
        const QRegularExpressionMatch match = pattern.match(message.text);
        if (match.hasMatch() && !found.contains(match.captured(1)))
            found.append(match.captured(1));
    }
    return found;
}

QStringList unknownPlatforms()
{
    static const QRegularExpression unknown(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]+)\""));
    return captured(unknown);
}

QStringList platformsThatFailed()
{
    static const QRegularExpression tried(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]+)\""));
    return captured(tried);
}

// What was asked for and tried, as Qt's messages name it, and last where the start ended on
// a platform that Qt's messages do not name as failed ("eglfs (no screen)").
QString whatFailed(const QString& last)
{
    static const QRegularExpression available(
        QStringLiteral("Available platform plugins are: ([^\n]*)\\."));
    QStringList parts;
    const QStringList unknown = unknownPlatforms();
    if (!unknown.isEmpty()) {
        // Qt lists the platforms it has only where none of those asked for opened.
        const QStringList known = captured(available);
        const QString list = known.isEmpty()           ? QString()
                             : known.first().isEmpty() ? QStringLiteral(" (there are none)")
                                                       : QStringLiteral(" (%1)").arg(known.first());
        parts.append(QStringLiteral("%1 '%2' is not among Qt's platforms%3")
                         .arg(whereAsked(), unknown.join(QStringLiteral("', '")), list));
    }
    QStringList platforms = platformsThatFailed();
    for (QString& platform : platforms)
        platform = platformWithDisplay(platform);
    if (!last.isEmpty())
        platforms.append(last);
    if (!platforms.isEmpty())
        parts.append(QStringLiteral("tried ") + platforms.join(QStringLiteral(", ")));
    if (parts.isEmpty())
        return QStringLiteral("Qt's platforms found none");
    return parts.join(QStringLiteral("; "));
}

// A fatal message from inside a platform (eglfs: "Could not find DRM device!") names the
// platform it ended: the first asked for that Qt did not report as unknown or failed.
QString endedInsidePlatform(const QString& fatal)
{
    if (fatal.contains(QLatin1String("no Qt platform plugin could be initialized")))
        return {};
    const QStringList passed = unknownPlatforms() + platformsThatFailed();
    const QStringList platforms = askedPlatforms();
    const auto ended = std::find_if(platforms.begin(), platforms.end(), [&](const QString& entry) {
        return !passed.contains(entry.section(u':', 0, 0));
    });
    const QString platform =
        ended == platforms.end() ? QStringLiteral("Qt's default platform") : *ended;
    return QStringLiteral("%1 (\"%2\")").arg(platform, fatal.section(u'\n', 0, 0).trimmed());
}

// The one line, and the end. What other libraries and Qt said meanwhile is dropped: the line
// names what was asked for and tried, which their words only repeat, and they would come
// before it. Had the start gone on, they would have been passed on.
[[noreturn]] void cannotOpen(const QString& what)
{
    platform::releaseErrorOutput(false);
    const QString line = QCoreApplication::applicationName() +
                         QStringLiteral(": cannot open a display: ") + printable(what) + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt is half made: its destructors must not run.
    std::_Exit(1);
}

QtMessageHandler passedOnTo = nullptr;

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    held().append({type, QString::fromLatin1(context.category), text});
    if (type == QtFatalMsg)
        cannotOpen(whatFailed(endedInsidePlatform(text)));
}

} // namespace

DisplayCheck::DisplayCheck(const Asked& given)
{
    asked() = given;
    const QString noAnswer = QCoreApplication::applicationName() +
                             QStringLiteral(": cannot open a display: no answer from ") +
                             printable(awaited()) + u'\n';
    StallWatch::start(noAnswer.toLocal8Bit().toStdString());
    passedOnTo = qInstallMessageHandler(hold);
    platform::holdErrorOutput();
}

DisplayCheck::~DisplayCheck()
{
    StallWatch::sayFromNow("overlap: the display no longer answers; the program cannot go on\n");
    platform::releaseErrorOutput(true);
    qInstallMessageHandler(passedOnTo);
    for (const HeldMessage& message : std::as_const(held())) {
        const QByteArray category = message.category.toLatin1();
        const QMessageLogger logger(nullptr, 0, nullptr, category.constData());
        const QByteArray text = message.text.toUtf8();
        switch (message.type) {
        case QtDebugMsg:
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtWarningMsg:
            logger.warning("%s", text.constData());
            break;
        default:
            logger.critical("%s", text.constData());
            break;
        }
    }
    held().clear();
}

void DisplayCheck::requireScreen() const
{
    const QString platform = QGuiApplication::platformName();
    // A platform may finish opening in an event it posted (the VNC server takes its port);
    // one that could not take its port goes on with no way to be seen.
    QCoreApplication::sendPostedEvents();
    static const QRegularExpression noServer(
        QStringLiteral("QVncServer could not connect: \"?([^\"]*)\"?"));
    if (const QStringList why = captured(noServer); !why.isEmpty())
        cannotOpen(whatFailed(QStringLiteral("%1 (\"%2\")").arg(asAsked(platform), why.first())));
    if (platform == QLatin1String("vkkhrdisplay"))
        cannotOpen(whatFailed(asAsked(platform) + QStringLiteral(" (Vulkan surfaces alone)")));
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (std::none_of(screens.begin(), screens.end(),
                     [](const QScreen* screen) { return !screen->geometry().isEmpty(); }))
        cannotOpen(whatFailed(asAsked(platform) + QStringLiteral(" (no screen)")));
}
