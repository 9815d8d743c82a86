#pragma once

// Waiting on a state of the real program or its screen, never for a fixed time: it follows a
// command within a moment, longer on a busy machine.

#include <QElapsedTimer>
#include <QTest>

// Looks again until look() gives something (true, or a filled optional) or milliseconds have
// passed; the last look.
template <class Look> auto pollFor(Look look, int milliseconds = 60000)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        auto found = look();
        if (found || timer.elapsed() >= milliseconds)
            return found;
        QTest::qWait(50);
    }
}
