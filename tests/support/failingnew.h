#pragma once

// Allocation failure on demand, for the tests of what a failure leaves. A test binary that
// compiles failingnew.cpp has its own operator new, steered by these; the program itself has
// no such hook.

#include <cstddef>

namespace failingnew {
// The next allocation of at least this many bytes throws; 0: none.
inline std::size_t fromSize = 0;
// The allocation this many allocations from now throws; -1: none.
inline long afterCount = -1;
// Called just before an allocation fails, to look at the program at that moment.
inline void (*atFailure)() = nullptr;
} // namespace failingnew
