/*
 * Holds the FRF tool's parameters on top of the acquisition parameters, each enum choice paired
 * with a labelled set that is pointed at its field. A unit table converts FRF units between unit
 * systems, and a channel table maps the input-channel choice to the physical inputs of the
 * responses and the hammer. UpdateDerivedSettings turns the setup page's choices into measuring
 * values such as ranges, modes and lines. RememberAutoSettings keeps the values found by an
 * automatic set-up. CheckAutoSettings offers them before a run and restores the whole object when
 * the user cancels.
 */
#include "FRFParams.h"

#include "FRFStringIds.h"
#include "FRFText.h"
#include "FixedInputRanges.h"
#include "QXAqeParams.h"
#include "QXCommonSetup.h"
#include "QXLibDeviceFolders.h"
#include "QXLibLog.h"
#include "QXLibMath.h"
#include "QueryDlg.h"
#include "SensorDefinitionHelper.h"

namespace FRFTool {

using namespace FRFIds;

namespace {

// FRF units between the unit systems: {English, metric, factor, offset}.
constexpr UnitConversion kFRFUnitTable[] = {
    {FRFParams::eLbfPerG, FRFParams::eNPerG, 1.0, 0.0},       {FRFParams::eLbfPerG, FRFParams::eNPerMs2, 9.81, 0.0},
    {FRFParams::eLbfPerIns, FRFParams::eNPerMms, 25.4, 0.0},  {FRFParams::eLbfPerMil, FRFParams::eNPerUm, 25.4, 0.0},
    {FRFParams::eGPerLbf, FRFParams::eGPerN, 1.0, 0.0},       {FRFParams::eGPerLbf, FRFParams::eMs2PerN, 9.81, 0.0},
    {FRFParams::eInsPerLbf, FRFParams::eMmsPerN, 25.4, 0.0},  {FRFParams::eMilPerLbf, FRFParams::eUmPerN, 25.4, 0.0},
};

// Physical inputs of each input-channel choice: responses 0 .. 2, then the hammer.
constexpr int kChannelTable[4][4] = {
    {0, -1, -1, 3},
    {1, -1, -1, 0},
    {0, 1, -1, 3},
    {0, 1, 2, 3},
};

// String ids of the automatic-value summary.

bool ValidChoice(int choice) { return choice >= 0 && choice < 4; }

} // namespace

// The arrays are sized before BindLabels so the response-range sets bind to existing elements.
// Labels come before SetDefaults, which reads the FRF unit label for the Y-axis text.
FRFParams::FRFParams() : m_unitTranslator(kFRFUnitTable, static_cast<int>(std::size(kFRFUnitTable)))
{
    m_adResponseRanges.SetNumElements(k_nNumInputs);
    m_aeResponseInputRanges.SetNumElements(k_nNumInputs);
    m_adAutoResponseRanges.SetNumElements(k_nNumInputs);
    m_astSensors.SetNumElements(k_nNumInputs);
    m_aeResponseInputRanges.FillWith(eRangeAutomatic);
    BindLabels();
    AddLabels();
    SetDefaults();
}

// The unit translator is built from the same table rather than copied; the assignment then copies
// every field and rebinds the labels.
FRFParams::FRFParams(const FRFParams& other)
    : QXDataAcqParamsStr(other), m_unitTranslator(kFRFUnitTable, static_cast<int>(std::size(kFRFUnitTable)))
{
    *this = other;
}

FRFParams& FRFParams::operator=(const FRFParams& other)
{
    if (this == &other)
        return *this;
    QXDataAcqParamsStr::operator=(other);
    m_eXAxisUnits = other.m_eXAxisUnits;
    m_eAcqMode = other.m_eAcqMode;
    m_eMeasurement = other.m_eMeasurement;
    m_eFRFUnits = other.m_eFRFUnits;
    m_eHammerInputRange = other.m_eHammerInputRange;
    m_ePreview = other.m_ePreview;
    m_eInvertPhase = other.m_eInvertPhase;
    m_eSaveTo = other.m_eSaveTo;
    m_eHammerInputMode = other.m_eHammerInputMode;
    m_eResponseInputMode = other.m_eResponseInputMode;
    m_eLinesMode = other.m_eLinesMode;
    m_eLines = other.m_eLines;
    m_eWindowMode = other.m_eWindowMode;
    m_eAutoIncrementMode = other.m_eAutoIncrementMode;
    m_nAutoIncrementNumber = other.m_nAutoIncrementNumber;
    m_eYAxis = other.m_eYAxis;
    m_strYAxisUnits = other.m_strYAxisUnits;
    m_dHammerSensitivity = other.m_dHammerSensitivity;
    m_dExpWindowCoefficient = other.m_dExpWindowCoefficient;
    m_dHammerRange = other.m_dHammerRange;
    m_adResponseRanges = other.m_adResponseRanges;
    m_aeResponseInputRanges = other.m_aeResponseInputRanges;
    m_nGoodCoherence = other.m_nGoodCoherence;
    m_dAutoHammerRange = other.m_dAutoHammerRange;
    m_adAutoResponseRanges = other.m_adAutoResponseRanges;
    m_dAutoExpCoefficient = other.m_dAutoExpCoefficient;
    m_nAutoLines = other.m_nAutoLines;
    m_astSensors = other.m_astSensors;
    m_eInputChannels = other.m_eInputChannels;
    m_eHammerUnits = other.m_eHammerUnits;
    m_eHammerICP = other.m_eHammerICP;
    // The labelled sets carry their labels; each stays bound to this object's field.
    m_leXAxisUnits = other.m_leXAxisUnits;
    m_leYAxis = other.m_leYAxis;
    m_leAcqMode = other.m_leAcqMode;
    m_leHammerUnits = other.m_leHammerUnits;
    m_leMeasurement = other.m_leMeasurement;
    m_leFRFUnits = other.m_leFRFUnits;
    m_leHammerInputMode = other.m_leHammerInputMode;
    m_leResponseInputMode = other.m_leResponseInputMode;
    m_leLinesMode = other.m_leLinesMode;
    m_leHammerInputRange = other.m_leHammerInputRange;
    for (int i = 0; i < k_nNumInputs; ++i)
        m_aleResponseInputRanges[i] = other.m_aleResponseInputRanges[i];
    m_leHammerICP = other.m_leHammerICP;
    m_leLines = other.m_leLines;
    m_leWindowMode = other.m_leWindowMode;
    m_lePreview = other.m_lePreview;
    m_leInvertPhase = other.m_leInvertPhase;
    m_leSaveTo = other.m_leSaveTo;
    m_leAutoIncrementMode = other.m_leAutoIncrementMode;
    m_leInputChannels = other.m_leInputChannels;
    // After the copies, rebinding points every labelled set at this object's fields again,
    // whatever the assignments left in their value pointers.
    BindLabels();
    return *this;
}

// Points each labelled set at its enum field, so that reading or setting through a set uses this
// object's value. It must run again after any copy.
void FRFParams::BindLabels()
{
    m_leXAxisUnits.SetValuePtr(&m_eXAxisUnits);
    m_leYAxis.SetValuePtr(&m_eYAxis);
    m_leAcqMode.SetValuePtr(&m_eAcqMode);
    m_leHammerUnits.SetValuePtr(&m_eHammerUnits);
    m_leMeasurement.SetValuePtr(&m_eMeasurement);
    m_leFRFUnits.SetValuePtr(&m_eFRFUnits);
    m_leHammerInputMode.SetValuePtr(&m_eHammerInputMode);
    m_leResponseInputMode.SetValuePtr(&m_eResponseInputMode);
    m_leLinesMode.SetValuePtr(&m_eLinesMode);
    m_leHammerInputRange.SetValuePtr(&m_eHammerInputRange);
    for (int i = 0; i < k_nNumInputs; ++i)
        m_aleResponseInputRanges[i].SetValuePtr(&m_aeResponseInputRanges[i]);
    m_leHammerICP.SetValuePtr(&m_eHammerICP);
    m_leLines.SetValuePtr(&m_eLines);
    m_leWindowMode.SetValuePtr(&m_eWindowMode);
    m_lePreview.SetValuePtr(&m_ePreview);
    m_leInvertPhase.SetValuePtr(&m_eInvertPhase);
    m_leSaveTo.SetValuePtr(&m_eSaveTo);
    m_leAutoIncrementMode.SetValuePtr(&m_eAutoIncrementMode);
    m_leInputChannels.SetValuePtr(&m_eInputChannels);
}

void FRFParams::AddLabels()
{
    m_leInputChannels.AddLabel(eCH1, L"CH1");
    m_leInputChannels.AddLabel(eCH2, L"CH2");
    m_leInputChannels.AddLabel(eCH1CH2, L"CH1&CH2");
    m_leInputChannels.AddLabel(eCH1CH2CH3, L"CH1&CH2&CH3");
    m_leXAxisUnits.AddLabel(eXHz, L"H", L"Hz");
    m_leXAxisUnits.AddLabel(eXCPM, L"C", L"CPM");
    m_leXAxisUnits.AddLabel(eXSeconds, L"s", L"s");
    m_leYAxis.AddLabel(eLinear, L"Linear");
    m_leYAxis.AddLabel(eLog, L"Log");
    m_leYAxis.AddLabel(edB, L"dB");
    m_leAcqMode.AddLabel(eHammer, L"Hammer");
    m_leAcqMode.AddLabel(eContinuous, L"Continuous");
    m_leHammerUnits.AddLabel(SensorDefinition::eUnitsNewton, L"N");
    m_leHammerUnits.AddLabel(SensorDefinition::eUnitsLbf, L"lbf");
    static const wchar_t* const kMeasurements[] = {L"Mobility", L"Apparentmass", L"Accelereance", L"Impedance",
                                                   L"Stiffness", L"Compliance", L"g/g", L"in/s/g",
                                                   L"mil/g", L"mm/s/g", L"um/g"};
    // The 11 names go to enum values 0 to 10 in order, so the list order must match the enum.
    for (int i = 0; i < 11; ++i)
        m_leMeasurement.AddLabel(static_cast<MEASUREMENT>(i), kMeasurements[i]);
    static const wchar_t* const kUnits[] = {L"N/g", L"N/m/s2", L"lbf/g", L"N/mm/sec", L"lbf/in/sec", L"N/um",
                                            L"lbf/mil", L"g/N", L"m/s2/N", L"g/lbf", L"mm/sec/N", L"in/sec/lbf",
                                            L"um/N", L"mil/lbf"};
    // The 14 FRF unit names likewise map to enum values 0 to 13 in order.
    for (int i = 0; i < 14; ++i)
        m_leFRFUnits.AddLabel(static_cast<FRF_MEAS_UNITS>(i), kUnits[i]);
    for (LabelledEnum<INPUTMODE>* mode : {&m_leHammerInputMode, &m_leResponseInputMode, &m_leLinesMode}) {
        mode->AddLabel(eFixed, L"Fixed");
        mode->AddLabel(eAutomatic, L"Automatic");
    }
    const QXLib::Array<INPUT_RANGE> ranges = GetAllInputRanges();
    for (int i = 0; i < ranges.GetNumElements(); ++i) {
        const INPUT_RANGE r = ranges[i];
        // A range's label shows the engine's value at the enum minus 1, since each enum value is
        // one above its engine index.
        const QXLib::Str label = r == eRangeAutomatic ? QXLib::Str(L"Automatic")
                                                      : QXLib::FmtStr(L"%z", QXAqe::Params::InputRangeToVal(r - 1));
        m_leHammerInputRange.AddLabel(r, label);
        for (LabelledEnum<INPUT_RANGE>& e : m_aleResponseInputRanges)
            e.AddLabel(r, label);
    }
    m_leHammerICP.AddLabel(SensorDefinition::eIcpOn, L"On");
    m_leHammerICP.AddLabel(SensorDefinition::eIcpOff, L"Off");
    m_leLines.AddLabel(eLinesAutomatic, L"Automatic");
    // Each lines label is its enum's integer value, which GetLinesValue also takes as the line
    // count.
    for (LINES l : {eLines100, eLines200, eLines400, eLines800, eLines1600, eLines3200, eLines6400})
        m_leLines.AddLabel(l, QXLib::FmtStr(L"%d", static_cast<int>(l)));
    m_leWindowMode.AddLabel(eWinForceExp, L"Force-Exp");
    m_leWindowMode.AddLabel(eWinUniform, L"Uniform");
    m_leWindowMode.AddLabel(eWinAutomatic, L"Automatic");
    m_lePreview.AddLabel(eManual, L"Manual");
    m_lePreview.AddLabel(eAutoAccept, L"Automatic");
    m_leInvertPhase.AddLabel(eInvertOff, L"Off");
    m_leInvertPhase.AddLabel(eInvertOn, L"On");
    // Both card choices show the same card folder; GetSaveStorage maps both to storage 2.
    m_leSaveTo.AddLabel(eSaveInternal, QXLib::Device::k_szFrfDataFolder);
    m_leSaveTo.AddLabel(eSaveCard, QXLib::Device::k_szFrfCardDataFolder);
    m_leSaveTo.AddLabel(eSaveCard2, QXLib::Device::k_szFrfCardDataFolder);
    m_leAutoIncrementMode.AddLabel(eAutoIncOff, L"Off");
    m_leAutoIncrementMode.AddLabel(eAutoIncOn, L"On");
}

// Base acquisition defaults come first and are then overridden for the FRF tool. ClearAutoSettings
// ensures no remembered automatic value survives a reset. The Y-axis unit text is the label of the
// default FRF unit.
void FRFParams::SetDefaults()
{
    QXDataAcqParams::SetDefaults();
    m_dHighPassFilter = 0.16;
    m_eCoupling = static_cast<DataAcquisition::Coupling>(0);       // ICP
    m_eAvgType = static_cast<DataAcquisition::AvgType>(0);         // RMS
    m_nOverlap = 0;
    m_eDetection = static_cast<DataAcquisition::Detection>(0);     // RMS
    m_eRangeMode = static_cast<RANGEMODE>(2);
    m_eMeasDomain = eTime;
    m_dTrigHysteresis = 1.25;
    m_ePullSource = static_cast<QXAfe::Enums::PullSource>(2);      // On
    m_eBinZeroing = eBinZeroingOn;
    m_eAutorangeMode = static_cast<DataAcquisition::AutorangeMode>(1);
    m_eTrigSource = static_cast<QXAfe::Enums::TrigSource>(7);
    m_dTrigLevel = 0.0;
    m_eTrigEdge = static_cast<QXAfe::Enums::Edge>(1);
    m_eXducerUnits = static_cast<DataAcquisition::XducerUnits>(0);
    m_dSensitivity = 100.0;
    m_dXducerOffset = 0.0;
    m_eDisplayUnits = static_cast<DataAcquisition::DisplayUnits>(0);
    m_eInput = static_cast<DataAcquisition::Input>(0);
    m_eFreqType = static_cast<DataAcquisition::FreqType>(0);
    m_dFmax = 1000.0;
    m_nNumAverages = 5;
    m_nNumLines = 400;
    m_eWindow = static_cast<DataAcquisition::Window>(0);
    m_eMeasType = eBaseband;

    m_eXAxisUnits = eXHz;
    m_eAcqMode = eHammer;
    m_eMeasurement = eMobility;
    m_eFRFUnits = eNPerMms;
    m_eHammerInputRange = eRangeAutomatic;
    m_ePreview = eManual;
    m_eInvertPhase = eInvertOff;
    m_eSaveTo = eSaveInternal;
    m_eHammerInputMode = eAutomatic;
    m_eResponseInputMode = eAutomatic;
    m_eLinesMode = eFixed;
    m_eLines = eLines400;
    m_eWindowMode = eWinForceExp;
    m_eAutoIncrementMode = eAutoIncOff;
    m_nAutoIncrementNumber = 1;
    m_eYAxis = eLog;
    m_dHammerSensitivity = 5.0;
    m_dExpWindowCoefficient = 0.0;
    m_dHammerRange = 0.0;
    m_nGoodCoherence = 80;
    m_eHammerUnits = SensorDefinition::eUnitsNewton;
    m_eHammerICP = SensorDefinition::eIcpOn;
    m_aeResponseInputRanges.FillWith(eRangeAutomatic);
    m_adResponseRanges.FillWith(0.0);
    ClearAutoSettings();
    const wchar_t* label = m_leFRFUnits.GetLabel(m_eFRFUnits);
    m_strYAxisUnits = label ? label : L"";
}

void FRFParams::TranslateUnits() { TranslateUnits(QXCommonSetup::Instance()->GetUnitType()); }

// The unit-type argument is not used. A sensor's units and sensitivity are written back only when
// the helper reports a translation. The FRF unit goes through the table with a dummy value of 1,
// and only the unit is kept.
void FRFParams::TranslateUnits(int)
{
    for (int i = 0; i < m_astSensors.GetNumElements(); ++i) {
        SensorDefinition::SensorUnits units = m_astSensors[i].GetUnits();
        double sensitivity = m_astSensors[i].GetSensitivity();
        if (SensorDefinitionHelper::TranslateSensorUnits(m_astSensors[i], units, sensitivity)) {
            m_astSensors[i].SetUnits(units);
            m_astSensors[i].SetSensitivity(sensitivity);
        }
    }
    int unit = m_eFRFUnits;
    double value = 1.0;
    if (m_unitTranslator.Translate(unit, value))
        m_eFRFUnits = static_cast<FRF_MEAS_UNITS>(unit);
}

void FRFParams::SetInputChannels(InputChannels value) { m_eInputChannels = value; }

// An unknown choice is logged and counts as one response, like CH1 or CH2.
int FRFParams::GetNumResponseChannels() const
{
    switch (m_eInputChannels) {
    case eCH1:
    case eCH2:
        return 1;
    case eCH1CH2:
        return 2;
    case eCH1CH2CH3:
        return 3;
    }
    QXLOG(2, "Invalid m_eInputChannels: %d", static_cast<int>(m_eInputChannels));
    return 1;
}

// The hammer's physical input is column 3 of the choice's row; the row {1, -1, -1, 0} puts the
// hammer on input 0. It returns -1 for an invalid choice.
int FRFParams::GetForceChannel() const
{
    return ValidChoice(m_eInputChannels) ? kChannelTable[m_eInputChannels][3] : -1;
}

// Response index 0 to 2 maps to its physical input. An index out of range, an invalid choice, or
// an unused slot gives -1; for example, response 1 under a one-response row gives -1.
int FRFParams::GetPhysicalChannel(int response) const
{
    if (!ValidChoice(m_eInputChannels) || response < 0 || response > 2)
        return -1;
    return kChannelTable[m_eInputChannels][response];
}

// This is the inverse of GetPhysicalChannel over the response columns only. With row {0, 1, -1,
// 3}, input 1 gives 1, and the hammer input 3 gives -1.
int FRFParams::GetLogicalChannel(int input) const
{
    if (!ValidChoice(m_eInputChannels) || input < 0)
        return -1;
    for (int r = 0; r < 3; ++r) {
        if (kChannelTable[m_eInputChannels][r] == input)
            return r;
    }
    return -1;
}

// An input is used when it carries a response or the hammer under a valid choice.
bool FRFParams::IsChannelUsed(int input) const
{
    return ValidChoice(m_eInputChannels) && (IsResponseChannel(input) || IsForceChannel(input));
}

// Both card choices give storage 2; the internal folder gives 0.
int FRFParams::GetSaveStorage() const { return (m_eSaveTo == eSaveCard || m_eSaveTo == eSaveCard2) ? 2 : 0; }

// Only 0 and 100 to 6400 in doubling steps pass. Anything else is logged and gives 0.
int FRFParams::GetLinesValue(int value) const
{
    switch (value) {
    case 0:
    case 100:
    case 200:
    case 400:
    case 800:
    case 1600:
    case 3200:
    case 6400:
        return value;
    default:
        QXLOG(2, "Invalid eLines: %d", value);
        return 0;
    }
}

// An index out of range falls back to input 0; for example, a -1 from GetForceChannel yields
// sensor 0.
SensorDefinition& FRFParams::GetSensor(int input)
{
    return m_astSensors[input >= 0 && input < k_nNumInputs ? input : 0];
}

const SensorDefinition& FRFParams::GetSensor(int input) const
{
    return m_astSensors[input >= 0 && input < k_nNumInputs ? input : 0];
}

double FRFParams::GetTranslatedSensitivity(int input) const
{
    return SensorDefinitionHelper::GetTranslatedSensitivity(GetSensor(input));
}

// Combines the units of the response inputs, starting from 0. A code of 4 or 5 always replaces the
// result. A code of 2 or 3 replaces it only while the result is outside 2 to 5. Other codes leave
// it unchanged. Units {2, 4, 3} trace as 2, then 4, then 4 kept.
SensorDefinition::SensorUnits FRFParams::GetResponseUnits() const
{
    int result = 0;
    for (int r = 0; r < GetNumResponseChannels(); ++r) {
        const int units = GetSensorUnits(GetPhysicalChannel(r));
        if ((units == 2 || units == 3) && !(result >= 2 && result <= 5))
            result = units;
        else if (units == 4 || units == 5)
            result = units;
    }
    return static_cast<SensorDefinition::SensorUnits>(result);
}

// The source is input 1 for the CH2 choice, else input 0. Ranges are copied to the other inputs
// only when the common setup says copy to all; the sensor definitions always go through the
// helper.
void FRFParams::CopySensorToOtherChannels()
{
    const int source = m_eInputChannels == eCH2 ? 1 : 0;
    if (QXCommonSetup::Instance()->GetChannelSetup() == QXCommonSetup::eCopyToAll) {
        for (int i = 0; i < k_nNumInputs; ++i) {
            if (i == source)
                continue;
            m_adResponseRanges[i] = m_adResponseRanges[source];
            m_aeResponseInputRanges[i] = m_aeResponseInputRanges[source];
            m_adAutoResponseRanges[i] = m_adAutoResponseRanges[source];
        }
    }
    SensorDefinitionHelper().CopySensorToAllChannels(m_astSensors, source);
}

// Sensors and ranges are copied first, so the loop sees the copied range choices. The response
// mode becomes automatic when any used input's range is automatic, and that input's range value
// becomes 0. In continuous mode the hammer follows the response mode. Fixed lines set m_nNumLines,
// and an automatic hammer range gives a hammer range of 0.
void FRFParams::UpdateDerivedSettings()
{
    CopySensorToOtherChannels();
    m_eWindow = static_cast<DataAcquisition::Window>(m_eAcqMode == eHammer ? 3 : 0);
    m_eResponseInputMode = eFixed;
    for (int i = 0; i < k_nNumInputs; ++i) {
        if (!IsChannelUsed(i))
            continue;
        if (m_aeResponseInputRanges[i] == eRangeAutomatic)
            m_eResponseInputMode = eAutomatic;
        m_adResponseRanges[i] = InputRangeToValue(m_aeResponseInputRanges[i]);
    }
    if (m_eAcqMode == eContinuous)
        m_eHammerInputMode = m_eResponseInputMode;
    else
        m_eHammerInputMode = m_eHammerInputRange == eRangeAutomatic ? eAutomatic : eFixed;
    if (m_eLines == eLinesAutomatic) {
        m_eLinesMode = eAutomatic;
    } else {
        m_eLinesMode = eFixed;
        m_nNumLines = GetLinesValue(m_eLines);
    }
    if (m_eAcqMode == eHammer) {
        const wchar_t* label = m_leFRFUnits.GetLabel(m_eFRFUnits);
        m_strYAxisUnits = label ? label : L"";
    } else {
        m_strYAxisUnits = L"";
    }
    m_dHammerRange = InputRangeToValue(m_eHammerInputRange);
}

// A value of 0 means automatic. Otherwise the result is the engine index plus 1, and an engine
// index out of range also gives automatic.
FRFParams::INPUT_RANGE FRFParams::ValueToInputRange(double value) const
{
    if (QXLib::IsEqual(value, 0.0))
        return eRangeAutomatic;
    const int engine = QXAqe::Params::ToInputRange(value);
    return engine >= 0 && engine < k_nNumEngineRanges ? static_cast<INPUT_RANGE>(engine + 1) : eRangeAutomatic;
}

// Automatic gives 0.0; an enum value out of range is read as engine index 0.
double FRFParams::InputRangeToValue(INPUT_RANGE range) const
{
    if (range == eRangeAutomatic)
        return 0.0;
    const int engine = range >= 1 && range <= k_nNumEngineRanges ? range - 1 : 0;
    return QXAqe::Params::InputRangeToVal(engine);
}

// The field to set is found by the set's address among this object's sets. A set from elsewhere,
// or a range with no label in the set, changes nothing.
void FRFParams::SetInputRangeFromValue(double value, LabelledEnum<INPUT_RANGE>& range)
{
    // Automatic has no label, but a stored 0 means automatic and is kept as such.
    const INPUT_RANGE r = ValueToInputRange(value);
    if (r == eRangeAutomatic || range.GetIndex(r) >= 0) {
        INPUT_RANGE* field = nullptr;
        if (&range == &m_leHammerInputRange)
            field = &m_eHammerInputRange;
        for (int i = 0; i < k_nNumInputs && !field; ++i) {
            if (&range == &m_aleResponseInputRanges[i])
                field = &m_aeResponseInputRanges[i];
        }
        if (field)
            *field = r;
    }
}

// Lists every engine range as its enum value (index plus 1); automatic is not among them.
QXLib::Array<FRFParams::INPUT_RANGE> FRFParams::GetAllInputRanges() const
{
    QXLib::Array<INPUT_RANGE> out;
    for (int engine = 0; engine < k_nNumEngineRanges; ++engine)
        out.Append(static_cast<INPUT_RANGE>(engine + 1));
    return out;
}

// Returns false, with out untouched, when the unit has no fixed ranges. Otherwise out is replaced,
// and an unknown engine index becomes automatic.
bool FRFParams::GetInputRangesForUnit(SensorDefinition::SensorUnits units, QXLib::Array<INPUT_RANGE>& out) const
{
    QXLib::Array<QXAqe::InputRange> ranges;
    if (!FixedInputRanges::GetRanges(units, ranges))
        return false;
    out.RemoveAll();
    for (int i = 0; i < ranges.GetNumElements(); ++i) {
        const int engine = static_cast<int>(ranges[i]);
        out.Append(engine >= 0 && engine < k_nNumEngineRanges ? static_cast<INPUT_RANGE>(engine + 1) : eRangeAutomatic);
    }
    return true;
}

// Only modes still automatic are remembered; the coefficient and the lines go together under the
// lines mode.
void FRFParams::RememberAutoSettings()
{
    if (m_eHammerInputMode == eAutomatic)
        m_dAutoHammerRange = m_dHammerRange;
    if (m_eResponseInputMode == eAutomatic)
        m_adAutoResponseRanges = m_adResponseRanges;
    if (m_eLinesMode == eAutomatic) {
        m_dAutoExpCoefficient = m_dExpWindowCoefficient;
        m_nAutoLines = m_nNumLines;
    }
}

void FRFParams::ClearAutoSettings()
{
    m_dAutoHammerRange = 0.0;
    m_adAutoResponseRanges.FillWith(0.0);
    m_dAutoExpCoefficient = 0.0;
    m_nAutoLines = 0;
}

void FRFParams::IncrementAutoNumber()
{
    if (m_eAutoIncrementMode == eAutoIncOn)
        ++m_nAutoIncrementNumber;
}

bool FRFParams::IsStepwiseFilterEntry() const
{
    return QXCommonSetup::Instance()->GetFilterEntry() == QXCommonSetup::eFilterStepwise;
}

// A full copy is kept so that Cancel restores everything. Each automatic mode with a remembered
// value has that value applied and listed, while a missing value clears listed. With all values
// present a Yes/No/Cancel asks: Yes makes all three modes fixed, No keeps them automatic with the
// values applied. Otherwise an OK/Cancel box with the fallback text asks. It returns true at once
// when nothing is automatic, and false only on Cancel.
bool FRFParams::CheckAutoSettings()
{
    const FRFParams before(*this);
    QXLib::Str text;
    unsigned fallback = IDS_AUTO_NO_VALUES;
    bool anyAutomatic = false;
    bool listed = true;
    if (m_eHammerInputMode == eAutomatic) {
        anyAutomatic = true;
        if (m_dAutoHammerRange > 0.0) {
            unsigned unitId = IDS_UNIT_NEWTON;
            if (m_eHammerUnits == SensorDefinition::eUnitsLbf)
                unitId = IDS_UNIT_POUND_FORCE;
            else if (m_eHammerUnits != SensorDefinition::eUnitsNewton)
                QXLOG(2, "Invalid hammer units %d", static_cast<int>(m_eHammerUnits));
            text += FRFText::Fill(IDS_AUTO_FORCE_RANGE, FRFText::Number(m_dAutoHammerRange), FRFText::Load(unitId));
            m_dHammerRange = m_dAutoHammerRange;
        } else {
            listed = false;
        }
    }
    if (m_eResponseInputMode == eAutomatic) {
        anyAutomatic = true;
        // Only input 0's remembered range is tested, since the automatic set-up fills one range
        // into every input.
        if (m_adAutoResponseRanges[0] > 0.0) {
            bool any = false;
            const SensorDefinitionHelper helper;
            for (int i = 0; i < k_nNumInputs; ++i) {
                if (!IsChannelUsed(i) || IsForceChannel(i))
                    continue;
                text += FRFText::Fill(IDS_AUTO_RESPONSE_RANGE, FRFText::Number(m_adAutoResponseRanges[i]),
                                      FRFText::Load(helper.GetUnitNameId(GetSensorUnits(i))));
                m_adResponseRanges[i] = m_adAutoResponseRanges[i];
                any = true;
            }
            // Listed also fails when no response input is used.
            listed = listed && any;
        } else {
            listed = false;
        }
    }
    if (m_eLinesMode == eAutomatic) {
        anyAutomatic = true;
        // Missing lines also clear the coefficient, so the window carries no stale value.
        if (m_nAutoLines == 0) {
            m_dExpWindowCoefficient = 0.0;
            listed = false;
        } else {
            text += FRFText::Fill(IDS_AUTO_LINES, QXLib::FmtStr(L"%d", static_cast<int>(m_nAutoLines)));
            m_nNumLines = m_nAutoLines;
            m_dExpWindowCoefficient = m_dAutoExpCoefficient;
        }
        // With automatic lines, an fmax outside 500 to 10000 switches the fallback message.
        if (m_dFmax < 500.0 || m_dFmax > 10000.0)
            fallback = IDS_AUTO_NO_VALUES_FMAX;
    }
    if (!anyAutomatic)
        return true;
    bool go = true;
    if (listed) {
        text += FRFText::Load(IDS_AUTO_TAKE_VALUES);
        const int answer = QueryDlg::MsgBox(text, MB_YESNOCANCEL);
        if (answer == IDCANCEL) {
            go = false;
        } else if (answer == IDYES) {
            m_eHammerInputMode = m_eResponseInputMode = m_eLinesMode = eFixed;
        }
    } else {
        go = QueryDlg::MsgBoxId(fallback, MB_OKCANCEL) != IDCANCEL;
    }
    if (!go)
        *this = before;
    return go;
}

} // namespace FRFTool
