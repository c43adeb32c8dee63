#pragma once
// The device's backlight driver. Its levels live in the registry key "\ControlPanel\BackLight"
// (integer values "OnLevel" and "DimLevel", root 2); the driver applies them again whenever
// the named event "BackLightChangeEvent" is signalled. Tests and the front end read the
// levels last applied.

#include "QXLibClock.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace Ce {

class BacklightDriver {
public:
    static constexpr const wchar_t* k_szKey = L"\\ControlPanel\\BackLight";
    static constexpr const wchar_t* k_szOnLevel = L"OnLevel";
    static constexpr const wchar_t* k_szDimLevel = L"DimLevel";
    static constexpr const wchar_t* k_szChangeEvent = L"BackLightChangeEvent";

    // Writes the levels when the key has neither value yet (a fresh device root).
    static bool InstallDefaults(int onLevel = 8, int dimLevel = 3);

    BacklightDriver() = default;
    ~BacklightDriver();
    BacklightDriver(const BacklightDriver&) = delete;
    BacklightDriver& operator=(const BacklightDriver&) = delete;

    // The driver thread: waits for the event (seeing a stop within 250 ms) and applies.
    bool Start();
    void Stop();
    // Reads both levels from the registry and applies them; false when either is missing.
    bool Apply();

    int GetOnLevel() const { return m_nOnLevel.load(); }
    int GetDimLevel() const { return m_nDimLevel.load(); }
    int GetApplyCount() const { return m_nApplied.load(); }

private:
    QXLib::ClockThread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nOnLevel{-1};
    std::atomic<int> m_nDimLevel{-1};
    std::atomic<int> m_nApplied{0};
};

} // namespace Ce
