#include "runningmark.h"

#include <windows.h>

namespace platform {

void markRunning() noexcept
{
    // A named mutex, never closed here: Windows closes it with the process, as the program's
    // files are let go. Another user's program may hold it already; that one marks it then.
    CreateMutexW(nullptr, FALSE, OVERLAP_RUNNING_MARK);
}

} // namespace platform
