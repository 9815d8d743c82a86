#include "heldoutput.h"

namespace platform {

// A Windows program has no standard error of its own; the browser's goes to its console.
void holdErrorOutput() noexcept {}
void releaseErrorOutput(bool) noexcept {}

} // namespace platform
