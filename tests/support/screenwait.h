#pragma once

// Waiting for the real window's pixels to follow a command.

#include "poll.h"

#include <QImage>
#include <QString>

// Whether what grab() gives comes to equal expected: the screen follows a command within a
// moment, so it is waited for rather than guessed. Where it does not, both pictures are kept
// as <name>-screen.png and <name>-expected.png for a look.
template <class Grab> bool comesToShow(Grab grab, const QImage& expected, const QString& name)
{
    if (pollFor([&] { return grab() == expected; }, 20000))
        return true;
    grab().save(name + QStringLiteral("-screen.png"));
    expected.save(name + QStringLiteral("-expected.png"));
    return false;
}
