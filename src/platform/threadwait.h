#pragma once

// What a thread of the program is doing, as another thread of it can ask the system: whether
// it sleeps waiting for something, and how many times it has gone to sleep, so that one wait
// that never returns can be told from many short ones.

#include <optional>

namespace platform {

using ThreadId = long;

struct ThreadWait {
    bool asleep = false;      // waiting, neither running nor in the disk's short waits
    unsigned long sleeps = 0; // how often it has waited of its own accord
};

ThreadId currentThreadId() noexcept;

// The thread's wait now, or nothing where the system does not tell (all but Linux).
// Allocates nothing: it may be asked while memory is short.
std::optional<ThreadWait> threadWaitOf(ThreadId thread) noexcept;

} // namespace platform
