#include "usermessage.h"

#include <cstdio>

namespace platform {

void tell(Message kind, const char*, const char* text) noexcept
{
    std::fputs(text, kind == Message::Error ? stderr : stdout);
}

} // namespace platform
