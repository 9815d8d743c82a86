#include "runningmark.h"

namespace platform {

void markRunning() noexcept {}

} // namespace platform
