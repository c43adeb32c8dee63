#pragma once
// QXLib::Time: a moment read from the one clock, in UTC or converted to local time, and its
// text by a format of tokens: YYYY year, YY two-digit year, MM month, MS month name ("Jan"),
// DD day, hh hour (24 h), mm minute, ss second; any other character stands for itself.

#include "QXLibStr.h"

#include <cstdint>

namespace QXLib {

class Time {
public:
    // The moment now, in UTC.
    Time();
    // A moment given in milliseconds since 1970-01-01 00:00:00 UTC.
    static Time FromMs(std::int64_t utcMs);
    // A calendar reading taken as it stands (month 1..12; no time zone applied).
    static Time FromFields(int year, int month, int day, int hour, int minute, int second, int ms = 0);
    static Time Now() { return Time(); }

    // The same moment in local time (the clock's offset); a local time stays as it is.
    Time ToLocal() const;
    bool IsLocal() const { return m_bLocal; }

    Str ToStr(const wchar_t* format) const;

    int GetYear() const { return m_nYear; }
    int GetMonth() const { return m_nMonth; }   // 1..12
    int GetDay() const { return m_nDay; }       // 1..31
    int GetHour() const { return m_nHour; }
    int GetMinute() const { return m_nMinute; }
    int GetSecond() const { return m_nSecond; }
    int GetMilliseconds() const { return m_nMs; }
    int GetDayOfWeek() const;                   // 0 Sunday .. 6 Saturday
    // Milliseconds since 1970 of the calendar reading (UTC for a UTC time).
    std::int64_t ToMs() const;

    // "Jan".."Dec"; "---" for any other month.
    static const wchar_t* MonthName(int month);

private:
    void SetFromMs(std::int64_t ms);

    int m_nYear = 1970, m_nMonth = 1, m_nDay = 1, m_nHour = 0, m_nMinute = 0, m_nSecond = 0, m_nMs = 0;
    bool m_bLocal = false;
};

} // namespace QXLib
