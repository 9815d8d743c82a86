#include "windowsystem.h"

#include <QDialog>

void paintAhead(QWidget&)
{
    // Qt draws every window it has shown into the canvas, one shown off the screen included,
    // where it would then stand over the main window; it is made when it first shows.
}

void keepPaintThreads()
{
    // The page runs on one thread: Qt paints everything on it.
}

void showUntilAnswered(QDialog& box)
{
    box.open();
}
