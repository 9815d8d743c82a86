/*
 * Sets the application-wide icon, then shows the form and returns the event loop's exit code.
 */
#include "main.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    // Constructed first, since icons and widgets need it.
    QApplication application(argc, argv);
    QIcon icon;
    for (int size : {32, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/overlap-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
