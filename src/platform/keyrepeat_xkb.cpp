/*
 * Turns on XKB's detectable auto-repeat for this client alone, waiting for the server's reply.
 */
#include "keyrepeat.h"

#include <cstdlib>

// The header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace platform {

void repeatHeldKeysAsPresses(void* connection) noexcept
{
    if (!connection)
        return;
    auto* x = static_cast<xcb_connection_t*>(connection);
    // The flag appears twice: as the bit to change and as its new value. The reply is malloc'ed,
    // and free accepts the null of a failed request.
    std::free(xcb_xkb_per_client_flags_reply(
        x,
        xcb_xkb_per_client_flags(x, XCB_XKB_ID_USE_CORE_KBD,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                 XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
        nullptr));
}

} // namespace platform
