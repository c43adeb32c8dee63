#pragma once
// What the front ends do to the instrument besides keys: power cycle, cards, battery, clock,
// free space. Shared by the key script and the window's extra keys.

#include <cstdint>
#include <memory>
#include <string>

#include "CePower.h"

namespace QXFrontend {

class DeviceControls {
public:
    // The power source the program's power watcher reads (installed with Ce::SetPowerSource).
    explicit DeviceControls(std::shared_ptr<Ce::ScriptedPowerSource> power);

    // One resume notification, as after the instrument was switched off and on.
    void PowerCycle();
    bool HasPendingPowerNotification() const;

    // A card goes in: the files it held when it came out come back with it.
    bool InsertCard(const std::string& name, std::string& error);
    // A card comes out: its folder leaves the device root but its files are kept aside.
    bool RemoveCard(const std::string& name, std::string& error);
    bool IsCardPresent(const std::string& name) const;

    // Battery level 0..100 and state (1 charging, 0 discharging, -1 unchanged).
    void SetBattery(int level, int state);
    // The instrument's local time, ms since 1970; only the virtual clock can be set.
    bool SetClock(std::int64_t localMs, std::string& error);
    // Free bytes reported for a volume; negative: the real free space again.
    void SetFreeSpace(const std::string& volume, std::int64_t bytes);

private:
    std::shared_ptr<Ce::ScriptedPowerSource> m_power;
};

} // namespace QXFrontend
