#pragma once

// A window manager for the tests that run the program under one: started, and asked after
// on the X server itself.

#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

// Whether a window manager looks after the screen: the window it names on the root as its
// own exists and names itself. The root keeps that name after the manager has ended; the
// window goes with the manager.
inline bool hasWindowManager()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    constexpr char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    auto checkWindowOf = [&](xcb_window_t window) -> xcb_window_t {
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        xcb_window_t named = XCB_WINDOW_NONE;
        if (property && xcb_get_property_value_length(property) == sizeof(xcb_window_t))
            std::memcpy(&named, xcb_get_property_value(property), sizeof named);
        std::free(property);
        return named;
    };
    bool managed = false;
    if (atom) {
        const xcb_window_t check = checkWindowOf(root);
        managed = check != XCB_WINDOW_NONE && checkWindowOf(check) == check;
    }
    std::free(atom);
    xcb_disconnect(connection);
    return managed;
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
