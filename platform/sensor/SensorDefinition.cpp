/*
 * Defines one sensor's values and their text forms, which the sensor list and its file parser use
 * to read and write definitions. Units map to symbols through a table in enum order; numbers are
 * written in the fewest significant digits that read back to the same double, and read only when
 * the whole trimmed text is a finite number. ICP power is "On" or "Off", and a lookup by name
 * copies a definition out of the shared sensor list.
 */
#include "SensorDefinition.h"

#include "SensorHandler.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Entry i is the symbol of SensorUnits value i, so this order must match the enum and hold exactly
// eNumSensorUnits entries.
const wchar_t* const k_apszUnits[SensorDefinition::eNumSensorUnits] = {
    L"g", L"m/s\u00B2", L"mm/s", L"in/s", L"\u00B5m", L"mils", L"V", L"Pa", L"bar", L"psi", L"N", L"lbf",
    L"EU", L"mA", L"\u00B0C", L"\u00B0F", L"rpm", L"Hz", L"%", L"m", L"mm", L"in", L"l/min", L"m\u00B3/h"};

} // namespace

SensorDefinition::SensorDefinition(const QXLib::Str& name, SensorType type, SensorUnits units, double sensitivity,
                                   ICPPower icp, SensorDefinitionOrigin origin, double offset)
    : m_strName(name), m_nType(type), m_eUnits(units), m_dSensitivity(sensitivity), m_dOffset(offset), m_eIcp(icp),
      m_eOrigin(origin)
{
}

bool SensorDefinition::LoadBySensorName(const QXLib::Str& name)
{
    // Looking up into a temporary leaves this definition unchanged when the name is not found.
    SensorDefinition found;
    if (!SensorHandler::GetInstance()->Find(name, found))
        return false;
    *this = found;
    return true;
}

QXLib::Str SensorDefinition::UnitsToStr(int units)
{
    // Any number outside the enum reads as "?" instead of indexing past the table.
    return units >= 0 && units < eNumSensorUnits ? QXLib::Str(k_apszUnits[units]) : QXLib::Str(L"?");
}

bool SensorDefinition::StrToUnits(const QXLib::Str& text, SensorUnits& units)
{
    for (int i = 0; i < eNumSensorUnits; ++i) {
        // An exact match against the table symbols, so the text must use the same characters, such
        // as the superscript two of "m/s²".
        if (text == k_apszUnits[i]) {
            units = static_cast<SensorUnits>(i);
            return true;
        }
    }
    return false;
}

QXLib::Str SensorDefinition::NumberToStr(double value)
{
    // The shortest form that reads back to the same double.
    for (int digits = 6; digits <= 17; ++digits) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value)
            return QXLib::Str(buf);
    }
    return QXLib::Str(L"0");
}

bool SensorDefinition::StrToNumber(const QXLib::Str& text, double& value)
{
    const std::string s = QXLib::Str(text).Trim().ToUtf8();
    if (s.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole trimmed text must be consumed and finite: "2.25" is accepted, while "2.25x" and
    // "inf" are refused.
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Any value other than eIcpOn writes as "Off".
QXLib::Str SensorDefinition::IcpPowerToStr(int icp) { return icp == eIcpOn ? L"On" : L"Off"; }

bool SensorDefinition::StrToIcpPower(const QXLib::Str& text, ICPPower& icp)
{
    // Case is ignored on reading, so "on" and "ON" are both accepted.
    if (text.CompareIC(L"On") == 0)
        icp = eIcpOn;
    else if (text.CompareIC(L"Off") == 0)
        icp = eIcpOff;
    else
        return false;
    return true;
}

bool SensorDefinition::operator==(const SensorDefinition& o) const
{
    // Sensitivity and offset are compared exactly, which suits values that survive the exact text
    // round trip.
    return m_strName == o.m_strName && m_nType == o.m_nType && m_eUnits == o.m_eUnits &&
           m_dSensitivity == o.m_dSensitivity && m_dOffset == o.m_dOffset && m_eIcp == o.m_eIcp &&
           m_eOrigin == o.m_eOrigin;
}
