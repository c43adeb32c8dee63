#pragma once
// SensorDefinitionHelper: what the measurement framework knows about sensor units: the
// engine's transducer, display and measurement units and the name string of each, the ICP
// power a channel gets under the instrument's ICP setting, copying one channel's sensor to
// all, and rescaling a sensitivity when its units are translated to the unit system.

#include "DataAcquisition.h"
#include "QXAqeTypes.h"
#include "QXLibBuf.h"
#include "QXLibFlags.h"
#include "SensorDefinition.h"
#include "UnitTranslator.h"

struct SensorUnitInfo {
    SensorDefinition::SensorUnits units;
    unsigned int nNameId;
    DataAcquisition::XducerUnits xducer;
    DataAcquisition::DisplayUnits display;
    QXAqe::MeasUnits meas;
};

class SensorDefinitionHelper {
public:
    using OriginSet = QXLib::Flags<SensorDefinition::SensorDefinitionOrigin>;

    SensorDefinitionHelper() = default;
    virtual ~SensorDefinitionHelper() = default;

    // The row of the units (14 .. 23 as EU); the first row, with an error line, when none.
    virtual const SensorUnitInfo& GetSensorUnitInfo(SensorDefinition::SensorUnits units) const;
    unsigned int GetUnitNameId(SensorDefinition::SensorUnits units) const { return GetSensorUnitInfo(units).nNameId; }
    DataAcquisition::XducerUnits GetXducerUnits(SensorDefinition::SensorUnits units) const { return GetSensorUnitInfo(units).xducer; }
    DataAcquisition::DisplayUnits GetDisplayUnits(SensorDefinition::SensorUnits units) const { return GetSensorUnitInfo(units).display; }
    QXAqe::MeasUnits GetMeasUnits(SensorDefinition::SensorUnits units) const { return GetSensorUnitInfo(units).meas; }

    // The power a channel gets under the common ICP mode for a sensor set to icp.
    SensorDefinition::ICPPower GetIcpPower(SensorDefinition::ICPPower icp) const;
    // Copy To All: every other element becomes a copy of the channel's.
    void CopySensorToAllChannels(QXLib::Array<SensorDefinition>& sensors, int channel) const;

    // Units and sensitivity in the instrument's unit system when the sensor's origin is in
    // the set (true); as stored otherwise (false).
    static bool GetScaledSensitivity(const SensorDefinition& sensor, const OriginSet& origins,
                                     SensorDefinition::SensorUnits& units, double& sensitivity);
    // The same for user-made sensors only.
    static bool TranslateSensorUnits(const SensorDefinition& sensor, SensorDefinition::SensorUnits& units,
                                     double& sensitivity);
    static double GetTranslatedSensitivity(const SensorDefinition& sensor);
};
