#pragma once

// How the program answers on its command line (help, version, a mistake): where its output
// goes, a terminal, a file or a pipe; a Windows program, which has no console of its own,
// writes to the console it was started from, and only started from none shows a message box.

namespace platform {

enum class Message { Information, Error };

// text and title in UTF-8; Information goes to standard output, Error to standard error.
// Whether all of it got there: a full disk or a closed pipe is a failure to report.
bool tell(Message kind, const char* title, const char* text) noexcept;

// The word this system's users type for help besides -h and --help, or nullptr: "/?" on
// Windows; elsewhere it could name a file.
const char* helpWord() noexcept;

} // namespace platform
