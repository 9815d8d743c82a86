#pragma once

// Making the application without a display to open.

#include <QString>

// Where no platform can open a display, Qt ends the program with abort() while the
// application is being made; a platform may also open without a screen to show a window on.
// While a DisplayCheck lives, Qt's messages and standard error are held back; a fatal message,
// or a platform that shows no screen, becomes one line that names what was asked for and
// tried (a platform Qt does not have, with those it has), and exit code 1; so does a display
// that never answers (StallWatch). Once it goes, what was held back is passed on, and a
// display that stops answering ends the program with a line of its own.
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

    // Once the application is made: ends the program as above where its platform shows no
    // screen with room for a window (linuxfb without a framebuffer), or none that a window of
    // widgets reaches (vkkhrdisplay, which shows Vulkan surfaces alone).
    void requireScreen() const;
};
