// The entry: the command line, the application's name, version and desktop identity, the
// settings that must precede the application (malloc's heaps, the scale), and the window.

#include "application.h"
#include "heaptuning.h"
#include "mainwindow.h"
#include "usermessage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <cstdio>
#include <optional>

namespace {

constexpr int UsageError = 2;

void print(std::FILE* stream, const QString& text)
{
    platform::tell(stream == stderr ? platform::Message::Error : platform::Message::Information,
                   QCoreApplication::applicationName().toUtf8().constData(),
                   text.toUtf8().constData());
}

// Qt's own options, which QApplication takes out of the arguments once it runs: those that
// name something take a value. Needed only where QApplication cannot run for want of a
// display, to tell them from mistakes.
constexpr const char* QtOptionsWithValue[] = {"platform",
                                              "platformpluginpath",
                                              "platformtheme",
                                              "plugin",
                                              "qwindowgeometry",
                                              "qwindowicon",
                                              "qwindowtitle",
                                              "session",
                                              "display",
                                              "geometry",
                                              "name",
                                              "title",
                                              "visual",
                                              "style",
                                              "stylesheet",
                                              "qmljsdebugger"};
constexpr const char* QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The program's own options, and, where asked for, Qt's (-platform, -style, -reverse, ...),
// hidden from the help: once QApplication runs it takes those out of the arguments itself.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};

    CommandLine()
    {
        parser.setApplicationDescription(
            QStringLiteral("Creates random rectangles and measures their pairwise overlaps.\n"
                           "Qt's standard options (-platform, -style, ...) are accepted too."));
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }

    void acceptQtOptions()
    {
        for (const char* name : QtOptionsWithValue) {
            QCommandLineOption option(QString::fromLatin1(name), QString(),
                                      QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char* name : QtFlags) {
            QCommandLineOption option(QString::fromLatin1(name));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }

    // The arguments parsed, or the refusal of what is neither an option nor expected.
    std::optional<int> refuseMistakes(const QStringList& arguments)
    {
        QString error;
        if (!parser.parse(arguments))
            error = parser.errorText();
        else if (!parser.positionalArguments().isEmpty())
            error = QStringLiteral("Unexpected argument: '%1'.")
                        .arg(parser.positionalArguments().constFirst());
        else
            return std::nullopt;
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + error +
                          QStringLiteral("\n\n") + parser.helpText());
        return UsageError;
    }
};

// --help and --version are answered before any window system is needed, so they work
// without a display. Where there is a display, mistakes are left to the second look, once
// QApplication has taken out its own options.
std::optional<int> answerWithoutWindow(int& argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    CommandLine commandLine;
    commandLine.acceptQtOptions(); // here they are still among the arguments
    commandLine.parser.parse(QCoreApplication::arguments());
    if (commandLine.parser.isSet(commandLine.help)) {
        print(stdout, commandLine.parser.helpText());
        return 0;
    }
    if (commandLine.parser.isSet(commandLine.version)) {
        print(stdout, QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
        return 0;
    }
    // With no display QApplication would end the program before it could refuse a mistake.
    const bool display = qEnvironmentVariableIsSet("DISPLAY") ||
                         qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                         qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    if (!display)
        return commandLine.refuseMistakes(QCoreApplication::arguments());
    return std::nullopt;
}

// Once QApplication has taken out Qt's options, anything left is a mistake.
std::optional<int> rejectLeftovers()
{
    return CommandLine().refuseMistakes(QCoreApplication::arguments());
}

} // namespace

int main(int argc, char* argv[])
{
    platform::tuneHeap(); // before anything allocates much
    // The name titles the error box and, on X11, is the window class the desktop entry names.
    QCoreApplication::setApplicationName(QStringLiteral("overlap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OVERLAP_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(OVERLAP_APP_ID));
    if (const auto answered = answerWithoutWindow(argc, argv))
        return *answered;

    // QPainter draws no finer than one device pixel per logical pixel, so below a factor of
    // 1 the window would shrink while its drawing would not, and most of it would be cut off.
    bool isNumber = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&isNumber);
    if (isNumber && scale > 0 && scale < 1)
        qputenv("QT_SCALE_FACTOR", "1");
    Application application(argc, argv);
    if (const auto rejected = rejectLeftovers())
        return *rejected;
    // Every control sits at a fixed position: -reverse must not mirror them.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    QIcon icon;
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList())
        icon.addFile(QStringLiteral(":/icons/") + file);
    QApplication::setWindowIcon(icon);

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
