/*
 * Writes messages to the standard streams, leaving the title unused.
 */
#include "usermessage.h"

#include <cstdio>
#include <cstring>

namespace platform {

bool tell(Message kind, const char*, const char* text) noexcept
{
    std::FILE* stream = kind == Message::Error ? stderr : stdout;
    const std::size_t length = std::strlen(text);
    // The flush brings out write errors that buffering would hide, such as a full disk.
    return std::fwrite(text, 1, length, stream) == length && std::fflush(stream) == 0;
}

const char* helpWord() noexcept
{
    return nullptr;
}

} // namespace platform
