#include "usermessage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>

namespace platform {

namespace {

// Whether the standard handle leads somewhere the text can be read: a file or a pipe it was
// redirected to (by a shell, or handed over by the parent), or a terminal. A program of the
// GUI subsystem started from a console without redirection has none.
bool hasStandardHandle(DWORD which) noexcept
{
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

std::wstring wide(const char* utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length - 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
    return text;
}

// The console of the program it was started from (cmd, PowerShell), written to in UTF-16 so
// that every character shows whatever the console's code page.
bool toParentConsole(const char* text) noexcept
{
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return false;
    bool written = false;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        try {
            std::wstring lines = wide(text);
            // The prompt was printed before the answer: the answer starts on a line of its own.
            lines.insert(0, L"\n");
            DWORD count = 0;
            written = WriteConsoleW(console, lines.data(), static_cast<DWORD>(lines.size()), &count,
                                    nullptr) &&
                      count == lines.size();
        } catch (...) {
            // No memory for the wide text: a box or the standard handles may still do.
        }
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}

bool inMessageBox(Message kind, const char* title, const char* text) noexcept
{
    try {
        const UINT icon = kind == Message::Error ? MB_ICONERROR : MB_ICONINFORMATION;
        return MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(),
                           MB_OK | MB_TOPMOST | MB_SETFOREGROUND | icon) != 0;
    } catch (...) {
        return false; // no memory for the wide text: the standard handles are all that is left
    }
}

} // namespace

// As a console program answers where there is somewhere to write; a box only when started
// from neither a console nor a redirection (from Explorer, a shortcut), unless
// QT_COMMAND_LINE_PARSER_NO_GUI_MESSAGE_BOXES asks for none, as for Qt's own parser.
bool tell(Message kind, const char* title, const char* text) noexcept
{
    const DWORD which = kind == Message::Error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    if (!hasStandardHandle(which) && !std::getenv("QT_COMMAND_LINE_PARSER_NO_GUI_MESSAGE_BOXES") &&
        (toParentConsole(text) || inMessageBox(kind, title, text)))
        return true;
    std::FILE* stream = kind == Message::Error ? stderr : stdout;
    const std::size_t length = std::strlen(text);
    return std::fwrite(text, 1, length, stream) == length && std::fflush(stream) == 0;
}

const char* helpWord() noexcept
{
    return "/?";
}

} // namespace platform
