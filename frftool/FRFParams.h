#pragma once
// FRFParams: the one parameter set of the FRF tool: the acquisition parameters and the FRF
// choices (input channels, hammer or continuous excitation, FRF type and units, hammer,
// ranges and their automatic modes, lines, window, accept/reject, phase inversion, storage,
// numbering, coherence limit), one sensor per physical input, and what the automatic modes
// found in the last measurement. Physical inputs are 0 .. 3 (CH1 .. CH4); response channels
// 0 .. 2 in the order of the input-channel choice.

#include "LabelledEnum.h"
#include "QXDataAcqParamsStr.h"
#include "QXLibBuf.h"
#include "QXLibStr.h"
#include "SensorDefinition.h"
#include "UnitTranslator.h"

namespace FRFTool {

class FRFParams : public QXDataAcqParamsStr {
public:
    static constexpr int k_nNumInputs = 4;
    static constexpr int k_nNumEngineRanges = 26;

    enum InputChannels { eCH1 = 0, eCH2 = 1, eCH1CH2 = 2, eCH1CH2CH3 = 3 };
    enum X_AXIS_UNITS { eXHz = 0, eXCPM = 1, eXSeconds = 2 };
    enum DispAxis { eLinear = 0, eLog = 1, edB = 2 };
    enum ACQUISITION_MODE { eHammer = 0, eContinuous = 1 };
    enum MEASUREMENT {
        eMobility = 0, eApparentmass = 1, eAccelereance = 2, eImpedance = 3, eStiffness = 4, eCompliance = 5,
        eGPerG = 6, eInsPerG = 7, eMilPerG = 8, eMmsPerG = 9, eUmPerG = 10
    };
    enum FRF_MEAS_UNITS {
        eNPerG = 0, eNPerMs2 = 1, eLbfPerG = 2, eNPerMms = 3, eLbfPerIns = 4, eNPerUm = 5, eLbfPerMil = 6,
        eGPerN = 7, eMs2PerN = 8, eGPerLbf = 9, eMmsPerN = 10, eInsPerLbf = 11, eUmPerN = 12, eMilPerLbf = 13
    };
    enum INPUTMODE { eFixed = 0, eAutomatic = 1 };
    enum INPUT_RANGE : int { eRangeAutomatic = 0 }; // 1 .. 26: engine range 0 .. 25
    enum LINES { eLinesAutomatic = 0, eLines100 = 100, eLines200 = 200, eLines400 = 400, eLines800 = 800,
                 eLines1600 = 1600, eLines3200 = 3200, eLines6400 = 6400 };
    enum WINDOWMODE { eWinUniform = 0, eWinForceExp = 1, eWinAutomatic = 2 };
    enum PREVIEW { eManual = 0, eAutoAccept = 1 };
    enum INVERT_PHASE { eInvertOff = 0, eInvertOn = 1 };
    enum SAVETO { eSaveInternal = 0, eSaveCard = 1, eSaveCard2 = 2 };
    enum AutoIncrementMode { eAutoIncOff = 0, eAutoIncOn = 1 };

    FRFParams();
    FRFParams(const FRFParams& other);
    FRFParams& operator=(const FRFParams& other);
    ~FRFParams() override = default;

    // Sensors and FRF units into the unit system of the common settings (the translators
    // follow the common setting; the argument is the base's).
    void TranslateUnits(int unitSystem) override;
    void TranslateUnits();
    void SetDefaults() override;

    virtual void SetInputChannels(InputChannels value);
    virtual InputChannels GetInputChannels() const { return m_eInputChannels; }
    virtual int GetSaveStorage() const;
    virtual bool IsChannelUsed(int input) const;
    virtual void UpdateDerivedSettings();
    virtual void CopySensorToOtherChannels();
    virtual int GetLinesValue(int value) const;

    int GetNumResponseChannels() const;
    int GetForceChannel() const;
    bool IsForceChannel(int input) const { return input >= 0 && input == GetForceChannel(); }
    int GetPhysicalChannel(int response) const;
    int GetLogicalChannel(int input) const;
    bool IsResponseChannel(int input) const { return GetLogicalChannel(input) >= 0; }

    SensorDefinition& GetSensor(int input);
    const SensorDefinition& GetSensor(int input) const;
    SensorDefinition::SensorUnits GetSensorUnits(int input) const { return GetSensor(input).GetUnits(); }
    void SetSensorUnits(SensorDefinition::SensorUnits units, int input) { GetSensor(input).SetUnits(units); }
    void GetSensorName(QXLib::Str& name, int input) const { name = GetSensor(input).GetName(); }
    bool SetSensorByName(const QXLib::Str& name, int input) { return GetSensor(input).LoadBySensorName(name); }
    double GetSensitivity(int input) const { return GetSensor(input).GetSensitivity(); }
    void SetSensitivity(double value, int input) { GetSensor(input).SetSensitivity(value); }
    double GetTranslatedSensitivity(int input) const;
    SensorDefinition::ICPPower GetICPPower(int input) const { return GetSensor(input).GetICPPower(); }
    void SetICPPower(SensorDefinition::ICPPower value, int input) { GetSensor(input).SetICPPower(value); }
    void SetSensorType(int type, int input) { GetSensor(input).SetType(type); }
    SensorDefinition::SensorDefinitionOrigin GetSensorOrigin(int input) const { return GetSensor(input).GetDefOrigin(); }
    SensorDefinition::SensorUnits GetResponseUnits() const;

    INPUT_RANGE ValueToInputRange(double value) const;
    double InputRangeToValue(INPUT_RANGE range) const;
    void SetInputRangeFromValue(double value, LabelledEnum<INPUT_RANGE>& range);
    QXLib::Array<INPUT_RANGE> GetAllInputRanges() const;
    bool GetInputRangesForUnit(SensorDefinition::SensorUnits units, QXLib::Array<INPUT_RANGE>& out) const;

    void RememberAutoSettings();
    void ClearAutoSettings();
    // Lists the values the last automatic run found and asks whether to take them (Yes fixes
    // them, No keeps the automatic modes, Cancel refuses and leaves the set as it was).
    bool CheckAutoSettings();
    void IncrementAutoNumber();
    bool IsStepwiseFilterEntry() const;
    double GetFRFMaxFmax() const { return 20000.0; }

    X_AXIS_UNITS m_eXAxisUnits;
    ACQUISITION_MODE m_eAcqMode;
    MEASUREMENT m_eMeasurement;
    FRF_MEAS_UNITS m_eFRFUnits;
    INPUT_RANGE m_eHammerInputRange;
    PREVIEW m_ePreview;
    INVERT_PHASE m_eInvertPhase;
    SAVETO m_eSaveTo;
    INPUTMODE m_eHammerInputMode;
    INPUTMODE m_eResponseInputMode;
    INPUTMODE m_eLinesMode;
    LINES m_eLines;
    WINDOWMODE m_eWindowMode;
    AutoIncrementMode m_eAutoIncrementMode;
    std::int32_t m_nAutoIncrementNumber;
    DispAxis m_eYAxis;
    QXLib::Str m_strYAxisUnits;
    double m_dHammerSensitivity;
    double m_dExpWindowCoefficient;
    double m_dHammerRange;
    QXLib::Array<double> m_adResponseRanges;
    QXLib::Array<INPUT_RANGE> m_aeResponseInputRanges;
    std::int32_t m_nGoodCoherence;
    double m_dAutoHammerRange;
    QXLib::Array<double> m_adAutoResponseRanges;
    double m_dAutoExpCoefficient;
    std::int32_t m_nAutoLines;
    QXLib::Array<SensorDefinition> m_astSensors;
    InputChannels m_eInputChannels = eCH1; // not set by the defaults; CH1 until a file or page sets it
    SensorDefinition::SensorUnits m_eHammerUnits;
    SensorDefinition::ICPPower m_eHammerICP;

    LabelledEnum<X_AXIS_UNITS> m_leXAxisUnits;
    LabelledEnum<DispAxis> m_leYAxis;
    LabelledEnum<ACQUISITION_MODE> m_leAcqMode;
    LabelledEnum<SensorDefinition::SensorUnits> m_leHammerUnits;
    LabelledEnum<MEASUREMENT> m_leMeasurement;
    LabelledEnum<FRF_MEAS_UNITS> m_leFRFUnits;
    LabelledEnum<INPUTMODE> m_leHammerInputMode;
    LabelledEnum<INPUTMODE> m_leResponseInputMode;
    LabelledEnum<INPUTMODE> m_leLinesMode;
    LabelledEnum<INPUT_RANGE> m_leHammerInputRange;
    LabelledEnum<INPUT_RANGE> m_aleResponseInputRanges[k_nNumInputs];
    LabelledEnum<SensorDefinition::ICPPower> m_leHammerICP;
    LabelledEnum<LINES> m_leLines;
    LabelledEnum<WINDOWMODE> m_leWindowMode;
    LabelledEnum<PREVIEW> m_lePreview;
    LabelledEnum<INVERT_PHASE> m_leInvertPhase;
    LabelledEnum<SAVETO> m_leSaveTo;
    LabelledEnum<AutoIncrementMode> m_leAutoIncrementMode;
    LabelledEnum<InputChannels> m_leInputChannels;

private:
    void BindLabels();
    void AddLabels();
    UnitTranslator m_unitTranslator;
};

// The parameter set of the running FRF program.
FRFParams& GetParams();

} // namespace FRFTool
