#pragma once

// The scroll bar that sets the count per click.

#include <QScrollBar>

// The horizontal scroll bar for the count per click. Left, Up and Page Up step down,
// Right, Down and Page Down step up, Home and End go to the limits; Qt's own horizontal
// bar inverts some of these. Every mouse button acts as the left one, so a press on the
// track steps by one towards the pointer and never jumps to it, and any button drags the
// thumb. A frame shows the keyboard focus.
class StepScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit StepScrollBar(QWidget* parent = nullptr);

    // Whether its style draws the arrows at its ends, at its present size.
    bool hasArrows() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
