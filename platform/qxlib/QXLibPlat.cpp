/*
 * Plat is one process-wide model of the device hardware: platform and model, LEDs, brightness,
 * sensor power, reboots and unit id, all guarded by m_mutex. Each change made through the hardware
 * calls is also appended to a switch log that tests read with GetSwitches and empty with
 * ClearSwitches. Reset restores the starting values. The Set calls for type, model, hardware
 * variant and unit id change state without adding to the log. LedIfc::Toggle is built on its own
 * GetState and SetState.
 */
#include "QXLibPlat.h"

#include "QXLibClock.h"
#include "QXLibLog.h"

#include <algorithm>

namespace QXLib {
namespace {
constexpr std::array<std::uint8_t, 6> k_abDefaultUnitId = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
} // namespace

Plat* Plat::Instance()
{
    static Plat* s_pPlat = new Plat; // threads may still switch LEDs during static teardown
    return s_pPlat;
}

// State is filled in by Reset, so the constructor and a test's later Reset give the same values.
Plat::Plat() { Reset(); }

void Plat::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nPlatformType = 3;
    m_nModelType = 3;
    m_nModelNumber = 6;
    m_bAlternative = false;
    m_anLeds.fill(0);
    m_nBrightness = 100;
    m_nSensorPower = 0;
    m_nReboots = 0;
    m_abUnitId = k_abDefaultUnitId;
    // Reset also empties the switch log, so a test starts from an empty history.
    m_aSwitches.clear();
}

// Takes no lock itself; every caller already holds m_mutex.
void Plat::Record(SwitchKind kind, int which, int value) { m_aSwitches.push_back({kind, which, value}); }

int Plat::GetPlatformType()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nPlatformType;
}

int Plat::GetModelType()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nModelType;
}

int Plat::GetModelNumber()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nModelNumber;
}

bool Plat::IsAlternativeHardware()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bAlternative;
}

void Plat::Sleep(std::uint32_t ms) { Clock::Sleep(ms); }

void Plat::Reboot()
{
    // The log line is written before m_mutex is taken; the reboot is only counted and recorded
    // here.
    Log::Instance()->Printf(2, __FILE__, __LINE__, "Reboot requested");
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_nReboots;
    Record(eReboot, 0, 1);
}

int Plat::GetRebootCount()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nReboots;
}

bool Plat::SetLed(int led, int state)
{
    // LEDs are numbered 1 to k_nNumLeds and accept only 0 or 1. Anything else returns false and
    // records nothing, e.g. SetLed(0, 1) or SetLed(1, 2).
    if (led < 1 || led > k_nNumLeds || (state != 0 && state != 1)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_anLeds[static_cast<std::size_t>(led - 1)] = state;
    Record(eLed, led, state);
    return true;
}

int Plat::GetLed(int led)
{
    // -1 marks an LED number outside 1..k_nNumLeds, a value no valid state takes.
    if (led < 1 || led > k_nNumLeds) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_anLeds[static_cast<std::size_t>(led - 1)];
}

void Plat::SetBrightness(int percent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The clamped value is stored and recorded: 150 becomes 100 and -5 becomes 0.
    m_nBrightness = std::clamp(percent, 0, 100);
    Record(eBrightness, 0, m_nBrightness);
}

int Plat::GetBrightness()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nBrightness;
}

bool Plat::SetSensorPower(int on)
{
    // Only 0 and 1 are accepted; any other value changes nothing and returns false.
    if (on != 0 && on != 1) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nSensorPower = on;
    Record(eSensorPower, 0, on);
    return true;
}

int Plat::GetSensorPower()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nSensorPower;
}

// The caller's array must hold 6 bytes.
void Plat::GetUnitId(std::uint8_t id[6])
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::copy(m_abUnitId.begin(), m_abUnitId.end(), id);
}

Str Plat::GetUnitIdStr()
{
    std::uint8_t id[6];
    GetUnitId(id);
    // Two hex bytes per group, e.g. bytes 01 02 03 04 05 06 give "0102-0304-0506".
    return FmtStr(L"%02X%02X-%02X%02X-%02X%02X", id[0], id[1], id[2], id[3], id[4], id[5]);
}

void Plat::SetPlatformType(int type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nPlatformType = type;
}

void Plat::SetModelType(int type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nModelType = type;
}

void Plat::SetModelNumber(int number)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nModelNumber = number;
}

void Plat::SetAlternativeHardware(bool bAlternative)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bAlternative = bAlternative;
}

void Plat::SetUnitId(const std::uint8_t id[6])
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::copy(id, id + 6, m_abUnitId.begin());
}

std::vector<Plat::Switch> Plat::GetSwitches()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy is returned, so the caller reads it without holding the lock.
    return m_aSwitches;
}

void Plat::ClearSwitches()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aSwitches.clear();
}

bool LedIfc::Toggle(int led)
{
    // A negative state means GetState failed, so Toggle returns false without calling SetState.
    // Otherwise it flips 0 to 1 and any nonzero state to 0.
    const int state = GetState(led);
    return state >= 0 && SetState(led, state ? 0 : 1);
}

} // namespace QXLib
