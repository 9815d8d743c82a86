#include "threadwait.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

ThreadId currentThreadId() noexcept
{
    return static_cast<ThreadId>(syscall(SYS_gettid));
}

std::optional<ThreadWait> threadWaitOf(ThreadId thread) noexcept
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/status", thread);
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    char text[4096];
    std::size_t length = 0;
    for (ssize_t got = 1; got > 0 && length < sizeof text - 1; length += std::size_t(got)) {
        got = read(file, text + length, sizeof text - 1 - length);
        if (got < 0) {
            close(file);
            return std::nullopt;
        }
        if (got == 0)
            break;
    }
    close(file);
    text[length] = '\0';
    // "State:\tS (sleeping)" and "voluntary_ctxt_switches:\t42", each at a line's start.
    const char* state = std::strstr(text, "\nState:\t");
    const char* switches = std::strstr(text, "\nvoluntary_ctxt_switches:\t");
    if (!state || !switches)
        return std::nullopt;
    ThreadWait wait;
    wait.asleep = state[std::strlen("\nState:\t")] == 'S';
    wait.sleeps = std::strtoul(switches + std::strlen("\nvoluntary_ctxt_switches:\t"), nullptr, 10);
    return wait;
}

} // namespace platform
