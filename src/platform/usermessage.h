#pragma once

// How the program answers on its command line (help, version, a mistake): on a terminal
// where it has one; a Windows program without a console shows a message box instead, as
// Qt's own command line parser does there.

namespace platform {

enum class Message { Information, Error };

// text and title in UTF-8; Information goes to standard output, Error to standard error.
// Whether all of it got there: a full disk or a closed pipe is a failure to report.
bool tell(Message kind, const char* title, const char* text) noexcept;

} // namespace platform
