#include "threadwait.h"

namespace platform {

ThreadId currentThreadId() noexcept
{
    return 0;
}

// Windows tells no such thing cheaply; the program then watches nothing.
std::optional<ThreadWait> threadWaitOf(ThreadId) noexcept
{
    return std::nullopt;
}

} // namespace platform
