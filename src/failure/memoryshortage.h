#pragma once

// Running out of memory outside what a command puts back: said once, made good once memory
// is back.

#include <QTimer>

// While memory is short, paints fail: some throw and are dropped, some draw nothing without a
// word, and a style may keep the empty picture it drew for later paints. So once memory is
// back, every window is painted anew from scratch. Meanwhile a dropped paint is tried again
// every half second, and standard error hears of the shortage once, however long it lasts.
class MemoryShortage {
public:
    MemoryShortage();

    // Memory ran out; paintDropped where a paint was lost to it.
    void began(bool paintDropped) noexcept;

private:
    void check();

    QTimer checkAgain;
    bool lasting = false;
    bool paintDropped = false;
};
