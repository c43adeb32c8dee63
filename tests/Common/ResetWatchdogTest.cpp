/*
 * Checks the watchdog's reboot rules against a virtual clock and a virtual platform that counts
 * reboots. The tests expect a reboot once the local date differs from the last kick's and more
 * than an hour has passed since that kick, and also whenever memory load reaches 99 percent. SetUp
 * pins local time to 23:30 with a 40 percent load. TearDown clears the overrides, the platform and
 * the singletons, so each test starts with zero reboots and a new instance.
 */
#include "ResetWatchdog.h"

#include "QXLibClock.h"
#include "QXLibPlat.h"
#include "QXLibSingleton.h"
#include "QXLibTime.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The values are milliseconds, matching the ToMs wall times and the clock advances below.
constexpr std::uint64_t k_nMinute = 60 * 1000;
constexpr std::uint64_t k_nHour = 60 * k_nMinute;

class ResetWatchdogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXLib::Plat::Instance()->Reset();
        // 40 percent sits well under the 99 percent rule, so only the time rules can fire in the
        // timing tests.
        Ce::SetMemoryLoadOverride(40);
        // The local clock reads 23:30; the UTC offset must not matter.
        QXLib::Clock::SetVirtualLocalOffsetMinutes(60);
        // 22:30 UTC plus a 60-minute offset gives 23:30 local time, thirty minutes before the date
        // changes.
        QXLib::Clock::SetVirtualWallTime(QXLib::Time::FromFields(2025, 6, 14, 22, 30, 0).ToMs());
    }
    void TearDown() override
    {
        Ce::SetMemoryLoadOverride(-1);
        QXLib::Plat::Instance()->Reset();
        QXLib::SingletonManager::Instance()->Reset();
    }
    static int Reboots() { return QXLib::Plat::Instance()->GetRebootCount(); }

    QXTest::VirtualClock clock;
};

TEST_F(ResetWatchdogTest, TimeRulesAfterTheLastKick)
{
    struct Case {
        const char* what;
        std::uint64_t elapsed;
        bool bReboot;
    };
    // Worked case: 45 minutes after 23:30 is 00:15, which is a new date but under an hour, so
    // there is no reboot. 75 minutes is 00:45, which meets both rules.
    const Case cases[] = {
        {"same evening", 20 * k_nMinute, false},
        {"00:15 next day, under an hour", 45 * k_nMinute, false},
        {"00:45 next day, over an hour and a new date", 75 * k_nMinute, true},
        {"23:00 next day, a new date", 23 * k_nHour + 30 * k_nMinute, true},
        {"three days later at the same hour", 72 * k_nHour, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets the reboot count and rewinds the wall time, because the previous case
        // moved the clock. The watchdog is built afterwards, so its kick is at 23:30.
        QXLib::Plat::Instance()->Reset();
        QXLib::Clock::SetVirtualWallTime(QXLib::Time::FromFields(2025, 6, 14, 22, 30, 0).ToMs());
        ResetWatchdog watchdog; // kicked at construction, 23:30 local
        clock.Advance(c.elapsed);
        EXPECT_EQ(c.bReboot, watchdog.Check());
        EXPECT_EQ(c.bReboot ? 1 : 0, Reboots());
    }
}

TEST_F(ResetWatchdogTest, AKickBeforeTheSuspendDefersTheDateRule)
{
    ResetWatchdog watchdog;
    clock.Advance(50 * k_nMinute); // 00:20, a page opens
    watchdog.Kick();
    clock.Advance(50 * k_nMinute); // 01:10: date changed since start, but not since the kick
    EXPECT_FALSE(watchdog.Check());
    clock.Advance(23 * k_nHour); // 00:10 the day after: a new date, over an hour since the kick
    EXPECT_TRUE(watchdog.Check());
}

// At 98 there is no reboot, while 99 and 100 each reboot. Check keeps working after a reboot, so
// the count reaches 2.
TEST_F(ResetWatchdogTest, MemoryLoadOf99PercentReboots)
{
    ResetWatchdog watchdog;
    Ce::SetMemoryLoadOverride(98);
    EXPECT_FALSE(watchdog.Check());
    Ce::SetMemoryLoadOverride(99);
    EXPECT_TRUE(watchdog.Check());
    Ce::SetMemoryLoadOverride(100);
    EXPECT_TRUE(watchdog.Check());
    EXPECT_EQ(2, Reboots());
}

TEST_F(ResetWatchdogTest, InstanceIsOneObjectAndFallsBackWhenRegistrationFails)
{
    ResetWatchdog* first = ResetWatchdog::Instance();
    EXPECT_EQ(first, ResetWatchdog::Instance());

    // After the reset, the next Instance call must register again, so the forced registration
    // failure below takes effect.
    QXLib::SingletonManager::Instance()->Reset();
    QXLib::SingletonManager::Instance()->FailRegistrations(true);
    QXTest::LogCapture log;
    ResetWatchdog* fallback = ResetWatchdog::Instance();
    ASSERT_NE(nullptr, fallback);
    EXPECT_TRUE(log.Contains("Using fallback static ResetWatchdog instance"));
    // Registration failure is switched off again so later tests register normally.
    QXLib::SingletonManager::Instance()->FailRegistrations(false);
}

} // namespace
