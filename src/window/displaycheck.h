#pragma once

// Making the application without a display to open.

// Where no platform can open a display, Qt ends the program with abort() while the
// application is being made. While a DisplayCheck lives, Qt's messages are held back; a fatal
// one becomes one line that names what was tried, and exit code 1. Once it goes, what was held
// back is passed on to Qt's own handler.
class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;
};
