#pragma once

// How the window system repeats a key held down.

namespace platform {

// Asks the X server behind connection (an xcb_connection_t, or null where there is none) to
// repeat a held key as presses alone, so that the one release is the real one. Elsewhere,
// or where the program was built without XKB, this does nothing.
void repeatHeldKeysAsPresses(void* connection) noexcept;

} // namespace platform
