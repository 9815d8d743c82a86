#include "heaptuning.h"

#include <cstdlib> // on glibc, defines __GLIBC__, which the checks below need

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void tuneHeap() noexcept
{
#if defined(__GLIBC__)
    // One heap for every thread. When the main heap cannot grow, malloc would otherwise open
    // another one, reserving 64 MiB of address space that it keeps for good.
    mallopt(M_ARENA_MAX, 1);
    // Large blocks (lists, pictures) always get their own mapping and give it back when
    // freed. Left to itself, malloc raises this bound after each large free and keeps the
    // next ones in its heap, which does not shrink after a delete.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Memory freed into the heap stays mapped until the error reporting trims it: what the
    // reserve frees there is then usable even under a limit the process is already above.
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void trimHeap() noexcept
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace platform
