#pragma once

// The heap peak of a call, for the benchmarks' memory figures.

#include <cstdint>

// Counts what operator new hands out between start and stop, so that a benchmark can
// report the heap a call needs at its peak. Memory from malloc directly (Qt's images)
// is not seen; the lists all come through operator new.
namespace heap {

void startMeasuring();
// The highest level the live heap reached above its level at the start, in bytes as
// malloc rounds them.
std::int64_t stopMeasuring();

} // namespace heap
