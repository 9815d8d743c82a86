#pragma once

// Scenarios that run out of memory for real: each in a forked child (GoogleTest's death
// tests), whose address space is capped a little above what it already uses; the child
// answers through its exit code.

#include "sanitizers.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#if defined(__unix__)
#include <sys/resource.h>
#include <unistd.h>
#endif

// Why the address space cannot be capped here, or nothing where it can.
inline const char* whyNoAddressSpaceLimit()
{
#if defined(__unix__)
    return OVERLAP_ASAN ? "AddressSanitizer reserves far more address space than any useful limit"
                        : nullptr;
#else
    return "the address space is capped with setrlimit, which this system lacks";
#endif
}

[[noreturn]] inline void finish(int code, const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::_Exit(code);
}

inline void limitAddressSpace(std::size_t headroom)
{
#if defined(__unix__)
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages; // first field: the whole address space
    if (pages == 0)
        finish(10, "cannot read /proc/self/statm");
    const auto limit =
        static_cast<rlim_t>(pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom);
    // Only the soft limit, so that a scenario can give the room back.
    rlimit capped{};
    getrlimit(RLIMIT_AS, &capped);
    capped.rlim_cur = std::min(limit, capped.rlim_max);
    if (setrlimit(RLIMIT_AS, &capped) != 0)
        finish(11, "setrlimit failed");
#else
    (void)headroom;
    finish(12, "no address-space limit on this system");
#endif
}

// Gives back the room that limitAddressSpace took.
inline void liftAddressSpaceLimit()
{
#if defined(__unix__)
    rlimit capped{};
    getrlimit(RLIMIT_AS, &capped);
    capped.rlim_cur = capped.rlim_max;
    if (setrlimit(RLIMIT_AS, &capped) != 0)
        finish(13, "setrlimit failed");
#endif
}
