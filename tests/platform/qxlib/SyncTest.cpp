/*
 * Tests the threading primitives: a re-entrant mutex with timed locking, an interlocked counter,
 * and auto-reset, manual-reset and named events. It also tests waits driven by a virtual clock and
 * a Thread base class whose body polls for an exit request. The Thread subclasses stop their
 * thread in the destructor, so an assertion that ends a test early does not leave a thread running
 * on a destroyed object.
 */
#include "QXLibEvent.h"
#include "QXLibIlk.h"
#include "QXLibMutex.h"
#include "QXLibThread.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace QXLib;

TEST(Mutex, OwnerMayRelockOthersWaitOrTimeOut)
{
    Mutex mutex;
    Lock outer(mutex);
    {
        Lock inner(mutex); // re-entrant for the owner
        EXPECT_TRUE(inner.IsLocked());
    }
    std::atomic<int> state{0};
    std::thread other([&] {
        // Outer is still held by the main thread, so a 20 ms attempt fails. The main thread spins
        // until state reports this before it unlocks.
        Lock attempt(mutex, 20);
        state = attempt.IsLocked() ? 1 : 2; // still held by outer: times out
        Lock wait(mutex);                   // gets it once outer lets go
        state = wait.IsLocked() ? 3 : 4;
    });
    while (state.load() == 0) std::this_thread::yield();
    EXPECT_EQ(2, state.load());
    // This lets the blocked Lock in the other thread proceed, so after join the state is 3.
    outer.Unlock();
    other.join();
    EXPECT_EQ(3, state.load());
}

TEST(Mutex, GuardsACounterAcrossThreads)
{
    Mutex mutex;
    long counter = 0;
    Ilk ilk;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                Lock lock(mutex);
                // Taking the lock twice checks re-entry under contention; both counts must still
                // reach 4 × 2000 = 8000.
                Lock again(mutex);
                ++counter;
                ilk.Increment();
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(8000, counter);
    EXPECT_EQ(8000, ilk.Get());
    // Decrement returns the new value and Exchange the old one, both 7999 here.
    EXPECT_EQ(7999, ilk.Decrement());
    EXPECT_EQ(7999, ilk.Exchange(0));
}

TEST(Event, AutoResetWakesOnceManualStaysSetNamedShareState)
{
    // With 0, 0 the event starts clear and each successful wait clears it again. With 1, 1 it
    // starts set and stays set until Reset.
    Event autoEvent(nullptr, 0, 0);
    EXPECT_FALSE(autoEvent.Wait(0));
    autoEvent.Set();
    EXPECT_TRUE(autoEvent.Wait(0));
    EXPECT_FALSE(autoEvent.Wait(0)); // consumed

    Event manual(nullptr, 1, 1);
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));

    // Two events opened with the same name share one state, so a Set on one from another thread
    // wakes a wait on the other.
    Event watcher(L"PowerResumeEvent", 0, 0);
    Event frontEnd(L"PowerResumeEvent", 0, 0);
    EXPECT_TRUE(watcher.IsValid());
    std::thread setter([&] { frontEnd.Set(); });
    EXPECT_TRUE(watcher.Wait(5000));
    setter.join();
}

TEST(Event, WaitTimesOutOnTheVirtualClock)
{
    // The waiter's 250 ms wait appears as the clock's next deadline. After it times out, the clock
    // reads exactly start + 250.
    QXTest::VirtualClock clock;
    Event ev(nullptr, 0, 0);
    std::atomic<int> result{-1};
    const std::uint64_t start = Clock::GetTickCount64();
    ClockThread waiter("waiter", [&] { result = ev.Wait(250) ? 1 : 0; });
    Clock::Sleep(0); // the waiter's turn: it waits
    std::uint64_t deadline = 0;
    ASSERT_TRUE(Clock::GetNextDeadline(deadline));
    EXPECT_EQ(start + 250, deadline);
    waiter.Join();
    EXPECT_EQ(0, result.load());
    EXPECT_EQ(start + 250, Clock::GetTickCount64());
}

namespace {

class PollingWorker : public Thread {
public:
    // Stops with no time limit so the thread never outlives the object whose ThreadFnc it runs.
    ~PollingWorker() override { StopThread(0, k_nInfinite); }
    std::atomic<int> loops{0};
    bool bThrow = false;

protected:
    unsigned ThreadFnc() override
    {
        // Lets a test check that an exception from the body is logged and the thread still stops.
        if (bThrow) throw std::runtime_error("boom");
        while (!IsExitRequested()) {
            ++loops;
            // Pauses up to 10 ms between loops.
            WaitForExitRequest(10);
        }
        // The return value becomes the exit code read through GetExitCode.
        return 7;
    }
};

class StuckWorker : public Thread {
public:
    std::atomic<bool> release{false};
    ~StuckWorker() override
    {
        // The body never checks for an exit request, so it must be released before StopThread or
        // the unlimited wait would never end.
        release = true;
        StopThread(0, k_nInfinite);
    }

protected:
    unsigned ThreadFnc() override
    {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }
};

} // namespace

TEST(Thread, StopsCooperativelyAndCanStartAgain)
{
    PollingWorker worker;
    // The argument is the priority, read back later through GetThreadPriority.
    ASSERT_TRUE(worker.StartThread(3));
    EXPECT_FALSE(worker.StartThread(3)); // already running
    while (worker.loops.load() < 2) std::this_thread::yield();
    EXPECT_TRUE(worker.StopThread(0, k_nInfinite));
    EXPECT_FALSE(worker.IsThreadRunning());
    EXPECT_EQ(7u, worker.GetExitCode());

    // A stopped thread can be started again, here with a different priority.
    ASSERT_TRUE(worker.StartThread(2));
    EXPECT_EQ(2, worker.GetThreadPriority());
    EXPECT_TRUE(worker.StopThread(0, 5000));
}

TEST(Thread, AStuckBodyIsReportedNotKilledAndAThrowIsLogged)
{
    QXTest::LogCapture log;
    StuckWorker stuck;
    ASSERT_TRUE(stuck.StartThread());
    // The body ignores exit requests, so a 20 ms stop fails, logs "did not end" and leaves the
    // thread running.
    EXPECT_FALSE(stuck.StopThread(0, 20));
    EXPECT_TRUE(stuck.IsThreadRunning());
    EXPECT_TRUE(log.Contains("did not end"));
    stuck.release = true;
    EXPECT_TRUE(stuck.StopThread(0, k_nInfinite));

    PollingWorker thrower;
    thrower.bThrow = true;
    ASSERT_TRUE(thrower.StartThread());
    EXPECT_TRUE(thrower.StopThread());
    EXPECT_TRUE(log.Contains("boom"));
}
