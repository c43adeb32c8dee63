#pragma once
// QXDataAcqParams: the FRF tool's acquisition parameters: trigger, transducer and display
// units, coupling, input, frequency type and Fmax, averaging, detection, lines, window,
// autorange and range modes. Fields 6 to 20 are what DataAcquisition::SetupChannel takes.
// Reference counted (AcqParamsBase); the FRF parameter set derives from the labelled form
// QXDataAcqParamsStr.

#include "AcqParamsBase.h"
#include "DataAcquisition.h"
#include "QXAfeHw.h"
#include "QXLibBuf.h"

#include <memory>

class QXDataAcqParams : public AcqParamsBase {
public:
    enum FrequencyType { eHz = 0, eCPM = 1, eOrders = 2 };
    // Fixed underlying type: parameter sets store values beyond these two (the FRF set uses 2).
    enum RANGEMODE : int { eAggressive = 0, eConservative = 1 };
    enum MEASTYPE { eBaseband = 0, eESP = 1, eGE = 2, eRPM = 3 };
    enum MEASDOMAIN { eSpectrum = 0, eTime = 1, eSpecTime = 2 };
    enum BIN_ZEROING { eBinZeroingOn = 0, eBinZeroingOff = 1 };

    QXDataAcqParams();
    QXDataAcqParams(const QXDataAcqParams&) = default;
    QXDataAcqParams& operator=(const QXDataAcqParams&) = default;
    ~QXDataAcqParams() override = default;

    virtual void SetDefaults();
    virtual FrequencyType GetFrequencyType() const { return m_eFrequencyType; }
    virtual void SetFrequencyType(FrequencyType type) { m_eFrequencyType = type; }
    // The Fmax choices of the frequency type within GetMinFmax .. GetMaxFmax, in Hz (orders
    // for Orders).
    virtual std::unique_ptr<QXLib::Array<double>> GetFmaxList() const;
    virtual double ToDisplayFrequency(double hz) const;
    virtual double FromDisplayFrequency(double value) const;
    virtual double GetMaxFmax() const;
    virtual double GetMinFmax() const;

    int m_nIntParam;                                    // 1: carried, read by nothing here
    DataAcquisition::AutorangeMode m_eAutorangeMode;    // 2
    QXAfe::Enums::TrigSource m_eTrigSource;             // 3
    double m_dTrigLevel;                                // 4
    QXAfe::Enums::Edge m_eTrigEdge;                     // 5
    DataAcquisition::XducerUnits m_eXducerUnits;        // 6
    double m_dSensitivity;                              // 7 mV per unit
    double m_dXducerOffset;                             // 8
    DataAcquisition::DisplayUnits m_eDisplayUnits;      // 9
    double m_dHighPassFilter;                           // 10 Hz
    DataAcquisition::Coupling m_eCoupling;              // 11
    DataAcquisition::Input m_eInput;                    // 12
    DataAcquisition::FreqType m_eFreqType;              // 13 engine frequency type
    double m_dFmax;                                     // 14 Hz
    int m_nNumAverages;                                 // 15
    DataAcquisition::AvgType m_eAvgType;                // 16
    int m_nOverlap;                                     // 17 percent
    DataAcquisition::Detection m_eDetection;            // 18
    int m_nNumLines;                                    // 19
    DataAcquisition::Window m_eWindow;                  // 20
    RANGEMODE m_eRangeMode;                             // 21
    MEASTYPE m_eMeasType;                               // 22
    MEASDOMAIN m_eMeasDomain;                           // 23
    double m_dTrigHysteresis;                           // 24
    QXAfe::Enums::PullSource m_ePullSource;             // 25
    BIN_ZEROING m_eBinZeroing;                          // 26
    FrequencyType m_eFrequencyType;                     // 27 display frequency type

private:
    bool IsKnownFrequencyType() const;
};
