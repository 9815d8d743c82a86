#pragma once

#include <functional>

// Runs one user command with the wait cursor. An exception ends the command where
// it stands, is shown in an error box, and the program goes on; what the completed
// steps did stays done.
void runCommand(const std::function<void()>& command);
