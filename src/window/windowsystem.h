#pragma once

// What differs between the window systems the program shows on: the desktop's and the
// browser's, where windows are drawn by Qt into the page's canvas and there is no nested
// event loop.

class QDialog;
class QWidget;

// Makes window's native window and its picture without showing it, while memory is
// plentiful, so that its first showing needs none of that.
void paintAhead(QWidget& window);

// Starts, while memory is plentiful, the threads Qt paints large areas on, and keeps them:
// one started under a memory limit may find no room, and the paint then waits forever for
// the part it handed that thread.
void keepPaintThreads();

// Shows box, modal. On the desktop it returns once the box is answered; in the browser,
// which has no nested event loop to wait in, at once, with the box still showing.
void showUntilAnswered(QDialog& box);
