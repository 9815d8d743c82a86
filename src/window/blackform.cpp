// The window's client area, painted black.

#include "blackform.h"

#include <QPaintEvent>
#include <QPainter>

BlackForm::BlackForm(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // nothing of the style's background is wanted
}

void BlackForm::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), Qt::black);
}
