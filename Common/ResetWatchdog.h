#pragma once
// ResetWatchdog: decides at each resume whether the instrument should reboot instead of
// carrying on. The instrument is rarely switched off for good, so a program may otherwise run
// for days; a reboot is asked for when the last page was opened before midnight and over an
// hour ago, when memory is nearly exhausted, or when no page was opened for two days.

#include "CeTime.h"
#include "QXLibSingleton.h"

class ResetWatchdog : public QXLib::ManagedSingleton {
public:
    static constexpr double k_dMinHoursAfterDateChange = 1.0;
    static constexpr double k_dMaxHoursSinceKick = 48.0;
    static constexpr DWORD k_nMaxMemoryLoad = 99; // percent

    // Never null: falls back to a static instance when the singleton cannot be registered.
    static ResetWatchdog* Instance();

    ResetWatchdog();
    ~ResetWatchdog() override = default;

    // Every page initialisation records itself as the last sign of use.
    void Kick();
    // Asks the platform for a reboot when one of the rules holds; true when it did.
    bool Check();

private:
    COleDateTime m_dtLastKick;
    COleDateTime m_dtStart;
};
