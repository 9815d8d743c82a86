#pragma once

// malloc's tuning where the C library offers it (glibc); elsewhere these do nothing, since
// there the heap gives freed memory back on its own terms.

namespace platform {

// Set before anything allocates much: one heap for every thread, large blocks mapped on
// their own, freed memory kept in the heap until trimHeap.
void tuneHeap() noexcept;
// Hands what is free at the top of the heap back to the system.
void trimHeap() noexcept;

} // namespace platform
