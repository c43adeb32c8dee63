/*
 * Keeps one watchdog per program that notes when it started and when a page last signalled use. On
 * Check it decides from those times and the memory load whether to ask the platform for a reboot.
 * The constructor kicks once, so a Check before any page has opened measures from construction.
 */
#include "ResetWatchdog.h"

#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "ToolGlobals.h"

namespace {

// Returns -1 for a date that is not valid, so the log shows -1 rather than a field of a bad
// reading.
int FieldOrInvalid(const COleDateTime& dt, int (COleDateTime::*field)() const)
{
    return dt.GetStatus() == COleDateTime::valid ? (dt.*field)() : -1;
}

bool IsSameDate(const COleDateTime& a, const COleDateTime& b)
{
    // Compares calendar dates only; the time of day plays no part.
    return a.GetDay() == b.GetDay() && a.GetMonth() == b.GetMonth() && a.GetYear() == b.GetYear();
}

} // namespace

ResetWatchdog* ResetWatchdog::Instance()
{
    return QXLib::ManagedSingleton::GetInstance<ResetWatchdog>(g_guidResetWatchdog, "ResetWatchdog");
}

ResetWatchdog::ResetWatchdog()
{
    SetDebugLabel("ResetWatchdog");
    m_dtStart = COleDateTime::GetCurrentTime();
    Kick();
}

void ResetWatchdog::Kick()
{
    m_dtLastKick = COleDateTime::GetCurrentTime();
    QXLOG(0, "Kicked ResetWatchdog at %02d:%02d on %d/%d\n", FieldOrInvalid(m_dtLastKick, &COleDateTime::GetHour),
          FieldOrInvalid(m_dtLastKick, &COleDateTime::GetMinute), FieldOrInvalid(m_dtLastKick, &COleDateTime::GetDay),
          FieldOrInvalid(m_dtLastKick, &COleDateTime::GetMonth));
}

bool ResetWatchdog::Check()
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // A kick that could not be read is taken as now: no rule fires on a reading we lack.
    const COleDateTime lastKick = m_dtLastKick.GetStatus() == COleDateTime::valid ? m_dtLastKick : now;
    const COleDateTime start = m_dtStart.GetStatus() == COleDateTime::valid ? m_dtStart : now;

    MEMORYSTATUS memory;
    GlobalMemoryStatus(&memory);
    const double dHoursSinceKick = (now - lastKick).GetTotalHours();
    const double dHoursRunning = (now - start).GetTotalHours();
    QXLOG(0, "Last kick %1.1f hrs ago, running for %1.1f hrs, mem load %d%%\n", dHoursSinceKick, dHoursRunning,
          static_cast<int>(memory.dwMemoryLoad));

    const bool bDateChanged = !IsSameDate(now, lastKick);
    // The hour limits are strict and the memory limit is inclusive. A kick at 23:30 checked at
    // 00:45 the next day is 1.25 hours on a new date, so it reboots. A load of exactly 99 percent
    // reboots too.
    const bool bReboot = (dHoursSinceKick > k_dMinHoursAfterDateChange && bDateChanged) ||
                         memory.dwMemoryLoad >= k_nMaxMemoryLoad || dHoursSinceKick > k_dMaxHoursSinceKick;
    if (!bReboot) {
        QXLOG(0, "Watchdog OK, no reboot needed\n");
        return false;
    }
    QXLOG(0, "Watchdog barking -- time for a reset\n");
    QXLib::Plat::Instance()->Reboot();
    return true;
}
