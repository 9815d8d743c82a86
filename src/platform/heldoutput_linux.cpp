#include "heldoutput.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {

namespace {

int realError = -1; // standard error while it is held
int kept = -1;      // where it goes meanwhile
volatile std::sig_atomic_t restored = 1;

constexpr std::array crashes = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
std::array<struct sigaction, crashes.size()> crashActions{};

// Async-signal-safe: puts standard error back and writes out what it kept.
void restore(bool passOn) noexcept
{
    if (restored)
        return;
    restored = 1;
    dup2(realError, STDERR_FILENO);
    if (passOn && lseek(kept, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t got;
        while ((got = read(kept, buffer, sizeof buffer)) > 0)
            for (ssize_t done = 0, wrote; done < got; done += wrote)
                if ((wrote = write(STDERR_FILENO, buffer + done, size_t(got - done))) <= 0)
                    return;
    }
}

// A sanitizer's report goes to standard error, held or not; before it ends the program, what
// was held, its report included, is passed on.
void passOnBeforeASanitizerEnds() noexcept
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback([] { restore(true); });
#endif
}

void leaveSanitizersAlone() noexcept
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
}

void putBackCrashActions() noexcept
{
    for (std::size_t i = 0; i < crashes.size(); ++i)
        sigaction(crashes[i], &crashActions[i], nullptr);
}

// The crash's own handler (a sanitizer's, or the default) runs again as the signal repeats
// or is raised again, now with the held words before its own.
void passOnAndCrash(int signal) noexcept
{
    restore(true);
    putBackCrashActions();
    std::raise(signal); // delivered to that handler once this one returns
}

} // namespace

void holdErrorOutput() noexcept
{
    if (realError >= 0)
        return;
    kept = memfd_create("overlap-held-stderr", MFD_CLOEXEC);
    if (kept < 0)
        return;
    std::fflush(stderr);
    realError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (realError < 0 || dup2(kept, STDERR_FILENO) < 0) {
        if (realError >= 0)
            close(realError);
        close(kept);
        realError = kept = -1;
        return;
    }
    restored = 0;
    struct sigaction action {};
    action.sa_handler = passOnAndCrash;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < crashes.size(); ++i)
        sigaction(crashes[i], &action, &crashActions[i]);
    passOnBeforeASanitizerEnds();
}

void releaseErrorOutput(bool passOn) noexcept
{
    if (realError < 0)
        return;
    std::fflush(stderr);
    leaveSanitizersAlone();
    putBackCrashActions();
    restore(passOn);
    close(realError);
    close(kept);
    realError = kept = -1;
}

} // namespace platform
