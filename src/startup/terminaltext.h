#pragma once

// What the user typed, echoed safely on a terminal.

#include <QString>
#include <QStringList>

// The program's arguments as given. On Windows they are Qt's, read as UTF-16 from the system;
// elsewhere they are argv's bytes read as UTF-8, where a byte that is not valid UTF-8 is kept
// as U+DC80 + byte instead of being lost as U+FFFD, so that it can still be shown.
QStringList givenArguments(int argc, char* argv[]);

// text with each control character (which could steer the terminal) and each byte that was
// not valid UTF-8 written as an escape: \x1b for ESC, \xe9 for a Latin-1 é, \u009b for a C1
// control.
QString printable(const QString& text);
