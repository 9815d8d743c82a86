#pragma once

// Text that a style sheet's colours would leave unreadable.

class QWidget;

// Under an application style sheet, a widget whose text colour stands less than 4.5 : 1 (the
// least that WCAG asks of text) from its background, as the sheet sets them
// (`QWidget { color: #f8f8f8; background: #fff }`), keeps the colours it has without the sheet.
void keepReadable(QWidget* widget);
