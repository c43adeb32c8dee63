/*
 * Tests for the power-down watcher: it keeps a list of registered windows and, on each resume,
 * posts g_nPowerCycledMsg to every live one, newest first, with a sequence code in wParam. A
 * resume can come from the scripted power source, a named resume event when there is no source, or
 * a four-key chord on the alternative hardware. The static PreOnPowerCycled and PostOnPowerCycled
 * steps are checked apart from the watcher: splash screen, LEDs, front-end resets, calibration and
 * reboots. Each test gets fresh platform, exception and singleton state and a virtual clock from
 * the fixture.
 */
#include "PowerDownEvent.h"

#include "CWnd.h"
#include "DataAcquisition.h"
#include "CeHost.h"
#include "CeInput.h"
#include "CePower.h"
#include "CeTime.h"
#include "CeWinApi.h"
#include "QXDialog.h"
#include "QXLibClock.h"
#include "QXLibException.h"
#include "QXLibPlat.h"
#include "QXLibSingleton.h"
#include "QXSplash.h"
#include "TestSupport.h"
#include "ToolGlobals.h"
#include "QXAfeHw.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Posted = std::vector<std::pair<HWND, int>>; // window, sequence code

// Fixture shared by both test classes here; member order matters because the clock must outlive
// the windows and power source.
class PowerDownEventTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the clock and m_source already exist when the
    // source is installed.
    PowerDownEventTest()
    {
        Ce::ResetForTests();
        Ce::SetUiThread();
        // A load of 40 keeps the watchdog quiet; the reboot test shows 99 triggers a reboot.
        Ce::SetMemoryLoadOverride(40);
        QXLib::Plat::Instance()->Reset();
        QXLib::Exception::Reset();
        QXLib::SingletonManager::Instance()->Reset();
        Ce::SetPowerSource(m_source);
    }
    // The windows go first, while UI-thread state still exists. A source that never resumes then
    // replaces the scripted one, so nothing outlives the test and wakes a watcher.
    ~PowerDownEventTest() override
    {
        m_windows.clear();
        Ce::ResetForTests();
        Ce::SetPowerSource(std::make_shared<Ce::NeverResumingPowerSource>());
        Ce::SetMemoryLoadOverride(-1);
        QXLib::Plat::Instance()->Reset();
        QXLib::Exception::Reset();
        QXLib::SingletonManager::Instance()->Reset();
        QXSplash::HideSplashScreen();
    }

    // Creates a small popup owned by the fixture and returns its handle; the CWnd lives until the
    // fixture clears m_windows.
    HWND NewWindow()
    {
        auto wnd = std::make_unique<CWnd>();
        EXPECT_TRUE(wnd->CreateEx(0, nullptr, L"page", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
        m_windows.push_back(std::move(wnd));
        return m_windows.back()->GetSafeHwnd();
    }

    // The power-cycle messages waiting in this thread's queue, in order.
    static Posted TakePosted()
    {
        Posted posted;
        MSG msg;
        // Only the power-cycle message is removed, leaving other queued messages alone; wParam is
        // the sequence code and lParam must always be zero.
        while (::PeekMessage(&msg, nullptr, g_nPowerCycledMsg, g_nPowerCycledMsg, PM_REMOVE)) {
            EXPECT_EQ(0, msg.lParam);
            posted.emplace_back(msg.hwnd, static_cast<int>(msg.wParam));
        }
        return posted;
    }

    // Lets the watcher run until it has posted count messages (a notification wakes its read
    // at once); gives up after 5 s of virtual time.
    static Posted WaitForPosted(std::size_t count)
    {
        Posted posted;
        QXTest::RunUntil(
            [&] {
                Posted more = TakePosted();
                posted.insert(posted.end(), more.begin(), more.end());
                return posted.size() >= count;
            },
            5000);
        return posted;
    }

    QXTest::VirtualClock m_clock; // first in, last out
    std::shared_ptr<Ce::ScriptedPowerSource> m_source = std::make_shared<Ce::ScriptedPowerSource>();
    std::vector<std::unique_ptr<CWnd>> m_windows;
};

// In these expectations the newest window gets 0, the oldest 1, any between 3, and a sole window
// 2.
TEST_F(PowerDownEventTest, SequenceCodesGoNewestFirst)
{
    CPowerDownEvent power;
    const HWND a = NewWindow(), b = NewWindow(), c = NewWindow();

    power.Register(a);
    power.Signal();
    EXPECT_EQ((Posted{{a, 2}}), TakePosted()) << "a single window does the first and the last steps";

    power.Register(b);
    power.Signal();
    EXPECT_EQ((Posted{{b, 0}, {a, 1}}), TakePosted());

    power.Register(c);
    power.Signal();
    EXPECT_EQ((Posted{{c, 0}, {b, 3}, {a, 1}}), TakePosted());
}

// a's second Register keeps a single entry, so the list is a, b, c. Removing b leaves a, c, and d
// fills the freed last slot, giving d, c, a newest first.
TEST_F(PowerDownEventTest, ClientListKeepsOneEntryPerWindowAndReusesFreedEntries)
{
    CPowerDownEvent power;
    const HWND a = NewWindow(), b = NewWindow(), c = NewWindow(), d = NewWindow();
    power.Register(a);
    power.Register(b);
    power.Register(a);
    power.Register(c);
    power.UnRegister(b); // c moves forward, the freed entry is the last
    power.UnRegister(NewWindow()); // not a client: nothing changes
    power.Register(d);   // takes the freed entry: still the newest
    power.Signal();
    EXPECT_EQ((Posted{{d, 0}, {c, 3}, {a, 1}}), TakePosted());
}

// b is destroyed but still registered, yet a alone receives 2, the sole-window code. The codes are
// counted over live windows only.
TEST_F(PowerDownEventTest, DestroyedWindowsAndDisabledPostingGetNothing)
{
    CPowerDownEvent power;
    const HWND a = NewWindow(), b = NewWindow();
    power.Register(a);
    power.Register(b);
    ASSERT_TRUE(::DestroyWindow(b)); // never unregistered
    power.Signal();
    EXPECT_EQ((Posted{{a, 2}}), TakePosted());

    // While posting is disabled a signal is dropped, not queued: nothing arrives after
    // EnableSignal until the next Signal.
    power.DisableSignal();
    power.Signal();
    EXPECT_TRUE(TakePosted().empty());
    power.EnableSignal();
    power.Signal();
    EXPECT_EQ((Posted{{a, 2}}), TakePosted());
}

// Both pushed notifications are queued ahead of the resume, so the watcher logs them before it
// posts.
TEST_F(PowerDownEventTest, AResumeFromThePowerSourceReachesTheRegisteredWindows)
{
    QXTest::LogCapture log;
    CPowerDownEvent power;
    const HWND a = NewWindow(), b = NewWindow();
    power.Register(a);
    power.Register(b);

    Ce::PowerNotification other;
    other.message = 0x40; // no power message the watcher knows
    m_source->Push(other);
    Ce::PowerNotification transition;
    transition.message = PBT_TRANSITION;
    transition.flags = 0x00120000;
    m_source->Push(transition);
    m_source->Resume();
    EXPECT_EQ((Posted{{b, 0}, {a, 1}}), WaitForPosted(2));

    m_source->Resume();
    EXPECT_EQ((Posted{{b, 0}, {a, 1}}), WaitForPosted(2)) << "every resume posts again";
    EXPECT_TRUE(log.Contains("Invalid PM message 64"));
    // The transition flags 0x00120000 appear in the log in decimal.
    EXPECT_TRUE(log.Contains("DoPwrTransition(1179648)"));

    // After ShutDown the thread is gone. A later resume is given 300 ms of clock time to show that
    // nothing is posted.
    power.ShutDown();
    EXPECT_FALSE(power.IsThreadRunning());
    m_source->Resume();
    QXLib::Clock::Sleep(300);
    EXPECT_TRUE(TakePosted().empty()) << "no watching after the shut-down";
}

// A shut-down must not wait out the watcher's read: on the virtual clock nothing else would
// end it, and a headless run would idle in real time at exit.
TEST_F(PowerDownEventTest, AWakeEndsAQueueReadAtOnceAndLaterNotificationsStillArrive)
{
    // The queue is used without a watcher: Wake must end a pending Read with nullptr, leaving the
    // virtual clock where it was.
    CPowerDownEvent::MessageQueue queue;
    ASSERT_TRUE(queue.IsValid());
    const std::uint64_t start = QXLib::Clock::GetTickCount64();
    queue.Wake();
    EXPECT_EQ(nullptr, queue.Read()) << "the wake-up is no notification";
    EXPECT_EQ(start, QXLib::Clock::GetTickCount64()) << "the read did not run out its time";

    m_source->Resume();
    const POWER_BROADCAST* notification = queue.Read();
    ASSERT_NE(nullptr, notification);
    EXPECT_EQ(PBT_RESUME, notification->Message);
    EXPECT_EQ(start, QXLib::Clock::GetTickCount64());
}

TEST_F(PowerDownEventTest, WithoutPowerNotificationsTheResumeEventIsWatched)
{
    // With no power source the watcher still starts and waits on the named resume event instead.
    Ce::SetPowerSource(nullptr);
    CPowerDownEvent power;
    EXPECT_TRUE(power.IsThreadRunning());
    const HWND a = NewWindow();
    power.Register(a);
    QXLib::Event(L"PowerResumeEvent").Set();
    EXPECT_EQ((Posted{{a, 2}}), WaitForPosted(1));
}

// Keys 1, 3, 7 and 9 held together form the chord; a sole window gets 2.
TEST_F(PowerDownEventTest, FourDigitKeysSimulateOneResumeOnTheAlternativeHardware)
{
    QXLib::Plat::Instance()->SetAlternativeHardware(true);
    CPowerDownEvent power;
    const HWND a = NewWindow();
    power.Register(a);
    for (BYTE key : {'1', '3', '7'})
        ::keybd_event(key, 0, 0, 0);
    QXLib::Clock::Sleep(300);
    EXPECT_TRUE(TakePosted().empty()) << "three keys are not the chord";

    ::keybd_event('9', 0, 0, 0);
    EXPECT_EQ((Posted{{a, 2}}), WaitForPosted(1));
    QXLib::Clock::Sleep(300);
    EXPECT_TRUE(TakePosted().empty()) << "holding the chord resumes once";
    // The watcher is waiting for the keys to go; a shut-down must not wait for them.
    power.ShutDown();
    EXPECT_FALSE(power.IsThreadRunning());
    // The keys are released only after ShutDown, so the watcher is still waiting on held keys when
    // it is stopped.
    for (BYTE key : {'1', '3', '7', '9'})
        ::keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

// Instance gives the same pointer each call, and its watcher is already running.
TEST_F(PowerDownEventTest, InstanceIsOneRunningWatcher)
{
    CPowerDownEvent* power = CPowerDownEvent::Instance();
    EXPECT_EQ(power, CPowerDownEvent::Instance());
    EXPECT_TRUE(power->IsThreadRunning());
    QXLib::SingletonManager::Instance()->Reset(); // destroys it, stopping its watcher
}

class PowerCycleStepsTest : public PowerDownEventTest {
protected:
    // LED states 1 to 4 from the platform, in order.
    static std::vector<int> Leds()
    {
        std::vector<int> leds;
        for (int led = 1; led <= 4; ++led)
            leds.push_back(QXLib::Plat::Instance()->GetLed(led));
        return leds;
    }
};

// The steps are called directly with a null window, as the watcher would for a first, a middle and
// a last window.
TEST_F(PowerCycleStepsTest, FirstWindowBringsUpAndLastWindowFinishes)
{
    QXDialog::SetScreenMode(1);
    auto& acquisition = DataAcquisition::Simulated();
    acquisition.ResetForTests();
    QXAfe::Hw::Instance()->ResetForTests();
    QXTest::LogCapture log;
    // The first step shows the splash, lights LEDs 1 to 3 and resets the front end once.
    CPowerDownEvent::PreOnPowerCycled(CPowerDownEvent::eSeqFirst, nullptr);
    EXPECT_TRUE(QXSplash::IsShown());
    EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), Leds());
    EXPECT_EQ(1, QXAfe::Hw::Instance()->GetResetCount());

    CPowerDownEvent::PreOnPowerCycled(CPowerDownEvent::eSeqMiddle, nullptr);
    CPowerDownEvent::PostOnPowerCycled(CPowerDownEvent::eSeqFirst, nullptr);
    CPowerDownEvent::PostOnPowerCycled(CPowerDownEvent::eSeqMiddle, nullptr);
    EXPECT_TRUE(QXSplash::IsShown()) << "the splash stays up until the last window";
    EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), Leds());
    EXPECT_EQ(1, acquisition.GetCalibration()->GetLoadCount()) << "the first window loads the calibration";
    EXPECT_EQ(std::vector<std::string>{"StartDsp"}, acquisition.GetCalls()) << "and starts the signal processor";

    // The last window hides the splash, turns every LED off and resets the front end a second time
    // without rebooting.
    CPowerDownEvent::PreOnPowerCycled(CPowerDownEvent::eSeqLast, nullptr);
    CPowerDownEvent::PostOnPowerCycled(CPowerDownEvent::eSeqLast, nullptr);
    EXPECT_FALSE(QXSplash::IsShown());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Leds());
    EXPECT_EQ(0, QXLib::Plat::Instance()->GetRebootCount());
    EXPECT_EQ(2, QXAfe::Hw::Instance()->GetResetCount()) << "the last window resets the front end again";

    // One entry per cycle that the log file keeps with traces off.
    int cycles = 0;
    for (const auto& r : log.Records())
        if (r.severity >= 1 && r.text == "Power cycled: resuming")
            ++cycles;
    EXPECT_EQ(1, cycles);
}

// Screen mode 2 with platform type 5 lights the fourth LED as well; the sole-window code does both
// the bring-up and the finish.
TEST_F(PowerCycleStepsTest, SingleWindowOnTheWideScreenAlsoSwitchesTheFourthLed)
{
    QXDialog::SetScreenMode(2);
    QXLib::Plat::Instance()->SetPlatformType(5);
    CPowerDownEvent::PreOnPowerCycled(CPowerDownEvent::eSeqOnly, nullptr);
    EXPECT_TRUE(QXSplash::IsShown());
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), Leds());
    CPowerDownEvent::PostOnPowerCycled(CPowerDownEvent::eSeqOnly, nullptr);
    EXPECT_FALSE(QXSplash::IsShown());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), Leds());
    // The fixture does not reset the screen mode, so the test restores mode 1 itself.
    QXDialog::SetScreenMode(1);
}

TEST_F(PowerCycleStepsTest, RebootsOnlyForALoggedExceptionWithRebootEnabledOrTheWatchdog)
{
    struct Case {
        const char* what;
        int exceptions;
        bool bRebootEnabled;
        int memoryLoad;
        int reboots;
    };
    // Only a logged exception with reboot enabled, or a memory load of 99, reboots. The reboot log
    // line appears only in the exception case.
    const Case cases[] = {
        {"no exception, reboot enabled", 0, true, 40, 0},
        {"no exception, reboot disabled", 0, false, 40, 0},
        {"exception, reboot disabled", 1, false, 40, 0},
        {"exception, reboot enabled", 1, true, 40, 1},
        {"watchdog: memory nearly full", 0, true, 99, 1},
    };
    // Each case starts from reset platform and exception state, so counts from one case never
    // reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QXLib::Plat::Instance()->Reset();
        QXLib::Exception::Reset();
        QXLib::Exception::SetRebootLimit(100);
        for (int i = 0; i < c.exceptions; ++i)
            QXLib::Exception::Log(0, __FILE__, __LINE__);
        QXLib::Exception::SetRebootEnabled(c.bRebootEnabled);
        Ce::SetMemoryLoadOverride(c.memoryLoad);
        QXTest::LogCapture log;
        CPowerDownEvent::PreOnPowerCycled(CPowerDownEvent::eSeqMiddle, nullptr);
        EXPECT_EQ(c.reboots, QXLib::Plat::Instance()->GetRebootCount());
        EXPECT_EQ(c.exceptions > 0 && c.bRebootEnabled, log.Contains("Rebooting due to exception logged before power cycled"));
    }
}

} // namespace
