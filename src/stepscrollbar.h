#pragma once

#include <QScrollBar>

// A horizontal scroll bar whose keys step the count: Left, Up and Page Up
// step down, Right, Down and Page Down step up, Home and End go to the limits. Qt's own
// horizontal bar inverts some of these.
class StepScrollBar : public QScrollBar {
public:
    explicit StepScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
