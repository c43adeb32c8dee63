/*
 * Tests for QXLib::Clock under a QXTest::VirtualClock, where time moves only when the test
 * advances it or when every thread is waiting, and where ClockThreads run one at a time in an
 * order fixed by their waits. The checks cover tick and wall time, Timeout, WaitUntil with
 * deadlines and notification, settling, and the report for a run in which no thread can move. The
 * last test uses the real clock.
 */
#include "QXLibClock.h"
#include "QXLibEvent.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using QXLib::Clock;
using QXLib::ClockThread;

TEST(Clock, VirtualTimeMovesOnlyByAdvanceAndSleep)
{
    QXTest::VirtualClock clock;
    const auto t0 = Clock::GetTickCount64();
    const auto w0 = Clock::GetWallTimeMs();
    EXPECT_GT(t0, 1000000u); // far from 0, like a device that has been up a while
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The 5 ms of host sleep leave virtual time unchanged.
    EXPECT_EQ(t0, Clock::GetTickCount64());
    clock.Advance(250);
    Clock::Sleep(100);
    // 250 ms advanced plus 100 ms slept gives 350, on both the tick count and the wall time.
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
    const auto t0 = Clock::GetTickCount64();
    ClockThread waiter("waiter", [&] { result = Clock::WaitUntil([&] { return flag.load(); }, 60000) ? 1 : 0; });
    waiter.Join(); // nothing else can happen: time runs straight to the waiter's deadline
    EXPECT_EQ(0, result.load());
    // With the waiter's 60000 ms deadline as the only thing pending, time jumps straight to it.
    EXPECT_EQ(t0 + 60000, Clock::GetTickCount64());

    // The driver's own time passes as a sleep: the waiter wakes at its deadline, in between.
    const auto due = Clock::GetTickCount64() + 100;
    std::uint64_t wokeAt = 0;
    ClockThread timed("timed", [&] {
        result = Clock::WaitUntil([&] { return flag.load(); }, 40) ? 1 : 0;
        wokeAt = Clock::GetTickCount64();
    });
    clock.Advance(100);
    // timed waits 40 ms from the same start, so it wakes at due - 100 + 40, which is due - 60,
    // partway through the driver's 100 ms advance.
    EXPECT_EQ(due - 60, wokeAt);
    timed.Join();
    EXPECT_EQ(0, result.load());

    ClockThread signalled("signalled", [&] { result = Clock::WaitUntil([&] { return flag.load(); }, QXLib::k_nInfinite) ? 1 : 0; });
    Clock::Sleep(0); // its turn: it waits
    // Nothing advances time from here on, so the tick count stays at due.
    flag = true;
    Clock::Notify();
    signalled.Join();
    EXPECT_EQ(1, result.load());
    EXPECT_EQ(due, Clock::GetTickCount64());
}

// One thread runs at a time, in an order fixed by the threads' waits alone: the same trace on
// every run, however the host schedules them.
TEST(Clock, ThreadsTakeTurnsInAFixedOrder)
{
    auto run = [] {
        QXTest::VirtualClock clock;
        const auto t0 = Clock::GetTickCount64();
        std::vector<std::string> trace;
        auto note = [&](const char* what) { trace.push_back(std::to_string(Clock::GetTickCount64() - t0) + what); };
        QXLib::Event go(nullptr, 0, 0);
        {
            ClockThread a("a", [&] {
                Clock::Sleep(10);
                note("a1");
                Clock::Sleep(10);
                note("a2");
                go.Set();
            });
            ClockThread b("b", [&] {
                Clock::Sleep(10);
                note("b1");
                Clock::Sleep(5);
                note("b2");
                go.Wait(QXLib::k_nInfinite);
                note("b3");
            });
            ClockThread busy("busy", [&] {
                // Plain work with no wait keeps the turn: no other thread runs meanwhile.
                volatile double x = 0;
                for (int i = 0; i < 2000000; ++i) x = x + i;
                note("busy");
            });
            Clock::Sleep(12);
            note("main");
        }
        return trace;
    };
    // busy never waits, so it runs first at 0. a and b both sleep until 10, where a1 comes before
    // b1. main wakes at 12 and b at 15. At 20, a sets go, so b3 follows at the same tick.
    const std::vector<std::string> expected{"0busy", "10a1", "10b1", "12main", "15b2", "20a2", "20b3"};
    // Twenty runs must give the identical trace.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(expected, run()) << "run " << i;
}

TEST(Clock, SettlingRunsEveryOtherThreadUntilEachWaitsWithoutMovingTime)
{
    QXTest::VirtualClock clock;
    QXLib::Event ping(nullptr, 0, 0);
    QXLib::Event pong(nullptr, 0, 0);
    std::atomic<int> rounds{0};
    std::atomic<bool> stop{false};
    auto player = [&](QXLib::Event& mine, QXLib::Event& other) {
        while (mine.Wait(QXLib::k_nInfinite) && !stop.load()) {
            // Each wake adds a round. At 1000 no event is set, so both players end up waiting.
            if (++rounds < 1000) other.Set();
        }
    };
    ClockThread a("ping", [&] { player(ping, pong); });
    ClockThread b("pong", [&] { player(pong, ping); });
    const auto t0 = Clock::GetTickCount64();
    ping.Set();
    // A predicate that never holds returns false once every other thread waits, after all 1000
    // rounds and with no time gone by.
    EXPECT_FALSE(Clock::WaitUntilSettled([] { return false; }));
    EXPECT_EQ(1000, rounds.load());
    EXPECT_EQ(t0, Clock::GetTickCount64());
    EXPECT_TRUE(Clock::WaitUntilSettled([&] { return rounds.load() >= 1000; }));
    // Setting stop and then both events lets each player leave its loop.
    stop = true;
    ping.Set();
    pong.Set();
}

TEST(ClockDeathTest, AStuckRunNamesEachThreadAndWhatItWaitsFor)
{
    // The threadsafe style reruns the test binary for the death statement instead of forking a
    // process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The driver waits on lonely and lonely waits on an event that is never set, so the clock must
    // report a stuck run naming both waits.
    EXPECT_DEATH(
        {
            QXTest::VirtualClock clock;
            QXLib::Event never(nullptr, 1, 0);
            ClockThread lonely("lonely", [&] { never.Wait(QXLib::k_nInfinite); });
            lonely.Join();
        },
        "stuck(.|\n)*driver: waits for a thread to end(.|\n)*lonely: waits for an event");
}

TEST(Clock, RealWaitTimesOut)
{
    const auto start = std::chrono::steady_clock::now();
    // Without a VirtualClock real time passes, so the false predicate waits at least 30 ms.
    EXPECT_FALSE(Clock::WaitUntil([] { return false; }, 30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    // A predicate that already holds returns true even with a zero timeout.
    EXPECT_TRUE(Clock::WaitUntil([] { return true; }, 0));
}
