#pragma once
// SensorDefinition: one sensor as the instrument knows it: name, kind, the engineering units
// it measures, its sensitivity in mV per unit, a DC offset in units, whether the instrument
// powers it (ICP) and where the definition came from. Text forms of every value read back
// exactly what they write (the setup pages and files store them as text).

#include "QXLibStr.h"

class SensorDefinition {
public:
    // 0 .. 5 vibration units, 6 .. 23 process units.
    enum SensorUnits {
        eUnitsG = 0, eUnitsMS2 = 1, eUnitsMMS = 2, eUnitsINS = 3, eUnitsUM = 4, eUnitsMILS = 5,
        eUnitsVolts = 6, eUnitsPa = 7, eUnitsBar = 8, eUnitsPsi = 9, eUnitsNewton = 10, eUnitsLbf = 11,
        eUnitsEU = 12, eUnitsMilliAmp = 13, eUnitsDegC = 14, eUnitsDegF = 15, eUnitsRpm = 16,
        eUnitsHz = 17, eUnitsPercent = 18, eUnitsMetre = 19, eUnitsMM = 20, eUnitsInch = 21,
        eUnitsLitrePerMin = 22, eUnitsCubicMetrePerHour = 23,
        eNumSensorUnits = 24
    };
    enum ICPPower { eIcpOn = 0, eIcpOff = 1 };
    // 0 the instrument's own library, 1 a library installed later, 2 made or edited by the
    // user, 3 read from a route.
    enum SensorDefinitionOrigin { eOriginFactory = 0, eOriginLibrary = 1, eOriginUser = 2, eOriginRoute = 3 };
    // Type 1 sensors (tachometers, probes) are never offered as measuring sensors.
    enum SensorType { eTypeVibration = 0, eTypeSpeed = 1, eTypeForce = 2, eTypeProcess = 3 };

    SensorDefinition() = default;
    SensorDefinition(const QXLib::Str& name, SensorType type, SensorUnits units, double sensitivity,
                     ICPPower icp = eIcpOn, SensorDefinitionOrigin origin = eOriginFactory, double offset = 0.0);
    SensorDefinition(const SensorDefinition&) = default;
    SensorDefinition& operator=(const SensorDefinition&) = default;
    virtual ~SensorDefinition() = default;

    const QXLib::Str& GetName() const { return m_strName; }
    void SetName(const QXLib::Str& name) { m_strName = name; }
    // Copies the definition of that name from the sensor list; false (unchanged) when none.
    bool LoadBySensorName(const QXLib::Str& name);

    int GetType() const { return m_nType; }
    void SetType(int type) { m_nType = type; }
    SensorUnits GetUnits() const { return m_eUnits; }
    void SetUnits(SensorUnits units) { m_eUnits = units; }
    double GetSensitivity() const { return m_dSensitivity; }
    void SetSensitivity(double mVPerUnit) { m_dSensitivity = mVPerUnit; }
    double GetOffset() const { return m_dOffset; }
    void SetOffset(double offset) { m_dOffset = offset; }
    ICPPower GetICPPower() const { return m_eIcp; }
    void SetICPPower(ICPPower icp) { m_eIcp = icp; }
    SensorDefinitionOrigin GetDefOrigin() const { return m_eOrigin; }
    void SetDefOrigin(SensorDefinitionOrigin origin) { m_eOrigin = origin; }

    bool HasVibrationUnits() const { return IsVibrationUnits(m_eUnits); }
    bool HasProcessUnits() const { return !IsVibrationUnits(m_eUnits); }
    static bool IsVibrationUnits(int units) { return units >= eUnitsG && units <= eUnitsMILS; }

    // Text forms: units "g", "m/s²", ...; sensitivity and offset as the shortest exact number;
    // ICP "On" / "Off". The readers refuse anything else (false, value unchanged).
    static QXLib::Str UnitsToStr(int units);
    static bool StrToUnits(const QXLib::Str& text, SensorUnits& units);
    static QXLib::Str NumberToStr(double value);
    static bool StrToNumber(const QXLib::Str& text, double& value);
    static QXLib::Str IcpPowerToStr(int icp);
    static bool StrToIcpPower(const QXLib::Str& text, ICPPower& icp);

    bool operator==(const SensorDefinition& o) const;

private:
    QXLib::Str m_strName;
    int m_nType = eTypeVibration;
    SensorUnits m_eUnits = eUnitsG;
    double m_dSensitivity = 100.0;
    double m_dOffset = 0.0;
    ICPPower m_eIcp = eIcpOn;
    SensorDefinitionOrigin m_eOrigin = eOriginFactory;
};
