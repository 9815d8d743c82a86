// Making the application without a display to open: one line and exit code 1 instead of
// abort().

#include "displaycheck.h"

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

// "xcb (DISPLAY ':5')", "wayland (WAYLAND_DISPLAY not set)": a platform with the setting it
// reads its display from.
QString platformWithDisplay(const QString& platform)
{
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

// The platforms Qt tried, as its messages name them.
QString platformsTried()
{
    static const QRegularExpression tried(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]+)\""));
    QStringList platforms;
    for (const HeldMessage& message : held()) {
        const QRegularExpressionMatch match = tried.match(message.text);
        if (match.hasMatch() && !platforms.contains(match.captured(1)))
            platforms.append(match.captured(1));
    }
    if (platforms.isEmpty())
        return QStringLiteral("Qt's platforms found none");
    for (QString& platform : platforms)
        platform = platformWithDisplay(platform);
    return QStringLiteral("tried ") + platforms.join(QStringLiteral(", "));
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        held().append({type, QString::fromLatin1(context.category), text});
        return;
    }
    const QString line = QCoreApplication::applicationName() +
                         QStringLiteral(": cannot open a display: ") + platformsTried() + u'\n';
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // Qt is half made: its destructors must not run.
    std::_Exit(1);
}

} // namespace

DisplayCheck::DisplayCheck()
{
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
