/*
 * Looks a thread up by its kernel id under /proc/self/task and picks its state and voluntary
 * switch count out of the status text, with buffers on the stack only.
 */
#include "threadwait.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

ThreadId currentThreadId() noexcept
{
    // The kernel's id, not a pthread_t: /proc names its task directories by it.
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
    // One byte stays free for the terminator that strstr needs.
    while (length < sizeof text - 1) {
        const ssize_t got = read(file, text + length, sizeof text - 1 - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    close(file);
    text[length] = '\0';
    // "State:\tS (sleeping)" and "voluntary_ctxt_switches:\t42", each at a line's start.
    const char* state = std::strstr(text, "\nState:\t");
    // The leading newline matters: without it the search would also match inside
    // "nonvoluntary_ctxt_switches", which counts preemptions.
    const char* switches = std::strstr(text, "\nvoluntary_ctxt_switches:\t");
    if (!state || !switches)
        return std::nullopt;
    ThreadWait wait;
    wait.asleep = state[std::strlen("\nState:\t")] == 'S';
    wait.sleeps = std::strtoul(switches + std::strlen("\nvoluntary_ctxt_switches:\t"), nullptr, 10);
    return wait;
}

} // namespace platform
