// The entry: what happens at start, in order.

#include "application.h"
#include "commandline.h"
#include "displaycheck.h"
#include "heaptuning.h"
#include "mainwindow.h"
#include "runningmark.h"
#include "scalefactors.h"
#include "windowicon.h"

#include <optional>

int main(int argc, char* argv[])
{
    platform::markRunning();         // the installer leaves the program's files alone meanwhile
    platform::tuneHeap();            // before anything allocates much
    Application::endAtAnyShortage(); // until the window can report failures
    // The name titles the error box and, on X11, is the window class the desktop entry names.
    QCoreApplication::setApplicationName(QStringLiteral("overlap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OVERLAP_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(OVERLAP_APP_ID));

    DisplayCheck::Asked asked;
    if (const auto answered = CommandLine::answerWithoutWindow(argc, argv, asked))
        return *answered;
    if (const auto refused = ScaleFactors::settle())
        return CommandLine::refuse(*refused);

    std::optional<Application> application;
    {
        const DisplayCheck check(asked); // without a display: one line and exit code 1
        application.emplace(argc, argv);
        check.requireScreen();
    }
    Application::sayConnectionLossOnce();
    // Every control sits at a fixed position: -reverse must not mirror them.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);

    TForm1 Form1;
    giveIconOnceShown(Form1);
    Form1.show();
    return Application::execToTheEnd();
}
