#include "stillbuttonstyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionButton>

bool StillButtonStyle::needed()
{
    return QApplication::style()->name() == QLatin1String("windowsvista");
}

StillButtonStyle::StillButtonStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{}

void StillButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    const State changing = State_Sunken | State_On | State_MouseOver;
    const bool resting = button && (button->features & QStyleOptionButton::DefaultButton) &&
                         (option->state & State_Enabled) && (option->state & State_Active) &&
                         !(option->state & changing);
    if (element != CE_PushButtonBevel || !resting) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The style keeps an animation for each object it draws for. Drawn for an object that
    // goes at once, with the animation it was given, the button shows the first picture of
    // its pulse, the resting one, and no animation is left to repaint it.
    QObject passing;
    QStyleOptionButton still(*button);
    still.styleObject = &passing;
    QProxyStyle::drawControl(element, &still, painter, widget);
}
