/*
 * Covers time formatting and the virtual clock, Plat's settable values and its record of switches,
 * battery readings, the exception counter's reboot request, the default logger's file, and
 * LibUp/LibDown. Plat, Battery and Exception hold process-wide state, so the tests Reset them
 * before or after use. DefaultLogger writes to a path under the TempDeviceRoot, which the tests
 * read back directly.
 */
#include "QXLibBattery.h"
#include "QXLibClock.h"
#include "QXLibDefaultLogger.h"
#include "QXLibException.h"
#include "QXLibInit.h"
#include "QXLibPlat.h"
#include "QXLibSingleton.h"
#include "QXLibTime.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace QXLib;

TEST(Time, FormatsTheTokensOfEveryCaller)
{
    // Fields are year, month, day, hour, minute and second.
    const Time t = Time::FromFields(2024, 3, 8, 7, 5, 9);
    struct Case { const wchar_t* format; const wchar_t* text; };
    // MS is the short month name, MM the two-digit month and mm the minutes, so case decides
    // between month and minute.
    for (const Case& c : {Case{L"DD MS YYYY hh.mm.ss", L"08 Mar 2024 07.05.09"},
                          Case{L"DD MS YYYY hh:mm:ss", L"08 Mar 2024 07:05:09"}, Case{L"DDMSYYYY", L"08Mar2024"},
                          Case{L"hh:mm", L"07:05"}, Case{L"DD/MM/YYYY hh:mm", L"08/03/2024 07:05"},
                          Case{L"MM/DD/YYYY hh:mm", L"03/08/2024 07:05"}, Case{L"YYYY/MM/DD hh:mm", L"2024/03/08 07:05"}}) {
        EXPECT_EQ(Str(c.text), t.ToStr(c.format)) << Str(c.format).ToUtf8();
    }
    // A month outside 1 to 12 gives "---".
    EXPECT_EQ(Str(L"---"), Str(Time::MonthName(13)));
    EXPECT_EQ(5, t.GetDayOfWeek()); // a Friday
}

TEST(Time, NowComesFromTheClockAndLocalAddsItsOffset)
{
    QXTest::VirtualClock clock;
    Clock::SetVirtualWallTime(Time::FromFields(2023, 12, 31, 23, 30, 0).ToMs());
    Clock::SetVirtualLocalOffsetMinutes(60);
    // Time() reads the virtual wall time unchanged, while ToLocal adds the 60-minute offset: 23:30
    // on 31 Dec becomes 00:30 on 1 Jan 2024.
    EXPECT_EQ(Str(L"31 Dec 2023 23:30:00"), Time().ToStr(L"DD MS YYYY hh:mm:ss"));
    EXPECT_EQ(Str(L"01 Jan 2024 00:30"), Time().ToLocal().ToStr(L"DD MS YYYY hh:mm"));
    // 90 minutes on from 23:30 is 01:00, which Now() picks up from the clock.
    clock.Advance(90 * 60 * 1000);
    EXPECT_EQ(Str(L"01:00"), Time::Now().ToStr(L"hh:mm"));
}

TEST(Plat, ValuesAreSettableAndSwitchesRecorded)
{
    Plat* plat = Plat::Instance();
    plat->Reset();
    EXPECT_EQ(3, plat->GetPlatformType());
    plat->SetPlatformType(5);
    plat->SetAlternativeHardware(true);
    EXPECT_EQ(5, plat->GetPlatformType());
    EXPECT_TRUE(plat->IsAlternativeHardware());

    LedIfc led;
    // LED index 5 and state 3 are rejected; rejected calls add no switch record.
    EXPECT_TRUE(led.SetState(1, 1));
    EXPECT_FALSE(led.SetState(5, 1));
    EXPECT_FALSE(led.SetState(2, 3));
    EXPECT_TRUE(led.Toggle(1));
    EXPECT_TRUE(plat->SetSensorPower(1));
    plat->SetBrightness(140);
    plat->Reboot();
    // Five records: the LED set, the toggle, sensor power, brightness and the reboot.
    const auto switches = plat->GetSwitches();
    ASSERT_EQ(5u, switches.size());
    EXPECT_EQ(Plat::eLed, switches[1].eKind);
    EXPECT_EQ(0, switches[1].nValue); // toggled back off
    // Brightness 140 is stored as 100.
    EXPECT_EQ(100, switches[3].nValue); // clamped
    EXPECT_EQ(1, plat->GetRebootCount());
    EXPECT_EQ(Str(L"001A-2B3C-4D5E"), plat->GetUnitIdStr());
    plat->Reset();
    EXPECT_TRUE(plat->GetSwitches().empty());
}

TEST(Battery, LevelAndStateOfSourceZero)
{
    Battery* b = Battery::Instance();
    // Source 0 reports the level and state set here; source 1 reports -1 as well.
    b->SetLevel(-1);
    b->SetState(Battery::k_nCharging);
    EXPECT_EQ(-1, b->GetLevel(0));
    EXPECT_EQ(1, b->GetState(0));
    EXPECT_EQ(-1, b->GetLevel(1));
    b->Reset();
    EXPECT_EQ(100, b->GetLevel(0));
}

TEST(Exception, CountsAndAsksForARebootAtTheLimitWhenEnabled)
{
    QXTest::LogCapture log;
    Exception::Reset();
    Plat::Instance()->Reset();
    // The reboot request comes only once the count reaches 2 while reboots are enabled.
    Exception::SetRebootLimit(2);
    Exception::Log(0x57, "QXKlvResults", 208);
    EXPECT_EQ(1, Exception::CheckExceptionCount());
    EXPECT_EQ(0, Plat::Instance()->GetRebootCount());
    Exception::SetRebootEnabled(false);
    Exception::Log(0x57, "QXKlvResults", 208);
    EXPECT_EQ(2, Exception::CheckExceptionCount());
    EXPECT_EQ(0, Plat::Instance()->GetRebootCount());
    Exception::SetRebootEnabled(true);
    // The count is already at the limit, so this check alone asks for the reboot.
    Exception::CheckExceptionCount();
    EXPECT_EQ(1, Plat::Instance()->GetRebootCount());
    // The code is logged as eight hex digits.
    EXPECT_TRUE(log.Contains("0x00000057"));
    Exception::Reset();
    Plat::Instance()->Reset();
}

TEST(DefaultLogger, WritesRecordsToTheLogFileUnderTheRoot)
{
    QXTest::TempDeviceRoot root;
    {
        DefaultLogger logger;
        // Records reach the file only between Start and Stop; the logger is destroyed inside the
        // braces before the file is read.
        ASSERT_TRUE(logger.Init());
        ASSERT_TRUE(logger.Start());
        QXLOG(2, "Error creating first page %d", 7);
        logger.Stop();
        QXLOG(2, "after stop");
    }
    const std::string text = root.ReadFile(DefaultLogger::GetLogPath());
    EXPECT_NE(std::string::npos, text.find("Error creating first page 7"));
    EXPECT_NE(std::string::npos, text.find("PlatformTest.cpp"));
    EXPECT_EQ(std::string::npos, text.find("after stop"));
}

// Runs share one file: each start leaves a mark naming the clock that dates the run's lines.
TEST(DefaultLogger, EachStartMarksTheRunAndWhetherItsDatesAreVirtual)
{
    QXTest::TempDeviceRoot root;
    for (bool bVirtual : {false, true}) {
        // The clock is declared before the logger, so it outlives the logger's whole run.
        std::optional<QXTest::VirtualClock> clock;
        if (bVirtual)
            clock.emplace();
        DefaultLogger logger;
        ASSERT_TRUE(logger.Init());
        ASSERT_TRUE(logger.Start());
        QXLOG(1, "inside run %d", bVirtual ? 2 : 1);
    }
    const std::string text = root.ReadFile(DefaultLogger::GetLogPath());
    const std::size_t real = text.find(" run start, real clock ====\n");
    const std::size_t first = text.find("inside run 1");
    const std::size_t virt = text.find("==== 2024-03-18 09:30:00 run start, virtual clock ====\n");
    // The second run's lines are dated with the virtual time, followed by severity and the
    // caller's file name.
    const std::size_t second = text.find("2024-03-18 09:30:00 1 PlatformTest.cpp(");
    ASSERT_NE(std::string::npos, real) << text;
    // Searching backward from the real-clock mark finds its "==== " at offset 0, so the first
    // run's mark starts the file.
    EXPECT_EQ(0u, text.rfind("==== ", real)) << "the mark opens the run";
    EXPECT_LT(real, first);
    EXPECT_LT(first, virt);
    EXPECT_LT(virt, second);
    EXPECT_NE(std::string::npos, text.find("inside run 2", second));
}

namespace {
int g_nAlive = 0;
class Tracked : public ManagedSingleton {
public:
    Tracked() { ++g_nAlive; }
    ~Tracked() override { --g_nAlive; }
};
} // namespace

TEST(Lib, DownDestroysEverySingleton)
{
    LibUp();
    EXPECT_TRUE(IsLibUp());
    // The instance is registered through the manager, so LibDown has to destroy it.
    ManagedSingleton::GetInstance<Tracked>(Guid(L"{11111111-2222-3333-4444-555555555555}"), "Tracked");
    EXPECT_EQ(1, g_nAlive);
    LibDown();
    EXPECT_EQ(0, g_nAlive);
    EXPECT_FALSE(IsLibUp());
}
