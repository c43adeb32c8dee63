#include "QXLibClock.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using QXLib::Clock;

TEST(Clock, VirtualTimeMovesOnlyByAdvanceAndSleep)
{
    QXTest::VirtualClock clock;
    const auto t0 = Clock::GetTickCount64();
    const auto w0 = Clock::GetWallTimeMs();
    EXPECT_GT(t0, 1000000u); // far from 0, like a device that has been up a while
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(t0, Clock::GetTickCount64());
    clock.Advance(250);
    Clock::Sleep(100);
    EXPECT_EQ(t0 + 350, Clock::GetTickCount64());
    EXPECT_EQ(w0 + 350, Clock::GetWallTimeMs());
    QXLib::Timeout timeout(1000);
    EXPECT_FALSE(timeout.IsExpired());
    clock.Advance(999);
    EXPECT_EQ(1u, timeout.GetRemaining());
    clock.Advance(1);
    EXPECT_TRUE(timeout.IsExpired());
}

TEST(Clock, VirtualWaitEndsAtTheVirtualDeadlineOrWhenSignalled)
{
    QXTest::VirtualClock clock;
    std::atomic<bool> flag{false};
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = Clock::WaitUntil([&] { return flag.load(); }, 60000) ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(-1, result.load()); // no virtual time has passed
    clock.Advance(60000);
    waiter.join();
    EXPECT_EQ(0, result.load());

    // A predicate may read the clock itself: a wait for a moment of virtual time.
    const auto due = Clock::GetTickCount64() + 100;
    std::thread timed([&] { result = Clock::WaitUntil([due] { return Clock::GetTickCount64() >= due; }, QXLib::k_nInfinite) ? 1 : 0; });
    clock.Advance(100);
    timed.join();
    EXPECT_EQ(1, result.load());

    std::thread signalled([&] { result = Clock::WaitUntil([&] { return flag.load(); }, QXLib::k_nInfinite) ? 1 : 0; });
    flag = true;
    Clock::Notify();
    signalled.join();
    EXPECT_EQ(1, result.load());
}

TEST(Clock, RealWaitTimesOut)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Clock::WaitUntil([] { return false; }, 30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_TRUE(Clock::WaitUntil([] { return true; }, 0));
}
