// The count's scroll bar: its keys, its mouse buttons and its focus frame.

#include "stepscrollbar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace {

// The same event with the left button for whichever one is involved: on the track the
// middle button would jump to the pointer, and the right one would open a menu.
QMouseEvent asLeftButton(const QMouseEvent& event)
{
    return QMouseEvent(event.type(), event.position(), event.scenePosition(),
                       event.globalPosition(),
                       event.button() == Qt::NoButton ? Qt::NoButton : Qt::LeftButton,
                       event.buttons() == Qt::NoButton ? Qt::NoButton : Qt::LeftButton,
                       event.modifiers(), event.pointingDevice());
}

bool otherButtonsHeld(const QMouseEvent& event)
{
    return (event.buttons() & ~event.button()) != Qt::NoButton;
}

} // namespace

StepScrollBar::StepScrollBar(QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);              // a tab stop, unlike Qt's default
    setContextMenuPolicy(Qt::PreventContextMenu); // the right button steps too
}

bool StepScrollBar::hasArrows() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    for (const QStyle::SubControl arrow :
         {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine})
        if (style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, this).isEmpty())
            return false;
    return true;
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
        if (k.key == event->key()) {
            triggerAction(k.action);
            event->accept();
            return;
        }
    }
    QScrollBar::keyPressEvent(event);
}

void StepScrollBar::mousePressEvent(QMouseEvent* event)
{
    if (otherButtonsHeld(*event))
        return; // the press of the first button goes on
    QMouseEvent left = asLeftButton(*event);
    QScrollBar::mousePressEvent(&left);
    event->setAccepted(left.isAccepted());
}

void StepScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    QMouseEvent left = asLeftButton(*event);
    QScrollBar::mouseMoveEvent(&left);
    event->setAccepted(left.isAccepted());
}

void StepScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton)
        return; // the press ends with the last button
    QMouseEvent left = asLeftButton(*event);
    QScrollBar::mouseReleaseEvent(&left);
    event->setAccepted(left.isAccepted());
}

void StepScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    // Inside the bar's own edge, in the selection colour, which stands out both from
    // the black window around and from the light track within.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
