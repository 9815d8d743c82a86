// The count scroll bar for assistive technology: its role, name and a value clamped to its
// range.

#include "accessiblestepscrollbar.h"

#include "stepscrollbar.h"

#include <algorithm>
#include <cmath>

namespace {

QAccessibleInterface* makeAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("StepScrollBar"))
        return new AccessibleStepScrollBar(static_cast<StepScrollBar*>(object));
    return nullptr;
}

} // namespace

AccessibleStepScrollBar::AccessibleStepScrollBar(QScrollBar* bar)
    : QAccessibleWidget(bar, QAccessible::ScrollBar)
{
    addControllingSignal(QStringLiteral("valueChanged(int)"));
}

void AccessibleStepScrollBar::install()
{
    QAccessible::installFactory(makeAccessible); // Qt keeps each factory once
}

QScrollBar* AccessibleStepScrollBar::bar() const
{
    return static_cast<QScrollBar*>(widget());
}

void* AccessibleStepScrollBar::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleStepScrollBar::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value)
        return QString::number(bar()->value());
    return QAccessibleWidget::text(type);
}

QVariant AccessibleStepScrollBar::currentValue() const
{
    return bar()->value();
}

void AccessibleStepScrollBar::setCurrentValue(const QVariant& value)
{
    bool number = false;
    const double wanted = value.toDouble(&number);
    if (!number || std::isnan(wanted))
        return;
    // Clamped while still a double, so that no value is out of range for the conversion.
    const double nearest = std::clamp(wanted, double(bar()->minimum()), double(bar()->maximum()));
    bar()->setValue(static_cast<int>(std::lround(nearest)));
}

QVariant AccessibleStepScrollBar::maximumValue() const
{
    return bar()->maximum();
}

QVariant AccessibleStepScrollBar::minimumValue() const
{
    return bar()->minimum();
}

QVariant AccessibleStepScrollBar::minimumStepSize() const
{
    return bar()->singleStep();
}
