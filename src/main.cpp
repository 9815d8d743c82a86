// The entry: the mark that the program runs, the command line, the application's name, version
// and desktop identity, the settings that must precede the application (malloc's heaps, the
// scale), and the window.

#include "application.h"
#include "displaycheck.h"
#include "heaptuning.h"
#include "mainwindow.h"
#include "runningmark.h"
#include "scalefactors.h"
#include "terminaltext.h"
#include "usermessage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>

namespace {

constexpr int UsageError = 2;
constexpr int WriteError = 1;

// Whether all of text reached the stream: a full disk or a closed pipe is a failure to report.
bool print(std::FILE* stream, const QString& text)
{
    return platform::tell(
        stream == stderr ? platform::Message::Error : platform::Message::Information,
        QCoreApplication::applicationName().toUtf8().constData(), text.toUtf8().constData());
}

// Qt's own options, which QApplication takes out of the arguments once it runs: those that
// name something take a value.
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

// The program's own options, and Qt's (-platform, -style, -reverse, ...), hidden from the
// help.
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

    // The refusal of what is neither an option nor expected, if there is any.
    std::optional<QString> mistake(QStringList arguments)
    {
        const char* word = platform::helpWord();
        if (word && !arguments.isEmpty()) // the first is the program
            std::replace(arguments.begin() + 1, arguments.end(), QString::fromLatin1(word),
                         QStringLiteral("--help"));
        if (!parser.parse(arguments))
            return parser.errorText();
        if (!parser.positionalArguments().isEmpty())
            return QStringLiteral("Unexpected argument: '%1'.")
                .arg(parser.positionalArguments().constFirst());
        return std::nullopt;
    }

    // The usage names the program's file, not the folder it was started from.
    QString helpText() const
    {
        QString text = parser.helpText();
        const QString started =
            QStringLiteral("Usage: ") + QCoreApplication::arguments().constFirst();
        if (text.startsWith(started))
            text.replace(0, started.size(),
                         QStringLiteral("Usage: ") +
                             QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        return text;
    }
};

// Writes an answer to standard output; one that cannot be written is a failure.
int answer(const QString& text)
{
    if (print(stdout, text))
        return 0;
    print(stderr, QCoreApplication::applicationName() +
                      QStringLiteral(": cannot write to standard output\n"));
    return WriteError;
}

// --help, --version and mistakes are answered before any window system is needed, so that
// they work whether a display is there, unreachable or missing. Otherwise the platform and
// display asked for are noted in asked.
std::optional<int> answerWithoutWindow(int& argc, char* argv[], DisplayCheck::Asked& asked)
{
    const QCoreApplication application(argc, argv);
    CommandLine commandLine;
    if (const auto refused = commandLine.mistake(givenArguments(argc, argv))) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") +
                          printable(*refused) + QStringLiteral("\n\n") + commandLine.helpText());
        return UsageError;
    }
    asked = {commandLine.parser.value(QStringLiteral("platform")),
             commandLine.parser.value(QStringLiteral("display"))};
    if (commandLine.parser.isSet(commandLine.help))
        return answer(commandLine.helpText());
    if (commandLine.parser.isSet(commandLine.version))
        return answer(QCoreApplication::applicationName() + u' ' +
                      QCoreApplication::applicationVersion() + u'\n');
    return std::nullopt;
}

// The event loop's status, once it has returned.
int leavingWith = 0;

// Where running out of memory escapes every handler, as it can while the application and the
// window are made: no catch, so that nothing is taken apart on the way.
[[noreturn]] void endForWantOfMemory() noexcept
{
    if (const std::exception_ptr failure = std::current_exception()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            Application::cannotGoOn();
        } catch (...) {
        }
    }
    std::abort();
}

// Everything but the heap's tuning and the last word on a failure, which come first.
int run(int argc, char* argv[])
{
    // The name titles the error box and, on X11, is the window class the desktop entry names.
    QCoreApplication::setApplicationName(QStringLiteral("overlap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OVERLAP_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(OVERLAP_APP_ID));
    DisplayCheck::Asked asked;
    if (const auto answered = answerWithoutWindow(argc, argv, asked))
        return *answered;

    if (const auto refused = ScaleFactors::settle()) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") +
                          printable(*refused) + u'\n');
        return UsageError;
    }
    std::optional<Application> application;
    {
        const DisplayCheck check(asked); // without a display: one line and exit code 1
        application.emplace(argc, argv);
        check.requireScreen();
    }
    Application::sayConnectionLossOnce();
    // Every control sits at a fixed position: -reverse must not mirror them.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    TForm1 Form1;
    // Decoded and converted for the window at every size, the icon costs a noticeable part of
    // the start; the window takes it a moment after it shows.
    QObject::connect(&Form1, &TForm1::firstPictureShown, [] {
        QIcon icon;
        for (const QString& file : QDir(QStringLiteral(":/icons")).entryList())
            icon.addFile(QStringLiteral(":/icons/") + file);
        QApplication::setWindowIcon(icon);
    });
    Form1.show();
    leavingWith = QApplication::exec();
    // Taking the window and the application apart may find no memory either, with the
    // reserve gone with the window: the program still ends as it was asked to.
    std::set_terminate([] { std::_Exit(leavingWith); });
    return leavingWith;
}

} // namespace

int main(int argc, char* argv[])
{
    platform::markRunning(); // the installer leaves the program's files alone meanwhile
    platform::tuneHeap();    // before anything allocates much
    std::set_terminate(endForWantOfMemory);
    std::set_new_handler(Application::cannotGoOn); // until the window can report failures
    return run(argc, argv);
}
