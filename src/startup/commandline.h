#pragma once

// The command line, answered before any window system is needed.

#include "displaycheck.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

// The program's own options, and Qt's (-platform, -style, -reverse, ...), hidden from the
// help.
class CommandLine {
public:
    // --help, --version and mistakes are answered before any window system is needed, so that
    // they work whether a display is there, unreachable or missing: the exit status once
    // answered. Otherwise the platform and display asked for are noted in asked.
    static std::optional<int> answerWithoutWindow(int& argc, char* argv[],
                                                  DisplayCheck::Asked& asked);
    // What the program cannot start with (an unusable scale factor): one line on standard
    // error, and the exit status of a usage error.
    static int refuse(const QString& refusal);

private:
    CommandLine();

    // The refusal of what is neither an option nor expected, if there is any.
    std::optional<QString> mistake(QStringList arguments);
    // The usage names the program's file, not the folder it was started from.
    QString helpText() const;

    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help and exit.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Show the version and exit.")};
};
