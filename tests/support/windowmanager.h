#pragma once

// A window manager for the tests that run the program under one: started, and asked after
// on the X server itself.

#include "xserver.h"

#include <QProcess>
#include <QThread>

// Whether a window manager looks after the screen: the window it names on the root as its
// own exists and names itself. The root keeps that name after the manager has ended; the
// window goes with the manager.
inline bool hasWindowManager()
{
    const XServer server;
    if (!server.connected())
        return false;
    const xcb_atom_t check = server.atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t named = server.windowNamedBy(server.root(), check);
    return named != XCB_WINDOW_NONE && server.windowNamedBy(named, check) == named;
}

// Starts openbox and waits until it looks after the screen.
inline bool startWindowManager(QProcess& windowManager)
{
    windowManager.start(QStringLiteral("openbox"), {});
    if (!windowManager.waitForStarted())
        return false;
    for (int tries = 0; tries < 400; ++tries) {
        if (hasWindowManager())
            return true;
        QThread::msleep(50);
    }
    return false;
}
