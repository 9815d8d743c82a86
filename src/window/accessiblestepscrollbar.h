#pragma once

// The count scroll bar as assistive technology sees it.

#include <QAccessibleWidget>

class QScrollBar;

// What assistive technology sees of a StepScrollBar: a scroll bar with its value, like Qt's
// own, except that a value from outside the range goes to the nearest end. Qt's own takes
// the value as an int, so 2^31 wraps round to the bottom of the range.
class AccessibleStepScrollBar : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleStepScrollBar(QScrollBar* bar);

    // Makes Qt use this for every StepScrollBar.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    QScrollBar* bar() const;
};
