// One sample of the start-up time as a person meets it: from starting a program until its
// window Form1 is mapped, and until it is painted, on the X server that DISPLAY names.
// bench/startup.py runs it per sample, alternating programs.
//
//   startup_latency <program> [<argument>...]
//
// Prints the milliseconds to the window mapped, then to it painted, then the monotonic
// clock at the start in nanoseconds, for lining up the timestamps a program may write.
//
// "Painted" is the first moment the window's centre pixel is no longer the root window's
// background. The background is set to a colour that neither window paints there, so that
// a window mapped but not yet drawn (its own background is none: the root shows through)
// is told from one drawn in the same colour as the X server's own background.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint32_t Background = 0xff00ff; // magenta
constexpr auto Patience = std::chrono::seconds(60);
constexpr auto Poll = std::chrono::microseconds(200);

pid_t started = 0; // the program, once it runs: it ends with us, whatever happens

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "startup_latency: %s\n", why);
    if (started > 0) {
        kill(started, SIGKILL);
        waitpid(started, nullptr, 0);
    }
    std::exit(1);
}

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <class Reply> Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

class Screen {
public:
    Screen()
        : connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection))
            fail("cannot open the display");
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        // Map notifications of the root's children: the programs' top-level windows.
        const std::uint32_t values[] = {Background};
        xcb_change_window_attributes(connection, root, XCB_CW_BACK_PIXEL, values);
        const std::uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, events);
        xcb_clear_area(connection, 0, root, 0, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    ~Screen() { xcb_disconnect(connection); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Windows mapped since the last call.
    std::vector<xcb_window_t> mapped()
    {
        std::vector<xcb_window_t> windows;
        while (auto event = own(xcb_poll_for_event(connection))) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                windows.push_back(reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window);
        }
        if (xcb_connection_has_error(connection))
            fail("lost the display");
        return windows;
    }

    std::string title(xcb_window_t window)
    {
        auto reply =
            own(xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                                       nullptr));
        if (!reply)
            return {};
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
    }

    // The window's centre on the screen.
    bool centre(xcb_window_t window, std::int16_t& x, std::int16_t& y)
    {
        auto geometry =
            own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        auto origin = own(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
        if (!geometry || !origin)
            return false;
        x = static_cast<std::int16_t>(origin->dst_x + geometry->width / 2);
        y = static_cast<std::int16_t>(origin->dst_y + geometry->height / 2);
        return true;
    }

    std::uint32_t pixel(std::int16_t x, std::int16_t y)
    {
        auto image = own(xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, x, y, 1, 1, ~0u),
            nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < 4)
            fail("cannot read the screen");
        std::uint32_t value = 0;
        std::memcpy(&value, xcb_get_image_data(image.get()), sizeof value);
        return value & 0xffffff;
    }

private:
    xcb_connection_t* connection;
    xcb_window_t root;
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_latency <program> [<argument>...]\n");
        return 2;
    }
    Screen screen;
    if (screen.pixel(0, 0) != Background)
        fail("the root window does not show the background it was given");

    // The program's standard output would mix with ours; its standard error is left to it.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, argv[1], &quiet, nullptr, argv + 1, environ) != 0)
        fail("cannot start the program");
    posix_spawn_file_actions_destroy(&quiet);
    started = pid;
    const auto ended = [pid] {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid)
            return false;
        started = 0;
        return true;
    };

    xcb_window_t form1 = 0;
    std::vector<xcb_window_t> candidates; // mapped, maybe titled later
    while (!form1) {
        for (xcb_window_t window : screen.mapped())
            candidates.push_back(window);
        for (xcb_window_t window : candidates) {
            if (screen.title(window) == "Form1")
                form1 = window;
        }
        if (!form1) {
            if (ended())
                fail("the program ended before it showed Form1");
            if (Clock::now() - start > Patience)
                fail("no window Form1 was mapped");
            std::this_thread::sleep_for(Poll);
        }
    }
    const double mapped = msSince(start);

    std::int16_t x = 0;
    std::int16_t y = 0;
    if (!screen.centre(form1, x, y))
        fail("Form1 has no geometry");
    while (screen.pixel(x, y) == Background) {
        if (Clock::now() - start > Patience)
            fail("Form1 was never painted");
        std::this_thread::sleep_for(Poll);
    }
    const double painted = msSince(start);

    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::printf("%.2f\n%.2f\n%lld\n", mapped, painted,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch())
                        .count()));
    return 0;
}
