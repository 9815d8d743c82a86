/*
 * Does nothing, so callers can make the call without a platform check.
 */
#include "keyrepeat.h"

namespace platform {

void repeatHeldKeysAsPresses(void*) noexcept {}

} // namespace platform
