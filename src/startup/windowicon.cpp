// The icons at every size from the program's resources, set once the window shows.

#include "windowicon.h"

#include "mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

void giveIconOnceShown(TForm1& window)
{
    QObject::connect(&window, &TForm1::firstPictureShown, [] {
        QIcon icon;
        for (const QString& file : QDir(QStringLiteral(":/icons")).entryList())
            icon.addFile(QStringLiteral(":/icons/") + file);
        QApplication::setWindowIcon(icon);
    });
}
