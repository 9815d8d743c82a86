#pragma once

// The application object.

#include <QApplication>
#include <QTimer>

// Qt's application with one place where running out of memory inside any event handler,
// Qt's own included, is caught: the event is dropped, a line goes to standard error and
// the program goes on. The window's commands catch and report their own failures first.
// A dropped paint is made good: the windows are repainted a moment later.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void repaintWindows();

    QTimer repaintLater;
};
