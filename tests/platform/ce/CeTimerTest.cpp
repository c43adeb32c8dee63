// Timers on the virtual clock.

#include "CeTestSupport.h"
#include "QXLibClock.h"

using CeTest::RecordingWnd;

namespace {

class CeTimers : public CeTest::WindowTest {
protected:
    void Advance(std::uint32_t ms)
    {
        QXLib::Clock::Advance(ms);
        Drain();
    }
};

class TickRecorder : public CWnd {
public:
    std::vector<std::pair<UINT_PTR, DWORD>> ticks;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER)
            ticks.emplace_back(wParam, ::GetTickCount());
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

} // namespace

TEST_F(CeTimers, FiresAtItsIntervalWithoutCatchUpBursts)
{
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    Drain();
    EXPECT_EQ(1u, w.SetTimer(1, 1000));
    Advance(999);
    EXPECT_EQ(0, w.Count(WM_TIMER));
    Advance(1);
    EXPECT_EQ(1, w.Count(WM_TIMER));
    Advance(2500); // late: one tick, not two
    EXPECT_EQ(2, w.Count(WM_TIMER));
    Advance(999);
    EXPECT_EQ(2, w.Count(WM_TIMER));
    Advance(1);
    EXPECT_EQ(3, w.Count(WM_TIMER));
}

TEST_F(CeTimers, SameIdRestartsKillStopsAndTimersDieWithTheirWindow)
{
    RecordingWnd w;
    ASSERT_TRUE(w.CreateTop());
    Drain();
    w.SetTimer(7, 1000);
    Advance(600);
    w.SetTimer(7, 1000); // restarts
    Advance(600);
    EXPECT_EQ(0, w.Count(WM_TIMER));
    Advance(400);
    EXPECT_EQ(1, w.Count(WM_TIMER));
    EXPECT_TRUE(w.KillTimer(7));
    EXPECT_FALSE(w.KillTimer(7));
    Advance(5000);
    EXPECT_EQ(1, w.Count(WM_TIMER));

    HWND hwnd = w.m_hWnd;
    UINT_PTR id = HandleValue(hwnd) + 0xC123; // "window handle + registered id" style ids
    EXPECT_EQ(id, ::SetTimer(hwnd, id, 100, nullptr));
    w.DestroyWindow();
    EXPECT_FALSE(::KillTimer(hwnd, id));
}

TEST_F(CeTimers, IdleLoopWakesForTimersWhileTheScriptWaits)
{
    TickRecorder w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, L"t", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    DWORD start = ::GetTickCount();
    w.SetTimer(1, 1000);
    w.SetTimer(2, 400);
    auto script = std::make_shared<CeTest::ScriptSource>();
    script->Wait(2100);
    Ce::SetInputSource(script);
    EXPECT_EQ(99, RunLoop());
    std::vector<std::pair<UINT_PTR, DWORD>> expected{{2, start + 400},  {2, start + 800},  {1, start + 1000},
                                                     {2, start + 1200}, {2, start + 1600}, {1, start + 2000},
                                                     {2, start + 2000}};
    EXPECT_EQ(expected, w.ticks);
    EXPECT_EQ(start + 2100, ::GetTickCount());
}
