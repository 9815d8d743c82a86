#pragma once

// Waiting for the real window's pixels to follow a command.

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTest>

// Whether what grab() gives comes to equal expected: the screen follows a command within a
// moment, so it is waited for rather than guessed. Where it does not, both pictures are kept
// as <name>-screen.png and <name>-expected.png for a look.
template <class Grab> bool comesToShow(Grab grab, const QImage& expected, const QString& name)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        if (grab() == expected)
            return true;
        QTest::qWait(50);
    }
    grab().save(name + QStringLiteral("-screen.png"));
    expected.save(name + QStringLiteral("-expected.png"));
    return false;
}
