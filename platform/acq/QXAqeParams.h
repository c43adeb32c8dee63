#pragma once
// QXAqe::Params: the engine settings of one acquisition: block-wide settings (Fmax, lines,
// averaging, trigger) and per-channel settings (units, sensor, filter, detection, window,
// input). The engine renders one block per Params; each block carries a copy.
//
// Codes (what the engine makes of them):
// - trigger type 0 free run, 1 internal (level on the signal), 2 external / tacho;
//   slope 0 positive, 1 negative; pull-up 0 off, 1 on
// - frequency type 0 Hz, 1 orders; bin zeroing n: lines 0 .. n cleared
// - measurement domain 0 frequency, 1 time; measurement type QXAqe::MeasType
// - high-pass filter: codes of QXAqeBlockAnalyser.h
// - range mode 0 fixed, 1 auto; autorange mode 0 continuous, 1 one-shot, 2 fixed
// - coupling 0 ICP, 1 AC, 2 DC, 3 DC only, 4 bias; ICP powering 1 on, 2 off
// - input 0 X, 1 Y, 2 Z, 3 R, 4 T (the physical input of a channel)
// - Y-axis type 0 linear, 1 logarithmic, 2 dB; X-axis units 0 Hz, 1 CPM, 2 orders
// - display units: a MeasUnits code
// - input ranges 0 .. 25: full scale on a 1-2-5 ladder from 0.0001 mV to 20000 mV

#include "AcqParamsBase.h"
#include "QXAqeTypes.h"
#include "QXLibStr.h"

namespace QXAqe {

class Engine;

class Params : public AcqParamsBase {
public:
    // Text forms of the conversions: 0 the short text (a unit, "RMS"), 1 the long text
    // (a sensor or quantity name).
    enum StrType { eStrShort = 0, eStrLong = 1 };

    Params();
    Params(const Params& other);
    ~Params() override;
    virtual void SetDefaults();
    Params& operator=(const Params& other);

    // Block-wide settings.
    int GetNumChannels() const { return m_nNumChannels; }
    bool SetNumChannels(int n);
    double GetFMax() const { return m_dFMax; }
    void SetFMax(double f) { m_dFMax = f; }
    int GetNumLines() const { return m_nNumLines; }
    void SetNumLines(int n) { m_nNumLines = n; }
    int GetNumAverages() const { return m_nNumAverages; }
    void SetNumAverages(int n) { m_nNumAverages = n; }
    int GetOverlap() const { return m_nOverlap; }
    void SetOverlap(int percent) { m_nOverlap = percent; }
    double GetMaxAcqTime() const { return m_dMaxAcqTime; }
    void SetMaxAcqTime(double s) { m_dMaxAcqTime = s; }
    int GetTriggerType() const { return m_nTriggerType; }
    void SetTriggerType(int t) { m_nTriggerType = t; }
    int GetTriggerSlope() const { return m_nTriggerSlope; }
    void SetTriggerSlope(int s) { m_nTriggerSlope = s; }
    int GetTriggerPullup() const { return m_nTriggerPullup; }
    void SetTriggerPullup(int p) { m_nTriggerPullup = p; }
    double GetTriggerLevel() const { return m_dTriggerLevel; }
    void SetTriggerLevel(double v) { m_dTriggerLevel = v; }
    double GetTriggerHysteresis() const { return m_dTriggerHysteresis; }
    void SetTriggerHysteresis(double v) { m_dTriggerHysteresis = v; }
    int GetAvgType() const { return m_nAvgType; }
    void SetAvgType(int t) { m_nAvgType = t; }
    int GetFreqType() const { return m_nFreqType; }
    void SetFreqType(int t) { m_nFreqType = t; }
    int GetBinZeroing() const { return m_nBinZeroing; }
    void SetBinZeroing(int n) { m_nBinZeroing = n; }

    // Per-channel settings; a channel outside 0 .. k_nMaxChannels - 1 is ignored by a setter
    // and answered with the default by a getter.
    MeasUnits GetMeasUnits(int ch) const { return static_cast<MeasUnits>(Chan(ch).nMeasUnits); }
    void SetMeasUnits(int ch, int u) { if (auto* c = ChanW(ch)) c->nMeasUnits = u; }
    int GetDisplayUnits(int ch) const { return Chan(ch).nDisplayUnits; }
    void SetDisplayUnits(int ch, int u) { if (auto* c = ChanW(ch)) c->nDisplayUnits = u; }
    int GetMeasDomain(int ch) const { return Chan(ch).nMeasDomain; }
    void SetMeasDomain(int ch, int d) { if (auto* c = ChanW(ch)) c->nMeasDomain = d; }
    int GetMeasType(int ch) const { return Chan(ch).nMeasType; }
    void SetMeasType(int ch, int t) { if (auto* c = ChanW(ch)) c->nMeasType = t; }
    double GetSensitivity(int ch) const { return Chan(ch).dSensitivity; }
    void SetSensitivity(int ch, double mVPerEU) { if (auto* c = ChanW(ch)) c->dSensitivity = mVPerEU; }
    double GetTransducerOffset(int ch) const { return Chan(ch).dOffset; }
    void SetTransducerOffset(int ch, double v) { if (auto* c = ChanW(ch)) c->dOffset = v; }
    int GetHighPassFilter(int ch) const { return Chan(ch).nHighPass; }
    void SetHighPassFilter(int ch, int code) { if (auto* c = ChanW(ch)) c->nHighPass = code; }
    Detection GetDetection(int ch) const { return static_cast<Detection>(Chan(ch).nDetection); }
    void SetDetection(int ch, int d) { if (auto* c = ChanW(ch)) c->nDetection = d; }
    FFTWindow GetWindow(int ch) const { return static_cast<FFTWindow>(Chan(ch).nWindow); }
    void SetWindow(int ch, int w) { if (auto* c = ChanW(ch)) c->nWindow = w; }
    int GetAutorangeMode(int ch) const { return Chan(ch).nAutorangeMode; }
    void SetAutorangeMode(int ch, int m) { if (auto* c = ChanW(ch)) c->nAutorangeMode = m; }
    int GetRangeMode(int ch) const { return Chan(ch).nRangeMode; }
    void SetRangeMode(int ch, int m) { if (auto* c = ChanW(ch)) c->nRangeMode = m; }
    int GetInputRange(int ch) const { return Chan(ch).nInputRange; }
    void SetInputRange(int ch, int code) { if (auto* c = ChanW(ch)) c->nInputRange = code; }
    int GetCoupling(int ch) const { return Chan(ch).nCoupling; }
    void SetCoupling(int ch, int cp) { if (auto* c = ChanW(ch)) c->nCoupling = cp; }
    int GetYAxisType(int ch) const { return Chan(ch).nYAxisType; }
    void SetYAxisType(int ch, int t) { if (auto* c = ChanW(ch)) c->nYAxisType = t; }
    int GetXAxisUnits(int ch) const { return Chan(ch).nXAxisUnits; }
    void SetXAxisUnits(int ch, int u) { if (auto* c = ChanW(ch)) c->nXAxisUnits = u; }
    int GetIcpPowering(int ch) const { return Chan(ch).nIcpPowering; }
    void SetIcpPowering(int ch, int p) { if (auto* c = ChanW(ch)) c->nIcpPowering = p; }
    int GetInput(int ch) const { return Chan(ch).nInput; }
    void SetInput(int ch, int in) { if (auto* c = ChanW(ch)) c->nInput = in; }
    // The physical input a channel reads.
    int VirToPhyChn(int ch) const { return Chan(ch).nInput; }

    // Texts of the settings, for parameter rows of measurement files (no commas, no line
    // breaks). Unknown codes give "Unknown".
    QXLib::Str TriggerTypeToStr() const;
    QXLib::Str TriggerLevelToStr() const;
    QXLib::Str TriggerSlopeToStr() const;
    QXLib::Str FreqTypeToStr() const;
    QXLib::Str FMaxToStr() const;
    QXLib::Str NumAveragesToStr() const;
    QXLib::Str AverageTypeToStr() const;
    QXLib::Str OverlapToStr() const;
    QXLib::Str NumLinesToStr() const;
    QXLib::Str TriggerHystVoltsToStr() const;
    QXLib::Str TriggerPullupToStr() const;
    QXLib::Str BinZeroingToStr() const;
    QXLib::Str XducerTypeToStr(int ch) const;
    QXLib::Str SensitivityToStr(int ch) const;
    QXLib::Str XducerOffsetToStr(int ch) const;
    QXLib::Str DisplayUnitsToStr(int ch, StrType type) const;
    QXLib::Str HighPassFilterToStr(int ch) const;
    QXLib::Str CouplingToStr(int ch) const;
    QXLib::Str InputToStr(int ch) const;
    QXLib::Str DetectionToStr(int ch) const;
    QXLib::Str WindowToStr(int ch) const;
    QXLib::Str RangeModeToStr(int ch) const;
    QXLib::Str InputRangeToStr(int ch) const;
    QXLib::Str AutoRangeModeToStr(int ch) const;
    QXLib::Str MeasTypeToStr(int ch) const;
    QXLib::Str MeasDomainToStr(int ch) const;
    QXLib::Str YAxisUnitsToStr(int ch) const;
    QXLib::Str XAxisUnitsToStr(int ch) const;
    QXLib::Str YAxisTypeToStr(int ch) const;
    // Text of a units code: the unit ("mm/s") or, long, the sensor ("Velocity").
    static QXLib::Str MeasUnitsToStr(int units, StrType type);

    // Full-scale value (mV) of an input range code; 0.0 for a bad code.
    static double InputRangeToVal(int code);
    // The smallest range whose full scale holds the value (the largest when none does).
    static int ToInputRange(double mV);

protected:
    // Readies channel ch for the block the engine is about to take; false for a channel
    // outside the set.
    virtual bool SetChannel(int ch);
    friend class Engine;

private:
    struct Channel {
        int nMeasUnits = eUnitsG;
        int nDisplayUnits = eUnitsG;
        int nMeasDomain = 0;
        int nMeasType = eMeasTypeBaseband;
        double dSensitivity = 100.0;
        double dOffset = 0.0;
        int nHighPass = 1;
        int nDetection = eDetRms;
        int nWindow = eWinHanning;
        int nAutorangeMode = 0;
        int nRangeMode = 1;
        int nInputRange = 18;
        int nCoupling = 0;
        int nYAxisType = 0;
        int nXAxisUnits = 0;
        int nIcpPowering = 1;
        int nInput = 0;
    };
    const Channel& Chan(int ch) const;
    Channel* ChanW(int ch);

    int m_nNumChannels = 1;
    double m_dFMax = 1000.0;
    int m_nNumLines = 800;
    int m_nNumAverages = 1;
    int m_nOverlap = 0;
    double m_dMaxAcqTime = 3600.0;
    int m_nTriggerType = 0;
    int m_nTriggerSlope = 0;
    int m_nTriggerPullup = 0;
    double m_dTriggerLevel = 0.0;
    double m_dTriggerHysteresis = 0.0;
    int m_nAvgType = eAvgRms;
    int m_nFreqType = 0;
    int m_nBinZeroing = 0;
    Channel m_astChannels[k_nMaxChannels];
};

} // namespace QXAqe
