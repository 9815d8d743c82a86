// Making the application without a display to open: one line and exit code 1 instead of
// abort().

#include "displaycheck.h"

#include "terminaltext.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>
#include <QString>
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

// "xcb (-display ':5')", "xcb (DISPLAY ':5')", "wayland (WAYLAND_DISPLAY not set)": a
// platform with the setting it reads its display from.
QString platformWithDisplay(const QString& platform)
{
    if (platform == QLatin1String("xcb") && !asked().display.isEmpty())
        return QStringLiteral("%1 (-display '%2')").arg(platform, asked().display);
    const char* variable = platform == QLatin1String("xcb")       ? "DISPLAY"
                           : platform == QLatin1String("wayland") ? "WAYLAND_DISPLAY"
                                                                  : nullptr;
    if (!variable)
        return platform;
    const QString name = QString::fromLatin1(variable);
    if (!qEnvironmentVariableIsSet(variable))
        return QStringLiteral("%1 (%2 not set)").arg(platform, name);
    return QStringLiteral("%1 (%2 '%3')").arg(platform, name, qEnvironmentVariable(variable));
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

// What was asked for and tried, as Qt's messages name it.
QString whatFailed()
{
    static const QRegularExpression unknown(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]+)\""));
    static const QRegularExpression tried(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]+)\""));
    static const QRegularExpression available(
        QStringLiteral("Available platform plugins are: ([^\n]*)\\."));
    QStringList parts;
    const QStringList unknownPlatforms = captured(unknown);
    if (!unknownPlatforms.isEmpty()) {
        const QStringList known = captured(available);
        parts.append(QStringLiteral("%1 '%2' is not among Qt's platforms (%3)")
                         .arg(whereAsked(), unknownPlatforms.join(QStringLiteral("', '")),
                              known.isEmpty() ? QStringLiteral("there are none") : known.first()));
    }
    QStringList platforms = captured(tried);
    for (QString& platform : platforms)
        platform = platformWithDisplay(platform);
    if (!platforms.isEmpty())
        parts.append(QStringLiteral("tried ") + platforms.join(QStringLiteral(", ")));
    if (parts.isEmpty())
        return QStringLiteral("Qt's platforms found none");
    return parts.join(QStringLiteral("; "));
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    held().append({type, QString::fromLatin1(context.category), text});
    if (type != QtFatalMsg)
        return;
    const QString line = QCoreApplication::applicationName() +
                         QStringLiteral(": cannot open a display: ") + printable(whatFailed()) +
                         u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt is half made: its destructors must not run.
    std::_Exit(1);
}

} // namespace

DisplayCheck::DisplayCheck(const Asked& given)
{
    asked() = given;
    qInstallMessageHandler(hold);
}

DisplayCheck::~DisplayCheck()
{
    qInstallMessageHandler(nullptr);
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
