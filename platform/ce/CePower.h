#pragma once
// Where power notifications come from. The host picks a source: on Linux the instrument
// never suspends, so the default source never reports anything; tests and the headless
// front end use a scripted source that reports what the script asks (a power cycle is one
// resume record). With no source at all, requesting power notifications fails, which is
// the device's "no power notifications on this system".

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "CeTypes.h"

namespace Ce {

struct PowerNotification {
    DWORD message = 0; // PBT_TRANSITION, PBT_RESUME, PBT_POWERSTATUSCHANGE, PBT_POWERINFOCHANGE
    DWORD flags = 0;
    std::wstring stateName;
};

class PowerSource {
public:
    virtual ~PowerSource() = default;
    // The next notification within the time-out (on the one clock); false on time-out.
    virtual bool Read(PowerNotification& out, std::uint32_t timeoutMs) = 0;
    // The next notification if one is there, without waiting; quick enough for a clock predicate.
    virtual bool TryRead(PowerNotification& out) = 0;
};

// The Linux host: waits out every read.
class NeverResumingPowerSource : public PowerSource {
public:
    bool Read(PowerNotification& out, std::uint32_t timeoutMs) override;
    bool TryRead(PowerNotification&) override { return false; }
};

// Reports what it is told, in order; thread-safe.
class ScriptedPowerSource : public PowerSource {
public:
    void Push(const PowerNotification& n);
    // A power cycle: one resume record.
    void Resume();
    bool Read(PowerNotification& out, std::uint32_t timeoutMs) override;
    bool TryRead(PowerNotification& out) override;
    std::size_t Pending() const;

private:
    mutable std::mutex m_mutex;
    std::deque<PowerNotification> m_pending;
};

// The default is a NeverResumingPowerSource; null means "no power notifications".
void SetPowerSource(std::shared_ptr<PowerSource> source);
std::shared_ptr<PowerSource> GetPowerSource();

} // namespace Ce
