// The watch: a thread that samples how the watched one waits, and ends the program when it
// has slept in the same wait for the limit.

#include "stallwatch.h"

#include "heldoutput.h"
#include "threadwait.h"
#include "usermessage.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Lines are kept where the watch can say them without allocating: memory may be short too.
char startLine[512];
std::atomic<const char*> line{nullptr};
std::atomic<bool> paused{false};

[[noreturn]] void endStalled() noexcept
{
    platform::releaseErrorOutput(false); // other libraries' words would come before the line
    platform::tell(platform::Message::Error, "overlap", line.load(std::memory_order_acquire));
    // The watched thread is stuck inside a library: nothing may be taken apart.
    std::_Exit(1);
}

void watch(platform::ThreadId thread, std::chrono::milliseconds limit) noexcept
{
    const auto period =
        std::clamp(limit / 8, std::chrono::milliseconds(10), std::chrono::milliseconds(500));
    std::optional<platform::ThreadWait> seen;
    Clock::time_point asleepSince = Clock::now();
    for (;;) {
        std::this_thread::sleep_for(period);
        const std::optional<platform::ThreadWait> now = platform::threadWaitOf(thread);
        if (!now)
            return; // the thread has ended
        // The same wait as at the last look: asleep then and now, and not woken between.
        const bool sameWait =
            seen && seen->asleep && now->asleep && seen->sleeps == now->sleeps && !paused;
        if (!sameWait)
            asleepSince = Clock::now();
        else if (Clock::now() - asleepSince >= limit)
            endStalled();
        seen = now;
    }
}

} // namespace

void StallWatch::start(std::string_view text, std::chrono::milliseconds limit)
{
    const platform::ThreadId thread = platform::currentThreadId();
    if (!platform::threadWaitOf(thread))
        return;
    const std::size_t length = std::min(text.size(), sizeof startLine - 1);
    std::memcpy(startLine, text.data(), length);
    startLine[length] = '\0';
    if (length < text.size())
        startLine[length - 1] = '\n'; // cut, but still a line
    line.store(startLine, std::memory_order_release);
    try {
        std::thread(watch, thread, limit).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the program runs unwatched, as it would elsewhere.
    }
}

void StallWatch::sayFromNow(const char* text) noexcept
{
    line.store(text, std::memory_order_release);
}

void StallWatch::pause() noexcept
{
    paused = true;
}

void StallWatch::resume() noexcept
{
    paused = false;
}
