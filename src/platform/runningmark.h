#pragma once

// A mark that Overlap runs, which its installer and uninstaller look for: while the program's
// files are in use they change none of them. Only Windows has such an installer; elsewhere
// nothing is marked.

namespace platform {

// Marks this process until it ends, however it ends; a mark that cannot be made leaves the
// program running unmarked.
void markRunning() noexcept;

} // namespace platform
