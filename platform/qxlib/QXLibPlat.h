#pragma once
// QXLib::Plat: the instrument's platform services. On the host every value is settable (front
// end options, tests) and every switch is recorded, so tests can observe LEDs, the sensor
// supply, brightness and reboot requests.

#include "QXLibStr.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace QXLib {

class Plat {
public:
    static constexpr int k_nNumLeds = 4;

    // One recorded switch: what, which (LED number; 0 otherwise), the new value.
    enum SwitchKind { eLed, eSensorPower, eBrightness, eReboot };
    struct Switch {
        SwitchKind eKind;
        int nWhich;
        int nValue;
    };

    static Plat* Instance();

    int GetPlatformType();            // 3 unless set
    int GetModelType();               // 3 unless set
    int GetModelNumber();             // the second type query; 6 unless set
    bool IsAlternativeHardware();     // false unless set

    void Sleep(std::uint32_t ms);     // on the one clock

    // The host records the request; the front end decides what a reboot means.
    void Reboot();
    int GetRebootCount();

    // LED 1..4, state 0 off / 1 on; false for another LED or state.
    bool SetLed(int led, int state);
    int GetLed(int led);              // -1 for an unknown LED
    // Display brightness 0..100; values outside are clamped.
    void SetBrightness(int percent);
    int GetBrightness();
    // Sensor +5 V supply: 1 on, 0 off.
    bool SetSensorPower(int on);
    int GetSensorPower();

    // The instrument's unit identifier: six bytes, and as text "XXXX-XXXX-XXXX".
    void GetUnitId(std::uint8_t id[6]);
    Str GetUnitIdStr();

    // Seams: values and the switch record.
    void SetPlatformType(int type);
    void SetModelType(int type);
    void SetModelNumber(int number);
    void SetAlternativeHardware(bool bAlternative);
    void SetUnitId(const std::uint8_t id[6]);
    std::vector<Switch> GetSwitches();
    void ClearSwitches();
    // Back to the defaults, all LEDs off, supply off, brightness 100, no reboot, empty record.
    void Reset();

private:
    Plat();
    void Record(SwitchKind kind, int which, int value);

    std::mutex m_mutex;
    int m_nPlatformType;
    int m_nModelType;
    int m_nModelNumber;
    bool m_bAlternative;
    std::array<int, k_nNumLeds> m_anLeds;
    int m_nBrightness;
    int m_nSensorPower;
    int m_nReboots;
    std::array<std::uint8_t, 6> m_abUnitId;
    std::vector<Switch> m_aSwitches;
};

// QXLib::LedIfc: the LED interface that pages and the LED strategy hold.
class LedIfc {
public:
    LedIfc() = default;
    virtual ~LedIfc() = default;
    // LED 1..4, state 0 off / 1 on.
    virtual bool SetState(int led, int state) { return Plat::Instance()->SetLed(led, state); }
    virtual int GetState(int led) const { return Plat::Instance()->GetLed(led); }
    // The interface's fourth operation: turns one LED over.
    virtual bool Toggle(int led);
};

} // namespace QXLib
