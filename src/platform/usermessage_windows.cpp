#include "usermessage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <windows.h>

namespace platform {

namespace {

// The same test as Qt's command line parser: a box unless there is a console to write to,
// the standard handles were handed over (a pipe, a file), or
// QT_COMMAND_LINE_PARSER_NO_GUI_MESSAGE_BOXES asks for none.
bool wantsMessageBox() noexcept
{
    if (GetConsoleWindow() || std::getenv("QT_COMMAND_LINE_PARSER_NO_GUI_MESSAGE_BOXES"))
        return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESTDHANDLES) == 0;
}

std::wstring wide(const char* utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), length);
    return text;
}

} // namespace

bool tell(Message kind, const char* title, const char* text) noexcept
{
    if (wantsMessageBox()) {
        try {
            const UINT icon = kind == Message::Error ? MB_ICONERROR : MB_ICONINFORMATION;
            if (MessageBoxW(nullptr, wide(text).c_str(), wide(title).c_str(),
                            MB_OK | MB_TOPMOST | MB_SETFOREGROUND | icon) != 0)
                return true;
        } catch (...) {
            // No memory for the wide text: the standard handles are all that is left.
        }
    }
    std::FILE* stream = kind == Message::Error ? stderr : stdout;
    const std::size_t length = std::strlen(text);
    return std::fwrite(text, 1, length, stream) == length && std::fflush(stream) == 0;
}

} // namespace platform
