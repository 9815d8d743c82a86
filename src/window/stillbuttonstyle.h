#pragma once

// The application's style for the buttons, less the one animation it never ends: the pulse
// of the focused button under Windows' own style, which repaints it many times a second
// while nothing happens. At rest every button looks as the style draws it.

#include <QProxyStyle>

class StillButtonStyle : public QProxyStyle {
public:
    // Whether the application's style is one that pulses; the others need no help.
    static bool needed();

    StillButtonStyle(); // the application's style, made anew for the buttons

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
