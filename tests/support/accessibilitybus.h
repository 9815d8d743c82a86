#pragma once

// What a screen reader sees of the programs on the session's accessibility bus (AT-SPI),
// asked over D-Bus as a screen reader asks: objects by name and role, their actions, where
// they are in their window.

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// An object on the bus: the connection that serves it, and its path there.
struct Accessible {
    QString service;
    QString path;
};

// The roles the tests look for (AT-SPI's AtspiRole).
enum class Role : quint32 { Alert = 2, Label = 29, PushButton = 43 };

class AccessibilityBus {
public:
    // On the accessibility bus of the session that DBUS_SESSION_BUS_ADDRESS names, which
    // the session starts when asked for its address.
    AccessibilityBus()
        : connectionName(QStringLiteral("overlap-accessibility-%1").arg(++connections()))
        , bus(QDBusConnection::connectToBus(address(), connectionName))
    {}
    ~AccessibilityBus() { QDBusConnection::disconnectFromBus(connectionName); }
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    bool connected() const { return bus.isConnected(); }

    // The application that the process pid put on the bus, once it has.
    std::optional<Accessible> applicationOf(qint64 pid) const
    {
        const Accessible desktop{QStringLiteral("org.a11y.atspi.Registry"), RootPath};
        for (const Accessible& application : children(desktop)) {
            const QDBusReply<uint> owner = bus.interface()->servicePid(application.service);
            if (owner.isValid() && owner.value() == pid)
                return application;
        }
        return std::nullopt;
    }

    QList<Accessible> children(const Accessible& object) const
    {
        QList<Accessible> found;
        const QDBusMessage reply = call(object, Interface, QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return found;
        const auto list = reply.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            found.append({service, path.path()});
        }
        list.endArray();
        return found;
    }

    QString name(const Accessible& object) const
    {
        const QDBusMessage reply = call(object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {Interface, QStringLiteral("Name")});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first().value<QDBusVariant>().variant().toString();
    }

    std::optional<Role> role(const Accessible& object) const
    {
        const QDBusMessage reply = call(object, Interface, QStringLiteral("GetRole"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return std::nullopt;
        return Role{reply.arguments().first().toUInt()};
    }

    // The first object below root, depth first, of that role and named so.
    std::optional<Accessible> find(const Accessible& root, Role wanted, const QString& named) const
    {
        for (const Accessible& child : children(root)) {
            if (role(child) == wanted && name(child) == named)
                return child;
            if (const auto below = find(child, wanted, named))
                return below;
        }
        return std::nullopt;
    }

    // Does the object's action "Press", as a screen reader's user would; false where it has
    // none or refuses.
    bool press(const Accessible& object) const
    {
        const QStringList names = actions(object);
        const auto index = names.indexOf(QStringLiteral("Press"));
        if (index < 0)
            return false;
        const QDBusMessage reply = call(object, QStringLiteral("org.a11y.atspi.Action"),
                                        QStringLiteral("DoAction"), {int(index)});
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               reply.arguments().first().toBool();
    }

    QStringList actions(const Accessible& object) const
    {
        QStringList names;
        const QDBusMessage reply =
            call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return names;
        const auto list = reply.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString name, description, keys;
            list.beginStructure();
            list >> name >> description >> keys;
            list.endStructure();
            names << name;
        }
        list.endArray();
        return names;
    }

    // Where the object is in its window's coordinates; empty where it is not shown.
    QRect extents(const Accessible& object) const
    {
        constexpr uint WindowCoordinates = 1; // AT-SPI's ATSPI_COORD_TYPE_WINDOW
        const QDBusMessage reply = call(object, QStringLiteral("org.a11y.atspi.Component"),
                                        QStringLiteral("GetExtents"), {WindowCoordinates});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        int x = 0, y = 0, width = 0, height = 0;
        const auto box = reply.arguments().first().value<QDBusArgument>();
        box.beginStructure();
        box >> x >> y >> width >> height;
        box.endStructure();
        return {x, y, width, height};
    }

private:
    static inline const QString Interface = QStringLiteral("org.a11y.atspi.Accessible");
    static inline const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

    static int& connections()
    {
        static int made = 0;
        return made;
    }

    // The accessibility bus's address, which the session bus gives.
    static QString address()
    {
        const QDBusReply<QString> reply =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        return reply.isValid() ? reply.value() : QString();
    }

    QDBusMessage call(const Accessible& object, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(object.service, object.path, interface, method);
        message.setArguments(arguments);
        return bus.call(message);
    }

    QString connectionName;
    QDBusConnection bus;
};
