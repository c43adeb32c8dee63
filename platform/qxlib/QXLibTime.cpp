/*
 * Converts between milliseconds since 1970 UTC and calendar fields using integer day arithmetic,
 * and formats the fields by token. SetFromMs splits a count into whole days and a time of day and
 * fills the date through CivilFromDays. ToMs goes back through DaysFromCivil. ToLocal shifts the
 * instant by the clock's local offset and marks the result local. A default-constructed Time reads
 * the wall clock.
 */
#include "QXLibTime.h"

#include "QXLibClock.h"

#include <cstdio>
#include <cstring>

namespace QXLib {
namespace {

constexpr std::int64_t k_nMsPerDay = 86400000;

// Civil calendar from days since 1970-01-01 and back (proleptic Gregorian), free of the
// host's time zone so results repeat everywhere.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    // Shifts the count to start on March 1 of year 0 so that the leap day ends each year; 146097
    // is the number of days in 400 years. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp
    // 10, hence d 1, m 1 and y 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

std::int64_t DaysFromCivil(int y, int m, int d)
{
    // January and February count with the previous year, matching the March-based year used in
    // CivilFromDays.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

Time::Time() { SetFromMs(Clock::GetWallTimeMs()); }

Time Time::FromMs(std::int64_t utcMs)
{
    Time t;
    t.SetFromMs(utcMs);
    return t;
}

Time Time::FromFields(int year, int month, int day, int hour, int minute, int second, int ms)
{
    Time t;
    t.m_nYear = year;
    t.m_nMonth = month;
    t.m_nDay = day;
    t.m_nHour = hour;
    t.m_nMinute = minute;
    t.m_nSecond = second;
    t.m_nMs = ms;
    return t;
}

void Time::SetFromMs(std::int64_t ms)
{
    // Division truncates toward zero, so a negative remainder borrows a day: -1 ms gives day -1
    // and rest 86399999, which is 23:59:59.999.
    std::int64_t days = ms / k_nMsPerDay;
    std::int64_t rest = ms % k_nMsPerDay;
    if (rest < 0) {
        rest += k_nMsPerDay;
        --days;
    }
    CivilFromDays(days, m_nYear, m_nMonth, m_nDay);
    m_nHour = static_cast<int>(rest / 3600000);
    m_nMinute = static_cast<int>(rest / 60000 % 60);
    m_nSecond = static_cast<int>(rest / 1000 % 60);
    m_nMs = static_cast<int>(rest % 1000);
}

std::int64_t Time::ToMs() const
{
    return DaysFromCivil(m_nYear, m_nMonth, m_nDay) * k_nMsPerDay + m_nHour * 3600000LL + m_nMinute * 60000LL +
           m_nSecond * 1000LL + m_nMs;
}

Time Time::ToLocal() const
{
    if (m_bLocal) return *this;
    const std::int64_t utc = ToMs();
    // The offset in minutes is taken for this UTC instant and added before the fields are rebuilt.
    Time t = FromMs(utc + Clock::GetLocalOffsetMinutes(utc) * 60000LL);
    t.m_bLocal = true;
    return t;
}

int Time::GetDayOfWeek() const
{
    const std::int64_t days = DaysFromCivil(m_nYear, m_nMonth, m_nDay);
    // 0 is Sunday: day 0 gives (0+11)%7 = 4, Thursday; days%7 lies in -6..6, so adding 11 keeps
    // the value positive before the final modulo.
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

const wchar_t* Time::MonthName(int month)
{
    static const wchar_t* const k_aszNames[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    return month >= 1 && month <= 12 ? k_aszNames[month - 1] : L"---";
}

Str Time::ToStr(const wchar_t* format) const
{
    Str out;
    if (!format) return out;
    struct Token {
        const wchar_t* szText;
        int nValue;
        int nWidth; // 0: the month name
    };
    // YYYY precedes YY so that the longer token wins; matching is case-sensitive, so "mm" is
    // minutes and "MM" is the month.
    const Token tokens[] = {{L"YYYY", m_nYear, 4},  {L"YY", m_nYear % 100, 2}, {L"MS", m_nMonth, 0},
                            {L"MM", m_nMonth, 2},   {L"DD", m_nDay, 2},        {L"hh", m_nHour, 2},
                            {L"mm", m_nMinute, 2},  {L"ss", m_nSecond, 2}};
    for (const wchar_t* p = format; *p;) {
        const Token* match = nullptr;
        for (const Token& t : tokens) {
            if (std::wcsncmp(p, t.szText, std::wcslen(t.szText)) == 0) {
                match = &t;
                break;
            }
        }
        // Any character that starts no token is copied as is.
        if (!match) {
            out += *p++;
            continue;
        }
        // Width 0 inserts the month name ("Jan" for 1, "---" out of range); other tokens are
        // zero-padded to their width, so hour 9 with "hh" gives "09".
        out += match->nWidth == 0 ? Str(MonthName(match->nValue)) : FmtStr(L"%0*d", match->nWidth, match->nValue);
        p += std::wcslen(match->szText);
    }
    return out;
}

} // namespace QXLib
