#pragma once
// Value types of the acquisition engine QXAqe.
//
// Units and detections share their numbering with the signal library (QXDspUnits.h says what
// each code is). Spectra are amplitude lines: a tone of peak amplitude A reads A in peak
// detection, A / sqrt(2) in RMS, 2 A in peak-to-peak.

namespace QXAqe {

enum MeasUnits : int {
    eUnitsG = 0,
    eUnitsMmPerS2 = 1,
    eUnitsMPerS2 = 2,
    eUnitsInPerS2 = 3,
    eUnitsMmPerS = 4,
    eUnitsMPerS = 5,
    eUnitsInPerS = 6,
    eUnitsMicron = 7,
    eUnitsMetre = 8,
    eUnitsMil = 9,
    eUnitsMm = 10,
    eUnitsEU = 11,
    eUnitsEU2 = 12,
    eUnitsEU3 = 13,
    eUnitsVoltsDc = 14,
    eUnitsVoltsAc = 15,
    eUnitsPa = 16,
    eUnitsNewton = 17,
    eUnitsLbf = 18,
    eUnitsGE = 29,
};

enum Detection : int {
    eDetRms = 0,
    eDetPeak = 1,
    eDetPkPk = 2,
    eDetTruePeak = 3,
    eDetTruePkPk = 4,
    eDetAverage = 5,
};

enum FFTWindow : int {
    eWinHanning = 0,
    eWinHamming = 1,
    eWinFlatTop = 2,
    eWinRect = 3,
};

// Averaging of the frames of one block: RMS (power), vector (complex, time-synchronous),
// peak hold, exponential (power, weight 1/N), minimum hold.
enum AvgType : int {
    eAvgRms = 0,
    eAvgVector = 1,
    eAvgPeakHold = 2,
    eAvgExponential = 3,
    eAvgMinHold = 4,
};

// Measurement type of a channel: a plain spectrum, or the envelope spectrum (gE) of the band
// that the high-pass code selects (4, 6, 8, 12 for gE1 to gE4).
enum MeasType : int {
    eMeasTypeBaseband = 0,
    eMeasTypeEnvelope = 2,
};

// Codes the engine raises while it runs; the page reads them into a QXLib::Flags<Code>.
enum Code : int {
    eCodeNone = 0,
    eCodeStartFailed = 1,
    eCodeOverload = 2,
    eCodeSensorFault = 3, // ICP sensor fault on the channel being measured
    eCodeTimeout = 4,
    eCodeAborted = 5,
};

// Engine states as GetState(0) reports them.
enum State : int {
    eStateIdle = 2,       // nothing to do: stopped or finished
    eStateSettling = 9,   // filters and ranges settling before a block
    eStateProcessing = 10,
    eStateStarting = 11,
    eStateAcquiring = 15, // taking block n of N
    eStateFault = 20,     // a fault; the codes say which
};

constexpr int k_nMaxChannels = 4;

// Input range codes 0 .. 25: full scales on a 1-2-5 ladder (Params::InputRangeToVal).
enum InputRange : int {
    eInputRangeFirst = 0,
    eInputRangeLast = 25,
    eNumInputRanges = 26,
};

} // namespace QXAqe
