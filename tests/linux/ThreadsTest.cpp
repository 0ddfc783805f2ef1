/*
 * Checks the Linux thread helpers: a join with a time-out returns false while the thread still
 * runs, and true once it has finished, including on later joins of the same thread.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

// Shared with the started thread; finished is atomic because the test reads it while the thread
// may write it.
struct Sleeper {
    uint32_t milliseconds;
    std::atomic<bool> finished{false};
};

void SleepThenFinish(void* argument) {
    Sleeper* sleeper = static_cast<Sleeper*>(argument);
    platform::SleepMilliseconds(sleeper->milliseconds);
    sleeper->finished = true;
}

}  // namespace

TEST(Threads, JoinGivesUpAfterItsTimeOut) {
    Sleeper sleeper{3000};
    platform::Thread* thread = platform::StartThread(SleepThenFinish, &sleeper);
    ASSERT_NE(thread, nullptr);
    const auto start = std::chrono::steady_clock::now();
    // The 100 ms wait ends well before the 3000 ms sleep, so the thread is still running.
    EXPECT_FALSE(platform::JoinThread(thread, 100));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(sleeper.finished);
    // Bounded loosely: a loaded machine may be slow, but not by seconds.
    EXPECT_LT(waited, std::chrono::milliseconds(2500));
    EXPECT_TRUE(platform::JoinThread(thread, 30000));
    EXPECT_TRUE(sleeper.finished);
    EXPECT_TRUE(platform::JoinThread(thread, 0)) << "a joined thread stays joined";
}

TEST(Threads, JoinReturnsOnceTheThreadHasRun) {
    Sleeper sleeper{0};
    platform::Thread* thread = platform::StartThread(SleepThenFinish, &sleeper);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(platform::JoinThread(thread, 30000));
    EXPECT_TRUE(sleeper.finished);
}
