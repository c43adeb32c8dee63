// System time, file times, OLE dates and the memory status.

#include <gtest/gtest.h>

#include "CeTime.h"

namespace {

// Builds a SYSTEMTIME from calendar fields, with the time of day defaulting to midnight.
SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    return t;
}

} // namespace

TEST(CeTime, FileTimesRoundTripCompareAndRefuseInvalidDates)
{
    FILETIME a, b;
    SYSTEMTIME first = Make(2026, 12, 17, 10, 20, 30);
    SYSTEMTIME second = Make(2026, 12, 17, 10, 20, 31);
    ASSERT_TRUE(SystemTimeToFileTime(&first, &a));
    ASSERT_TRUE(SystemTimeToFileTime(&second, &b));
    // The times are one second apart, so the comparison gives -1, 1 and 0 in the three orders.
    EXPECT_EQ(-1, CompareFileTime(&a, &b));
    EXPECT_EQ(1, CompareFileTime(&b, &a));
    EXPECT_EQ(0, CompareFileTime(&a, &a));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&a, &back));
    EXPECT_EQ(2026, back.wYear);
    EXPECT_EQ(17, back.wDay);
    EXPECT_EQ(30, back.wSecond);
    // The day of the week is filled in by the round trip, though Make never sets it.
    EXPECT_EQ(4, back.wDayOfWeek); // a Thursday
    SYSTEMTIME bad = Make(2026, 2, 29);
    // 2026 is not a leap year, so 29 February is refused. 2028 is a leap year, but hour 24 is
    // refused.
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &a));
    bad = Make(2028, 2, 29, 24);
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &a));
}

// A date counts days from 1899-12-30 plus the fraction of a day. For example, 1900-01-01 12:00 is
// 2 days plus 0.5, so 2.5.
TEST(CeTime, OleDatesCountDaysFrom1899)
{
    struct Case {
        SYSTEMTIME time;
        double date;
    };
    // For dates before day 0, the time fraction adds to the magnitude. 1899-12-29 06:00 is day -1
    // with a quarter day, encoded as -1.25 rather than -0.75.
    for (const Case& c : {Case{Make(1899, 12, 30), 0.0}, Case{Make(1900, 1, 1, 12), 2.5}, Case{Make(1899, 12, 29, 6), -1.25},
                          Case{Make(2026, 12, 17, 18), 46373.75}}) {
        DATE d = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&c.time, &d));
        EXPECT_DOUBLE_EQ(c.date, d);
        SYSTEMTIME back;
        ASSERT_TRUE(VariantTimeToSystemTime(d, &back));
        EXPECT_EQ(c.time.wYear, back.wYear);
        EXPECT_EQ(c.time.wDay, back.wDay);
        EXPECT_EQ(c.time.wHour, back.wHour);
    }
    SYSTEMTIME bad = Make(2026, 13, 1);
    DATE d = 0;
    EXPECT_FALSE(SystemTimeToVariantTime(&bad, &d));
}

TEST(CeTime, OleDateTimeSpansAndStatus)
{
    COleDateTime later(2026, 12, 17, 12, 0, 0);
    COleDateTime earlier(2026, 12, 16, 10, 0, 0);
    EXPECT_EQ(COleDateTime::valid, later.GetStatus());
    // From the 16th at 10:00 to the 17th at 12:00 is 24 + 2 = 26 hours.
    EXPECT_NEAR(26.0, (later - earlier).GetTotalHours(), 1e-6);
    EXPECT_TRUE(earlier < later);
    COleDateTime old(1899, 12, 29, 6, 0, 0);
    // The span crosses day 0. 06:00 on the 29th to midnight on the 30th is 18 real hours, not the
    // 30 a plain difference of -1.25 and 0 would suggest.
    EXPECT_NEAR(18.0, (COleDateTime(1899, 12, 30, 0, 0, 0) - old).GetTotalHours(), 1e-6);
    EXPECT_EQ(30, (old + COleDateTimeSpan(0, 18, 0, 0)).GetDay());
    COleDateTime invalid(2026, 2, 30, 0, 0, 0);
    EXPECT_EQ(COleDateTime::invalid, invalid.GetStatus());
    // An invalid date gives a zero span, does not equal itself, and reports year -1.
    EXPECT_DOUBLE_EQ(0.0, (later - invalid).GetTotalHours());
    EXPECT_FALSE(invalid == invalid);
    EXPECT_EQ(-1, invalid.GetYear());
}

TEST(CeTime, MemoryLoadCanBeForcedForTests)
{
    MEMORYSTATUS status;
    Ce::SetMemoryLoadOverride(99);
    GlobalMemoryStatus(&status);
    EXPECT_EQ(99u, status.dwMemoryLoad);
    // -1 removes the forced value, so the reported load is a real percentage of at most 100.
    Ce::SetMemoryLoadOverride(-1);
    GlobalMemoryStatus(&status);
    EXPECT_LE(status.dwMemoryLoad, 100u);
}
