#pragma once

// The real program on a Wayland compositor, driven as a screen reader's user would: found on
// the accessibility bus by its process, its buttons pressed with their action "Press", its
// captions read there, its pixels seen in the compositor's screenshots.

#include "accessibilitybus.h"
#include "layoutgeometry.h"
#include "poll.h"
#include "realprogram.h"
#include "screenpicture.h"
#include "westonscreen.h"

#include <QProcessEnvironment>
#include <cstdint>
#include <optional>

class WaylandProgram : public RealProgram {
public:
    // Starts the program OVERLAP_EXECUTABLE names and waits until its window Form1 and the
    // window's buttons are on the accessibility bus.
    bool start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        if (!bus.connected() ||
            !launch(qEnvironmentVariable("OVERLAP_EXECUTABLE"), {}, environment))
            return false;
        const auto found = pollFor([this] { return running() ? form1() : std::nullopt; });
        if (!found)
            return false;
        window = *found;
        return pollFor([this] { return running() && button(Layout::Control::CreateButton); });
    }

    // Presses a button of Form1, or one of another window.
    bool press(Layout::Control control) const
    {
        const auto found = button(control);
        return found && press(*found);
    }
    bool press(const Accessible& button) const { return running() && bus.press(button); }

    std::optional<Accessible> button(Layout::Control control) const
    {
        return bus.find(window, Role::PushButton,
                        QString::fromUtf8(Layout::captionOf(control)).trimmed());
    }

    // Whether the area caption comes to show sum: screen readers read it with its title.
    bool showsArea(std::int64_t sum) const
    {
        const QString named = QString::fromUtf8(Layout::AreaTitle) + u' ' + QString::number(sum);
        return pollFor([&] { return running() && bus.find(window, Role::Label, named); }, 20000);
    }

    // The error box, once it shows: it is made at start and only hidden, so it is on the bus
    // all along, with a size only while it shows.
    std::optional<Accessible> errorBox() const
    {
        for (const Accessible& top : bus.children(application))
            if (bus.role(top) == Role::Alert && !bus.extents(top).isEmpty())
                return top;
        return std::nullopt;
    }

    // Waits until the drawing area shows expected anywhere on the screen, and keeps where it
    // is: where the compositor puts a window, the window itself cannot tell.
    bool findsDrawingArea(const QImage& expected, const QString& step)
    {
        std::optional<QPoint> found;
        pollFor([&] { return !running() || (found = findPicture(screen(), expected)); }, 20000);
        if (!found) {
            expected.save(step + QStringLiteral("-expected.png"));
            screen().save(step + QStringLiteral("-whole-screen.png"));
            return false;
        }
        clientOrigin = *found - toQRect(Layout::ImagePaint).topLeft();
        return true;
    }

    QImage grab(const QRect& place) const override
    {
        if (!clientOrigin)
            return {};
        return screen().copy(place.translated(*clientOrigin));
    }
    QImage screen() const override { return westonScreenshot(); }

    const AccessibilityBus& accessibility() const { return bus; }
    Accessible window; // Form1, once on the bus

private:
    std::optional<Accessible> form1()
    {
        const auto found = bus.applicationOf(process.processId());
        if (!found)
            return std::nullopt;
        application = *found;
        for (const Accessible& top : bus.children(application))
            if (bus.name(top) == u"Form1")
                return top;
        return std::nullopt;
    }

    AccessibilityBus bus;
    Accessible application;
    std::optional<QPoint> clientOrigin; // of Form1's client area on the screen, once found
};
