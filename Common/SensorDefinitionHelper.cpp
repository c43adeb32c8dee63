/*
 * Answers unit questions for sensors from two static tables. One table has a row per sensor unit
 * with its name string and the acquisition engine's transducer, display and measurement units. The
 * other lists the unit translations that GetScaledSensitivity hands to a UnitTranslator. The ICP
 * and copy-to-all answers follow the common setup singleton, and the static sensitivity methods
 * differ only in which sensor origins they accept.
 */
#include "SensorDefinitionHelper.h"

#include "QXCommonSetup.h"
#include "QXLibLog.h"
#include "ToolStringIds.h"

using namespace ToolIds;

namespace {

using S = SensorDefinition;
using D = DataAcquisition;

// Several units share a transducer, display or measurement unit. A lookup takes the first row
// whose units match, so a duplicated units value would never reach its later row.
const SensorUnitInfo k_astUnits[] = {
    {S::eUnitsG, IDS_UNIT_G, D::eXducerAcc, D::eDisplayG, QXAqe::MeasUnits(0)},
    {S::eUnitsMS2, IDS_UNIT_M_S2, D::eXducerAccelms2, D::eDisplayMS2, QXAqe::MeasUnits(2)},
    {S::eUnitsMMS, IDS_UNIT_MM_S, D::eXducerVel, D::eDisplayMMS, QXAqe::MeasUnits(4)},
    {S::eUnitsINS, IDS_UNIT_IN_S, D::eXducerVel, D::eDisplayINS, QXAqe::MeasUnits(6)},
    {S::eUnitsUM, IDS_UNIT_UM, D::eXducerDisp, D::eDisplayUM, QXAqe::MeasUnits(7)},
    {S::eUnitsMILS, IDS_UNIT_MILS, D::eXducerDisp, D::eDisplayMILS, QXAqe::MeasUnits(9)},
    {S::eUnitsVolts, IDS_UNIT_V, D::eXducerVolts, D::eDisplayEU, QXAqe::MeasUnits(14)},
    {S::eUnitsPa, IDS_UNIT_PA, D::eXducerVolts, D::eDisplayEU, QXAqe::MeasUnits(16)},
    {S::eUnitsBar, IDS_UNIT_BAR, D::eXducerVolts, D::eDisplayEU, QXAqe::MeasUnits(16)},
    {S::eUnitsPsi, IDS_UNIT_PSI, D::eXducerVolts, D::eDisplayEU, QXAqe::MeasUnits(16)},
    {S::eUnitsNewton, IDS_UNIT_N, D::eXducerVolts, D::eDisplayEU, QXAqe::MeasUnits(17)},
    {S::eUnitsLbf, IDS_UNIT_LBF, D::eXducerVolts, D::eDisplayEU, QXAqe::MeasUnits(18)},
    {S::eUnitsMilliAmp, IDS_UNIT_MA, D::eXducerVolts, D::eDisplayEU, QXAqe::MeasUnits(14)},
    {S::eUnitsEU, IDS_UNIT_EU, D::eXducerVolts, D::eDisplayEU, QXAqe::MeasUnits(14)},
};

// English unit, metric unit, factor, offset.
const UnitConversion k_astTranslations[] = {
    {S::eUnitsG, S::eUnitsG, 1.0, 0.0},
    {S::eUnitsG, S::eUnitsMS2, 9.81, 0.0},
    {S::eUnitsINS, S::eUnitsMMS, 25.4, 0.0},
    {S::eUnitsMILS, S::eUnitsUM, 25.4, 0.0},
};

} // namespace

const SensorUnitInfo& SensorDefinitionHelper::GetSensorUnitInfo(SensorDefinition::SensorUnits units) const
{
    int wanted = units;
    // Any units value from 14 to 23 is looked up as the EU row, whatever name it has.
    if (wanted >= 14 && wanted <= 23) {
        QXLOG(0, "Map unit %d as if it were EU", wanted);
        wanted = S::eUnitsEU;
    }
    for (int i = 0; i < static_cast<int>(std::size(k_astUnits)); ++i) {
        if (k_astUnits[i].units == wanted) {
            QXLOG(0, "Sensor unit found %d at index #%d", wanted, i);
            return k_astUnits[i];
        }
    }
    QXLOG(2, "SensorUnitInfo not found for units %d - use fallback", static_cast<int>(units));
    // An unknown unit falls back to the first row, the g row, so callers always get a reference
    // into the table.
    return k_astUnits[0];
}

SensorDefinition::ICPPower SensorDefinitionHelper::GetIcpPower(SensorDefinition::ICPPower icp) const
{
    const int mode = QXCommonSetup::Instance()->GetIcpMode();
    // Any setting other than eIcpOn counts as off, so the sensor's own choice is always one of the
    // two.
    const SensorDefinition::ICPPower own = icp == S::eIcpOn ? S::eIcpOn : S::eIcpOff;
    switch (mode) {
    case QXCommonSetup::eIcpOff: return S::eIcpOff;
    case QXCommonSetup::eIcpOn: return S::eIcpOn;
    case QXCommonSetup::eIcpAutomatic: return own;
    default:
        QXLOG(2, "Unknown ICP mode %d", mode);
        // An unknown mode behaves like automatic.
        return own;
    }
}

void SensorDefinitionHelper::CopySensorToAllChannels(QXLib::Array<SensorDefinition>& sensors, int channel) const
{
    // Nothing happens unless the setup says Copy To All and the channel lies inside the array.
    if (QXCommonSetup::Instance()->GetChannelSetup() != QXCommonSetup::eCopyToAll || channel < 0 ||
        channel >= sensors.GetNumElements())
        return;
    const SensorDefinition source = sensors[channel];
    for (int i = 0; i < sensors.GetNumElements(); ++i)
        if (i != channel)
            sensors[i] = source;
}

bool SensorDefinitionHelper::GetScaledSensitivity(const SensorDefinition& sensor, const OriginSet& origins,
                                                  SensorDefinition::SensorUnits& units, double& sensitivity)
{
    // The outputs hold the stored values first, so every false return leaves them as stored.
    units = sensor.GetUnits();
    sensitivity = sensor.GetSensitivity();
    if (!origins.IsSet(sensor.GetDefOrigin()))
        return false;
    int unit = sensor.GetUnits();
    double value = 1.0;
    const UnitTranslator translator(k_astTranslations, static_cast<int>(std::size(k_astTranslations)));
    if (!translator.Translate(unit, value))
        return false;
    units = static_cast<SensorDefinition::SensorUnits>(unit);
    // A factor of zero keeps the stored sensitivity but still reports the translated units and
    // true. Otherwise the stored value is divided by the factor: a factor of 25.4 turns a stored
    // 100 into about 3.94.
    if (value == 0.0)
        QXLOG(2, "Invalid scaling factor");
    else
        sensitivity = sensor.GetSensitivity() / value;
    return true;
}

bool SensorDefinitionHelper::TranslateSensorUnits(const SensorDefinition& sensor, SensorDefinition::SensorUnits& units,
                                                  double& sensitivity)
{
    OriginSet origins;
    origins.Set(S::eOriginUser);
    return GetScaledSensitivity(sensor, origins, units, sensitivity);
}

double SensorDefinitionHelper::GetTranslatedSensitivity(const SensorDefinition& sensor)
{
    // Acceleration in g or m/s² is returned as stored, without translation.
    if (sensor.GetUnits() == S::eUnitsG || sensor.GetUnits() == S::eUnitsMS2)
        return sensor.GetSensitivity();
    OriginSet origins;
    for (auto o : {S::eOriginFactory, S::eOriginLibrary, S::eOriginUser, S::eOriginRoute})
        origins.Set(o);
    SensorDefinition::SensorUnits units{};
    double sensitivity = 0.0;
    // The result is ignored because sensitivity is either the rescaled value or the stored one.
    GetScaledSensitivity(sensor, origins, units, sensitivity);
    return sensitivity;
}
