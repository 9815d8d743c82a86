#pragma once

// Making the application without a display to open.

#include <QString>

// Where no platform can open a display, Qt ends the program with abort() while the
// application is being made. While a DisplayCheck lives, Qt's messages are held back; a fatal
// one becomes one line that names what was asked for and tried (a platform Qt does not have,
// with those it has), and exit code 1. Once it goes, what was held back is passed on to Qt's
// own handler.
class DisplayCheck {
public:
    // What the command line asked for: the values of -platform and -display, empty where
    // they were not given.
    struct Asked {
        QString platform;
        QString display;
    };

    explicit DisplayCheck(const Asked& asked);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;
};
