/*
 * Converts among a millisecond clock, SYSTEMTIME fields, 100-nanosecond FILETIME ticks and OLE
 * DATE day counts. Each conversion goes through milliseconds since 1970, taken from QXLib::Time,
 * and the fixed offsets below. OLE dates before 1899-12-30 use the sign-split form, with days
 * counting down and the time of day counting up; spans convert to and from a linear day count for
 * arithmetic. GlobalMemoryStatus reads the host's /proc/meminfo, and an atomic test override can
 * replace the memory load it reports.
 */
#include "CeTime.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <string>

#include "QXLibTime.h"

namespace {

// Milliseconds from 1601-01-01, the FILETIME epoch, to 1970-01-01.
constexpr std::int64_t k_nMsFrom1601To1970 = 11644473600000LL;
// Days from 1899-12-30, the OLE epoch, to 1970-01-01.
constexpr double k_dDaysFrom1899To1970 = 25569.0;

// Gregorian rule: 1900 is not a leap year, and 2000 is.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12. IsValid tests the month before calling this, relying on the short-circuit
    // of &&.
    return (m == 2 && IsLeap(y)) ? 29 : days[m - 1];
}

bool IsValid(const SYSTEMTIME& t, int minYear, int maxYear)
{
    // The day of the week is not checked, and it is ignored by the conversions.
    return t.wYear >= minYear && t.wYear <= maxYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000;
}

SYSTEMTIME FromTime(const QXLib::Time& t)
{
    SYSTEMTIME s;
    s.wYear = static_cast<WORD>(t.GetYear());
    s.wMonth = static_cast<WORD>(t.GetMonth());
    s.wDay = static_cast<WORD>(t.GetDay());
    s.wDayOfWeek = static_cast<WORD>(t.GetDayOfWeek());
    s.wHour = static_cast<WORD>(t.GetHour());
    s.wMinute = static_cast<WORD>(t.GetMinute());
    s.wSecond = static_cast<WORD>(t.GetSecond());
    s.wMilliseconds = static_cast<WORD>(t.GetMilliseconds());
    return s;
}

std::int64_t MsOf(const SYSTEMTIME& t)
{
    return QXLib::Time::FromFields(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds).ToMs();
}

std::atomic<int>& LoadOverride()
{
    // -1 means no override. The atomic lets a test set the value while another thread reads it,
    // without a lock.
    static std::atomic<int> load{-1};
    return load;
}

} // namespace

void GetLocalTime(SYSTEMTIME* time)
{
    if (time)
        *time = FromTime(QXLib::Time::Now().ToLocal());
}

void GetSystemTime(SYSTEMTIME* time)
{
    if (time)
        *time = FromTime(QXLib::Time::Now());
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* fileTime)
{
    // FILETIME readings are limited to the years 1601 to 30827.
    if (!time || !fileTime || !IsValid(*time, 1601, 30827)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Example: 1970-01-01 00:00 UTC gives (0 + 11644473600000) * 10000 = 116444736000000000 ticks.
    auto ticks = static_cast<std::uint64_t>(MsOf(*time) + k_nMsFrom1601To1970) * 10000ULL;
    fileTime->dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    fileTime->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* time)
{
    if (!fileTime || !time)
        return FALSE;
    std::uint64_t ticks = (static_cast<std::uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    // Ticks above the largest signed 64-bit value are rejected, so the cast below stays
    // non-negative.
    if (ticks > 0x7FFFFFFFFFFFFFFFULL)
        return FALSE;
    *time = FromTime(QXLib::Time::FromMs(static_cast<std::int64_t>(ticks / 10000ULL) - k_nMsFrom1601To1970));
    return TRUE;
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b)
{
    std::uint64_t x = (static_cast<std::uint64_t>(a->dwHighDateTime) << 32) | a->dwLowDateTime;
    std::uint64_t y = (static_cast<std::uint64_t>(b->dwHighDateTime) << 32) | b->dwLowDateTime;
    // Both pointers must be non-null; the 64-bit tick counts are compared as unsigned values.
    return x < y ? -1 : (x > y ? 1 : 0);
}

int SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date)
{
    if (!time || !date || !IsValid(*time, 100, 9999))
        return FALSE;
    double ms = static_cast<double>(MsOf(*time));
    // Floor rather than truncation keeps the time-of-day fraction non-negative before 1970.
    double days = std::floor(ms / 86400000.0);
    double frac = (ms - days * 86400000.0) / 86400000.0;
    days += k_dDaysFrom1899To1970;
    // Before 1899-12-30 the day counts down while the time of day still counts up.
    *date = days >= 0 ? days + frac : days - frac;
    return TRUE;
}

int VariantTimeToSystemTime(DATE date, SYSTEMTIME* time)
{
    // The accepted range covers the years 100 through 9999.
    if (!time || !std::isfinite(date) || date < -657434.0 || date >= 2958466.0)
        return FALSE;
    double days = std::trunc(date);
    double frac = std::fabs(date - days);
    // The time of day is rounded to whole seconds, so milliseconds are lost; a fraction of 0.5
    // gives 43200 seconds, noon.
    auto seconds = static_cast<std::int64_t>(std::llround(frac * 86400.0));
    auto ms = (static_cast<std::int64_t>(days - k_dDaysFrom1899To1970) * 86400LL + seconds) * 1000LL;
    *time = FromTime(QXLib::Time::FromMs(ms));
    return TRUE;
}

COleDateTimeSpan::COleDateTimeSpan(long days, int hours, int minutes, int seconds)
    : m_span(static_cast<double>(days) + (hours + (minutes + seconds / 60.0) / 60.0) / 24.0)
{
}

COleDateTime::COleDateTime(const SYSTEMTIME& time)
{
    m_status = SystemTimeToVariantTime(&time, &m_dt) ? valid : invalid;
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
{
    SYSTEMTIME t;
    // These bounds keep the WORD casts below from wrapping, for example a month of 65537 turning
    // into 1. Calendar validity is then left to SystemTimeToVariantTime.
    bool inRange = year >= 0 && year <= 0xFFFF && month >= 0 && month <= 0xFFFF && day >= 0 && day <= 0xFFFF && hour >= 0 &&
                   hour < 0xFFFF && minute >= 0 && minute < 0xFFFF && second >= 0 && second < 0xFFFF;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    m_status = inRange && SystemTimeToVariantTime(&t, &m_dt) ? valid : invalid;
}

COleDateTime COleDateTime::GetCurrentTime()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    // Milliseconds are cleared so the current time lands on a whole second.
    t.wMilliseconds = 0;
    return COleDateTime(t);
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& time) const
{
    return m_status == valid && VariantTimeToSystemTime(m_dt, &time);
}

namespace {

int Field(const COleDateTime& d, WORD SYSTEMTIME::*field)
{
    SYSTEMTIME t;
    // Every field reads -1 for an invalid date.
    return d.GetAsSystemTime(t) ? t.*field : -1;
}

// OLE dates before 1899-12-30 count days down but the time of day up; spans work on a
// linear day count.
double Linear(DATE d) { return d >= 0 ? d : std::trunc(d) - (d - std::trunc(d)); }

// Inverse of Linear: for example, a linear -0.75 has floor -1 and becomes -1 - 0.25 = -1.25, which
// is 1899-12-29 06:00.
DATE FromLinear(double v)
{
    double days = std::floor(v);
    return days >= 0 ? v : days - (v - days);
}

} // namespace

int COleDateTime::GetYear() const { return Field(*this, &SYSTEMTIME::wYear); }
int COleDateTime::GetMonth() const { return Field(*this, &SYSTEMTIME::wMonth); }
int COleDateTime::GetDay() const { return Field(*this, &SYSTEMTIME::wDay); }
int COleDateTime::GetHour() const { return Field(*this, &SYSTEMTIME::wHour); }
int COleDateTime::GetMinute() const { return Field(*this, &SYSTEMTIME::wMinute); }
int COleDateTime::GetSecond() const { return Field(*this, &SYSTEMTIME::wSecond); }
int COleDateTime::GetDayOfWeek() const
{
    int d = Field(*this, &SYSTEMTIME::wDayOfWeek);
    // The 0-based Sunday field becomes 1 to 7.
    return d < 0 ? -1 : d + 1;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    // An invalid operand gives a zero span.
    if (m_status != valid || other.m_status != valid)
        return COleDateTimeSpan(0.0);
    return COleDateTimeSpan(Linear(m_dt) - Linear(other.m_dt));
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    COleDateTime r(*this);
    // An invalid date comes back still invalid, with its value unchanged.
    if (m_status == valid)
        r.m_dt = FromLinear(Linear(m_dt) + span.m_span);
    return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const { return *this + COleDateTimeSpan(-span.m_span); }

namespace Ce {
void SetMemoryLoadOverride(int percent) { LoadOverride() = percent; }
} // namespace Ce

void GlobalMemoryStatus(MEMORYSTATUS* status)
{
    if (!status)
        return;
    *status = MEMORYSTATUS{};
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t value = 0;
    std::string unit;
    // /proc/meminfo reports sizes in kibibytes, hence the multiplication by 1024.
    while (meminfo >> key >> value >> unit) {
        if (key == "MemTotal:")
            status->dwTotalPhys = value * 1024;
        else if (key == "MemAvailable:")
            status->dwAvailPhys = value * 1024;
    }
    status->dwTotalVirtual = status->dwTotalPhys;
    status->dwAvailVirtual = status->dwAvailPhys;
    // A zero total leaves the load at 0 instead of dividing by zero. Example: a total of 1000 and
    // 250 available give a load of 75.
    if (status->dwTotalPhys > 0)
        status->dwMemoryLoad = static_cast<DWORD>(100 - status->dwAvailPhys * 100 / status->dwTotalPhys);
    int forced = LoadOverride().load();
    // Any non-negative override replaces the computed load; the memory sizes stay the host's.
    if (forced >= 0)
        status->dwMemoryLoad = static_cast<DWORD>(forced);
}
