// The watch on waits that never return: it ends a thread stuck in one wait, and leaves alone
// one that waits often and briefly, works, or waits while the watch is paused.

#include "stallwatch.h"
#include "threadwait.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr auto Limit = 300ms;
constexpr auto WellPastTheLimit = 5 * Limit;

[[noreturn]] void waitForGood()
{
    std::promise<void>().get_future().wait();
    std::abort(); // never reached
}

[[noreturn]] void leaveUnended()
{
    std::fputs("not ended\n", stderr);
    std::exit(0);
}

class StallWatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::threadWaitOf(platform::currentThreadId()))
            GTEST_SKIP() << "the system does not tell what a thread waits for";
        GTEST_FLAG_SET(death_test_style, "threadsafe"); // the watch is a thread of its own
    }
};

TEST_F(StallWatchTest, EndsAThreadStuckInOneWait)
{
    EXPECT_EXIT(
        {
            StallWatch::start("overlap: stalled\n", Limit);
            waitForGood();
        },
        testing::ExitedWithCode(1), "^overlap: stalled\n$");
}

TEST_F(StallWatchTest, SaysTheLineOfTheMoment)
{
    EXPECT_EXIT(
        {
            StallWatch::start("overlap: stalled while opening\n", Limit);
            StallWatch::sayFromNow("overlap: stalled later\n");
            waitForGood();
        },
        testing::ExitedWithCode(1), "^overlap: stalled later\n$");
}

TEST_F(StallWatchTest, LeavesManyShortWaitsAlone)
{
    EXPECT_EXIT(
        {
            StallWatch::start("overlap: stalled\n", Limit);
            for (auto end = std::chrono::steady_clock::now() + WellPastTheLimit;
                 std::chrono::steady_clock::now() < end;)
                std::this_thread::sleep_for(Limit / 4);
            leaveUnended();
        },
        testing::ExitedWithCode(0), "^not ended\n$");
}

TEST_F(StallWatchTest, LeavesWorkAlone)
{
    EXPECT_EXIT(
        {
            StallWatch::start("overlap: stalled\n", Limit);
            volatile unsigned long spins = 0;
            for (auto end = std::chrono::steady_clock::now() + WellPastTheLimit;
                 std::chrono::steady_clock::now() < end;)
                spins = spins + 1;
            leaveUnended();
        },
        testing::ExitedWithCode(0), "^not ended\n$");
}

// Paused, as while the event loop waits for input; resumed, the same wait is a stall again.
TEST_F(StallWatchTest, LeavesAWaitWhilePausedAlone)
{
    EXPECT_EXIT(
        {
            StallWatch::start("overlap: stalled\n", Limit);
            StallWatch::pause();
            std::promise<void> never;
            never.get_future().wait_for(WellPastTheLimit);
            std::fputs("paused, not ended\n", stderr);
            StallWatch::resume();
            waitForGood();
        },
        testing::ExitedWithCode(1), "^paused, not ended\noverlap: stalled\n$");
}

} // namespace
