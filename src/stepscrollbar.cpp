/*
 * Looks each pressed key up in a fixed table and triggers its slider action directly, leaving
 * other keys to QScrollBar.
 */
#include "stepscrollbar.h"

#include <QKeyEvent>

StepScrollBar::StepScrollBar(QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus); // a tab stop, unlike Qt's default
}

void StepScrollBar::keyPressEvent(QKeyEvent* event)
{
    static constexpr struct {
        int key;
        SliderAction action;
    } keys[] = {
        {Qt::Key_Left, SliderSingleStepSub},  {Qt::Key_Up, SliderSingleStepSub},
        {Qt::Key_Right, SliderSingleStepAdd}, {Qt::Key_Down, SliderSingleStepAdd},
        {Qt::Key_PageUp, SliderPageStepSub},  {Qt::Key_PageDown, SliderPageStepAdd},
        {Qt::Key_Home, SliderToMinimum},      {Qt::Key_End, SliderToMaximum},
    };
    for (const auto& k : keys) {
        // Modifiers are not compared, so Ctrl+Left steps like Left.
        if (k.key == event->key()) {
            // The range bounds the result: with minimum 0, a page step of 10 down from 3 gives 0.
            triggerAction(k.action);
            event->accept();
            return;
        }
    }
    QScrollBar::keyPressEvent(event);
}
