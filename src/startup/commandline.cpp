// The command line: the options, the help, the version and the refusal of mistakes, each
// written where the platform answers a command line.

#include "commandline.h"

#include "terminaltext.h"
#include "usermessage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// The exit statuses a command line can end with: answerWithoutWindow returns UsageError for a
// mistake in the arguments, WriteError when the help or version could not be written, 0 when it
// was, and no value when there was nothing to answer.
constexpr int UsageError = 2;
constexpr int WriteError = 1;

// Whether all of text reached the stream: a full disk or a closed pipe is a failure to report.
bool print(std::FILE* stream, const QString& text)
{
    // The stream is only compared here, to choose the kind of message. The UTF-8 temporaries live
    // until the full expression ends, so both pointers stay valid throughout the call.
    return platform::tell(
        stream == stderr ? platform::Message::Error : platform::Message::Information,
        QCoreApplication::applicationName().toUtf8().constData(), text.toUtf8().constData());
}

// Writes an answer to standard output; one that cannot be written is a failure.
int answer(const QString& text)
{
    if (print(stdout, text))
        return 0;
    // The result of this second print is ignored: WriteError already reports the failure.
    print(stderr, QCoreApplication::applicationName() +
                      QStringLiteral(": cannot write to standard output\n"));
    return WriteError;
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
// These take no value, so in "-reverse foo" the foo stays a positional argument and mistake
// refuses it, while in "-style foo" it is consumed as the style's value.
constexpr const char* QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

CommandLine::CommandLine()
{
    parser.setApplicationDescription(
        QStringLiteral("Creates random rectangles and measures their pairwise overlaps.\n"
                       "Qt's standard options (-platform, -style, ...) are accepted too."));
    // Qt's options are words after a single dash; without this mode "-platform" would be read as a
    // run of one-letter options starting with p.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : QtOptionsWithValue) {
        // The non-empty value name is what makes the parser expect a value after the option.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

std::optional<int> CommandLine::answerWithoutWindow(int& argc, char* argv[],
                                                    DisplayCheck::Asked& asked)
{
    // Lives only for this call, since a process may hold just one application object at a time;
    // helpText needs it for the arguments and the program's path.
    const QCoreApplication application(argc, argv);
    CommandLine commandLine;
    // mistake also does the parsing, so the value and isSet calls below depend on it having run
    // first.
    if (const auto refused = commandLine.mistake(givenArguments(argc, argv))) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") +
                          printable(*refused) + QStringLiteral("\n\n") + commandLine.helpText());
        return UsageError;
    }
    // Filled in before help and version are looked at, but left as it was when the arguments are
    // refused. An option not given yields an empty string.
    asked = {commandLine.parser.value(QStringLiteral("platform")),
             commandLine.parser.value(QStringLiteral("display"))};
    // Help is tested first, so it wins when both options are given.
    if (commandLine.parser.isSet(commandLine.help))
        return answer(commandLine.helpText());
    if (commandLine.parser.isSet(commandLine.version))
        return answer(QCoreApplication::applicationName() + u' ' +
                      QCoreApplication::applicationVersion() + u'\n');
    return std::nullopt;
}

// Prints the refusal alone, without the help text that follows a mistake in the arguments, but
// returns the same status.
int CommandLine::refuse(const QString& refusal)
{
    print(stderr,
          QCoreApplication::applicationName() + QStringLiteral(": ") + printable(refusal) + u'\n');
    return UsageError;
}

// Takes the list by value, so replacing the help word leaves the caller's arguments unchanged.
std::optional<QString> CommandLine::mistake(QStringList arguments)
{
    const char* word = platform::helpWord();
    if (word && !arguments.isEmpty()) // the first is the program
        std::replace(arguments.begin() + 1, arguments.end(), QString::fromLatin1(word),
                     QStringLiteral("--help"));
    // parse returns false on an error where process would end the program itself, so the caller
    // can print the text and choose the status.
    if (!parser.parse(arguments))
        return parser.errorText();
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("Unexpected argument: '%1'.")
            .arg(parser.positionalArguments().constFirst());
    return std::nullopt;
}

QString CommandLine::helpText() const
{
    QString text = parser.helpText();
    // The parser's usage line begins with the program as it was typed; "Usage: ./build/overlap"
    // becomes "Usage: overlap". If the text starts otherwise, it is returned unchanged.
    const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().constFirst();
    if (text.startsWith(started))
        text.replace(0, started.size(),
                     QStringLiteral("Usage: ") +
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    return text;
}
