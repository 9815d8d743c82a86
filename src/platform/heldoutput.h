#pragma once

// Standard error held back while the window system opens: libraries that write to it
// themselves (Xlib's "Authorization required...", libwayland's XDG_RUNTIME_DIR line) would
// put their words before the program's one line when no display opens.

namespace platform {

// From now on what is written to standard error is kept instead, where the system allows.
// A crash meanwhile passes it on before the crash's own report, as does a sanitizer that
// ends the program (its report among what was kept).
void holdErrorOutput() noexcept;
// Standard error is itself again; what was kept is written to it first where passOn is
// set, and dropped otherwise.
void releaseErrorOutput(bool passOn) noexcept;

} // namespace platform
