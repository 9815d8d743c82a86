// The least Qt window, which the start-up benchmark holds Overlap against: a window Form1 of
// Overlap's size with a label, a button and a scroll bar at Overlap's places, and nothing
// else. Not part of the product.

#include "layoutgeometry.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(toQSize(Layout::Window));
    auto* label = new QLabel(QStringLiteral("generate per Click: "), &window);
    label->setGeometry(toQRect(Layout::Label1));
    auto* button = new QPushButton(QStringLiteral("Rechtecke erstellen"), &window);
    button->setGeometry(toQRect(Layout::Button_createRecht));
    auto* scrollBar = new QScrollBar(Qt::Horizontal, &window);
    scrollBar->setGeometry(toQRect(Layout::ScrollBar_Numbers));
    window.show();
    return QApplication::exec();
}
