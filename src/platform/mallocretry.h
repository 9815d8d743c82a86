#pragma once

// A failed malloc given a second chance: where the C library lets a program put its own malloc
// in front of the library's (glibc), every allocation of the process, Qt's and the X11
// library's included, that finds no memory asks the handler for room and is tried again.
// Elsewhere, and under AddressSanitizer, which brings an allocator of its own, a failed
// malloc fails as it always does.

#include <cstddef>

namespace platform {

// Whether room was made for an allocation of bytes that found none; called from inside
// malloc on the thread that ran short, so it must not wait for one of its own allocations.
using MakeRoom = bool (*)(std::size_t bytes) noexcept;

// From now on a failed malloc calls makeRoom, and tries again while it makes room; nullptr
// ends that.
void retryFailedMalloc(MakeRoom makeRoom) noexcept;

// Whether this build answers a failed malloc so: glibc, without a sanitizer's allocator.
bool retriesFailedMalloc() noexcept;

} // namespace platform
