// Timers on the virtual clock.

#include "CeTestSupport.h"
#include "QXLibClock.h"

using CeTest::RecordingWindow;

namespace {

class CeTimers : public CeTest::WindowTest {
protected:
    // Moves the virtual clock forward, then dispatches whatever became due.
    void Advance(std::uint32_t ms)
    {
        QXLib::Clock::Advance(ms);
        Drain();
    }
};

} // namespace

TEST_F(CeTimers, FiresAtItsIntervalWithoutCatchUpBursts)
{
    RecordingWindow w;
    ASSERT_TRUE(w.CreateTop());
    Drain();
    // SetTimer returns the id it was given.
    EXPECT_EQ(1u, ::SetTimer(w.hwnd, 1, 1000, nullptr));
    Advance(999);
    EXPECT_EQ(0, w.Count(WM_TIMER));
    Advance(1);
    EXPECT_EQ(1, w.Count(WM_TIMER));
    // The 2500 ms jump covers two intervals but delivers one WM_TIMER. The next tick is then due
    // 1000 ms after this late one, at 4500, as the next two steps show.
    Advance(2500); // late: one tick, not two
    EXPECT_EQ(2, w.Count(WM_TIMER));
    Advance(999);
    EXPECT_EQ(2, w.Count(WM_TIMER));
    Advance(1);
    EXPECT_EQ(3, w.Count(WM_TIMER));
}

TEST_F(CeTimers, SameIdRestartsKillStopsAndTimersDieWithTheirWindow)
{
    RecordingWindow w;
    ASSERT_TRUE(w.CreateTop());
    Drain();
    ::SetTimer(w.hwnd, 7, 1000, nullptr);
    Advance(600);
    ::SetTimer(w.hwnd, 7, 1000, nullptr); // restarts
    Advance(600);
    EXPECT_EQ(0, w.Count(WM_TIMER));
    Advance(400);
    EXPECT_EQ(1, w.Count(WM_TIMER));
    EXPECT_TRUE(::KillTimer(w.hwnd, 7));
    // A timer that was already killed cannot be killed again.
    EXPECT_FALSE(::KillTimer(w.hwnd, 7));
    Advance(5000);
    EXPECT_EQ(1, w.Count(WM_TIMER));

    HWND hwnd = w.hwnd;
    // A large id built from the handle value is accepted and returned as it was given.
    UINT_PTR id = HandleValue(hwnd) + 0xC123; // "window handle + registered id" style ids
    EXPECT_EQ(id, ::SetTimer(hwnd, id, 100, nullptr));
    ::DestroyWindow(hwnd);
    // Destroying the window removed its timer, so KillTimer finds nothing.
    EXPECT_FALSE(::KillTimer(hwnd, id));
}

TEST_F(CeTimers, IdleLoopWakesForTimersWhileTheScriptWaits)
{
    std::vector<std::pair<UINT_PTR, DWORD>> ticks;
    RecordingWindow w;
    w.onMessage = [&ticks](UINT message, WPARAM wParam) {
        if (message == WM_TIMER)
            ticks.emplace_back(wParam, ::GetTickCount());
    };
    ASSERT_TRUE(w.CreateTop(0, 0, 10, 10));
    DWORD start = ::GetTickCount();
    ::SetTimer(w.hwnd, 1, 1000, nullptr);
    ::SetTimer(w.hwnd, 2, 400, nullptr);
    auto script = std::make_shared<CeTest::ScriptSource>();
    // The script waits 2100 virtual ms and then ends the loop with WM_QUIT 99. Meanwhile the idle
    // loop jumps the clock to each timer deadline.
    script->Wait(2100);
    Ce::SetInputSource(script);
    EXPECT_EQ(99, RunLoop());
    // Timer 2 fires every 400 ms and timer 1 every 1000 ms. At 2000 both are due, and id 1 is
    // delivered first.
    std::vector<std::pair<UINT_PTR, DWORD>> expected{{2, start + 400},  {2, start + 800},  {1, start + 1000},
                                                     {2, start + 1200}, {2, start + 1600}, {1, start + 2000},
                                                     {2, start + 2000}};
    EXPECT_EQ(expected, ticks);
    EXPECT_EQ(start + 2100, ::GetTickCount());
}
