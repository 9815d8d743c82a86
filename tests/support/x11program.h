#pragma once

// The real program on an X server: its windows found, keys given to Form1, the screen looked
// at, the window closed as its close button does. The end-to-end tests under X11 and under
// Wine start it each their own way.

#include "layout.h"
#include "realprogram.h"
#include "xdotool.h"
#include "xserver.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <optional>

// The Tab keys that move the focus from one control to another (Layout::TabOrder).
inline QStringList tabsFrom(Layout::Control from, Layout::Control to)
{
    return QStringList(Layout::tabsBetween(from, to), QStringLiteral("Tab"));
}

class X11Program : public RealProgram {
public:
    // Waits, while the program runs, until its window Form1 shows.
    bool showsForm1(int milliseconds = 60000)
    {
        const auto found = windowTitled(QStringLiteral("Form1"), milliseconds);
        if (!found)
            return false;
        window = *found;
        return !server.client(window.toUInt()).isEmpty();
    }

    // A window of the program titled exactly so, looked for while it runs; shown ones only
    // unless told. With no time given, one look.
    std::optional<QString> windowTitled(const QString& title, int milliseconds = 0,
                                        bool shownOnly = true) const
    {
        const qint64 pid = windowsCarryItsId ? process.processId() : 0;
        return findWindow({title, pid, shownOnly}, milliseconds, [this] { return running(); });
    }

    bool keys(const QStringList& names)
    {
        return xdotool(QStringList{"windowfocus", "--sync", window, "key", "--delay",
                                   QString::number(keyDelay)} +
                       names)
            .has_value();
    }

    QImage grab(const QRect& place) const override { return server.grab(window.toUInt(), place); }
    QImage screen() const override
    {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }

    // What the window manager sends when the window's close button is clicked.
    bool closeAndExitsWithZero()
    {
        server.sendCloseRequest(window.toUInt());
        return endsWith(0);
    }

    QString window; // Form1's, once shown

protected:
    XServer server;
    // Whether the program's windows carry the id of the process started here; one started
    // through another that waits for it is found by title alone.
    bool windowsCarryItsId = true;
    int keyDelay = 12; // milliseconds between keys, xdotool's own
};
