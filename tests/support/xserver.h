#pragma once

// A connection of the tests' own to the X server, to look at windows as a window manager
// does and to send what a window manager sends.

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

class XServer {
public:
    XServer()
        : connection(xcb_connect(nullptr, nullptr))
    {}
    ~XServer() { xcb_disconnect(connection); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool connected() const { return xcb_connection_has_error(connection) == 0; }

    xcb_window_t root() const
    {
        return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    }

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    // A property of the window as it is now, whatever its type; empty where it is missing.
    QByteArray property(xcb_window_t window, xcb_atom_t name) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 20),
            nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    // The window a property of type WINDOW names, or none where the window or the
    // property is missing.
    xcb_window_t windowNamedBy(xcb_window_t window, xcb_atom_t property) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        xcb_window_t named = XCB_WINDOW_NONE;
        if (reply && xcb_get_property_value_length(reply) == sizeof named)
            std::memcpy(&named, xcb_get_property_value(reply), sizeof named);
        std::free(reply);
        return named;
    }

    // The pictures of the window's icon that it gives the window manager (_NET_WM_ICON),
    // at each size it has: none where it has given no icon.
    std::vector<QImage> icons(xcb_window_t window) const
    {
        // Far more than a window gives, so that one request reads all.
        constexpr std::uint32_t mostWords = 1u << 20;
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, window, atom("_NET_WM_ICON"),
                                                    XCB_ATOM_CARDINAL, 0, mostWords),
                                   nullptr);
        std::vector<QImage> pictures;
        if (reply && reply->format == 32) {
            const auto* words = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            const std::size_t count = std::size_t(xcb_get_property_value_length(reply)) / 4;
            // Each picture: its width, its height, then its pixels as ARGB, row by row.
            for (std::size_t at = 0; at + 2 <= count;) {
                const std::size_t width = words[at], height = words[at + 1];
                at += 2;
                if (width == 0 || height == 0 || width * height > count - at)
                    break;
                QImage picture(int(width), int(height), QImage::Format_ARGB32);
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        picture.setPixel(x, y, words[at++]);
                pictures.push_back(picture);
            }
        }
        std::free(reply);
        return pictures;
    }

    // The window's area inside its frame, in root coordinates; empty where the window is
    // gone.
    QRect client(xcb_window_t window) const
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root(), 0, 0), nullptr);
        QRect result;
        if (geometry && origin)
            result = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        return result;
    }

    // The size on the screen of the window with everything a window manager put around it:
    // the window below the root that holds it, borders included.
    QSize outer(xcb_window_t window) const
    {
        for (;;) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            if (!tree)
                return {};
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root())
                break;
            window = parent;
        }
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        if (!geometry)
            return {};
        const QSize result(geometry->width + 2 * geometry->border_width,
                           geometry->height + 2 * geometry->border_width);
        std::free(geometry);
        return result;
    }

    // What the screen shows of a part of the window's client area. Where the window is, is
    // asked each time: a window manager may still move it after it first shows, and frames it,
    // whose corner xdotool would give instead.
    QImage grab(xcb_window_t window, const QRect& part) const
    {
        const QPoint origin = client(window).topLeft();
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, origin.x() + part.x(), origin.y() + part.y(), part.width(),
                         part.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // What a window manager sends when the user closes a window; checked, so that the server
    // has taken it when this returns.
    void sendCloseRequest(xcb_window_t window) const
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        std::free(xcb_request_check(
            connection, xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                               reinterpret_cast<const char*>(&event))));
    }

protected:
    xcb_connection_t* connection;
};
