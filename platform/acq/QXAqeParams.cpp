/*
 * Implements Params' defaults, copying, bounds handling for channel indices, and the text forms of
 * its codes. Most text conversions index a small table through Pick, which turns an index outside
 * the table or a null entry into "Unknown". Units are looked up in k_astUnitTexts. Input range
 * codes map to full scales on a 1-2-5 ladder, and ToInputRange searches that ladder upward.
 */
#include "QXAqeParams.h"

#include <cmath>
#include <iterator>

#include "QXAqeBlockAnalyser.h"

namespace QXAqe {

namespace {

template <std::size_t N>
QXLib::Str Pick(const wchar_t* const (&texts)[N], int code)
{
    // N is deduced from the table, so a code at or past its end, a negative code, or a null entry
    // all give "Unknown".
    return (code >= 0 && static_cast<std::size_t>(code) < N && texts[code]) ? QXLib::Str(texts[code]) : QXLib::Str(L"Unknown");
}

// %g drops trailing zeros and switches to exponent form for small values, for example 1000.0 gives
// "1000" and 1e-05 gives "1e-05".
QXLib::Str Number(double v) { return QXLib::FmtStr(L"%g", v); }
QXLib::Str Number(int v) { return QXLib::FmtStr(L"%d", v); }

struct UnitText {
    int code;
    const wchar_t* unit;
    const wchar_t* sensor;
};
// Searched in order and the first match wins. The three EU codes share the same texts.
constexpr UnitText k_astUnitTexts[] = {
    {eUnitsG, L"g", L"Acceleration"},        {eUnitsMmPerS2, L"mm/s2", L"Acceleration"},
    {eUnitsMPerS2, L"m/s2", L"Acceleration"}, {eUnitsInPerS2, L"in/s2", L"Acceleration"},
    {eUnitsMmPerS, L"mm/s", L"Velocity"},     {eUnitsMPerS, L"m/s", L"Velocity"},
    {eUnitsInPerS, L"in/s", L"Velocity"},     {eUnitsMicron, L"um", L"Displacement"},
    {eUnitsMetre, L"m", L"Displacement"},     {eUnitsMil, L"mil", L"Displacement"},
    {eUnitsMm, L"mm", L"Displacement"},       {eUnitsEU, L"EU", L"Process"},
    {eUnitsEU2, L"EU", L"Process"},           {eUnitsEU3, L"EU", L"Process"},
    {eUnitsVoltsDc, L"Volts (dc)", L"Voltage"}, {eUnitsVoltsAc, L"Volts (ac)", L"Voltage"},
    {eUnitsPa, L"Pa", L"Pressure"},           {eUnitsNewton, L"N", L"Force"},
    {eUnitsLbf, L"lbf", L"Force"},            {eUnitsGE, L"gE", L"Envelope"},
};

// Range codes 0 to 25.
constexpr int k_nNumRanges = 26;

} // namespace

Params::Params()
{
    SetDefaults();
}

// Members start from their in-class initialisers. The base is copied once by the initialiser list
// and again by the assignment.
Params::Params(const Params& other) : AcqParamsBase(other)
{
    *this = other;
}

Params::~Params() = default;

void Params::SetDefaults()
{
    m_nNumChannels = 1;
    m_dFMax = 1000.0;
    m_nNumLines = 800;
    m_nNumAverages = 1;
    m_nOverlap = 0;
    m_dMaxAcqTime = 3600.0;
    m_nTriggerType = 0;
    m_nTriggerSlope = 0;
    m_nTriggerPullup = 0;
    m_dTriggerLevel = 0.0;
    m_dTriggerHysteresis = 0.0;
    m_nAvgType = eAvgRms;
    m_nFreqType = 0;
    m_nBinZeroing = 0;
    // Every channel is reset and channel n reads input n. A channel numbered 5 or more gets an
    // input code with no text.
    for (int ch = 0; ch < k_nMaxChannels; ++ch) {
        m_astChannels[ch] = Channel();
        m_astChannels[ch].nInput = ch;
    }
}

Params& Params::operator=(const Params& other)
{
    // Self-assignment returns at once.
    if (this == &other)
        return *this;
    AcqParamsBase::operator=(other);
    m_nNumChannels = other.m_nNumChannels;
    m_dFMax = other.m_dFMax;
    m_nNumLines = other.m_nNumLines;
    m_nNumAverages = other.m_nNumAverages;
    m_nOverlap = other.m_nOverlap;
    m_dMaxAcqTime = other.m_dMaxAcqTime;
    m_nTriggerType = other.m_nTriggerType;
    m_nTriggerSlope = other.m_nTriggerSlope;
    m_nTriggerPullup = other.m_nTriggerPullup;
    m_dTriggerLevel = other.m_dTriggerLevel;
    m_dTriggerHysteresis = other.m_dTriggerHysteresis;
    m_nAvgType = other.m_nAvgType;
    m_nFreqType = other.m_nFreqType;
    m_nBinZeroing = other.m_nBinZeroing;
    // All k_nMaxChannels channels are copied, so channels past the channel count keep their
    // settings too.
    for (int ch = 0; ch < k_nMaxChannels; ++ch)
        m_astChannels[ch] = other.m_astChannels[ch];
    return *this;
}

bool Params::SetNumChannels(int n)
{
    // Out-of-range counts are rejected and the old count is kept.
    if (n < 1 || n > k_nMaxChannels)
        return false;
    m_nNumChannels = n;
    return true;
}

const Params::Channel& Params::Chan(int ch) const
{
    // Reads of an out-of-range channel get this shared default and never fail.
    static const Channel k_stDefault;
    return (ch >= 0 && ch < k_nMaxChannels) ? m_astChannels[ch] : k_stDefault;
}

Params::Channel* Params::ChanW(int ch)
{
    // Null here makes every per-channel setter a no-op for an out-of-range channel.
    return (ch >= 0 && ch < k_nMaxChannels) ? &m_astChannels[ch] : nullptr;
}

bool Params::SetChannel(int ch)
{
    // Checked against the current channel count, not k_nMaxChannels, so the engine fails a block
    // whose loop passes a channel beyond the count.
    return ch >= 0 && ch < m_nNumChannels;
}

QXLib::Str Params::TriggerTypeToStr() const
{
    static const wchar_t* const k_apsz[] = {L"Free Run", L"Internal", L"External"};
    return Pick(k_apsz, m_nTriggerType);
}

QXLib::Str Params::TriggerLevelToStr() const { return Number(m_dTriggerLevel); }

QXLib::Str Params::TriggerSlopeToStr() const
{
    static const wchar_t* const k_apsz[] = {L"Positive", L"Negative"};
    return Pick(k_apsz, m_nTriggerSlope);
}

QXLib::Str Params::FreqTypeToStr() const
{
    static const wchar_t* const k_apsz[] = {L"Hz", L"Orders"};
    return Pick(k_apsz, m_nFreqType);
}

QXLib::Str Params::FMaxToStr() const { return Number(m_dFMax); }
QXLib::Str Params::NumAveragesToStr() const { return Number(m_nNumAverages); }

QXLib::Str Params::AverageTypeToStr() const
{
    static const wchar_t* const k_apsz[] = {L"RMS", L"Vector", L"Peak Hold", L"Exponential", L"Min Hold"};
    return Pick(k_apsz, m_nAvgType);
}

QXLib::Str Params::OverlapToStr() const { return Number(m_nOverlap); }
QXLib::Str Params::NumLinesToStr() const { return Number(m_nNumLines); }
QXLib::Str Params::TriggerHystVoltsToStr() const { return Number(m_dTriggerHysteresis); }

QXLib::Str Params::TriggerPullupToStr() const
{
    static const wchar_t* const k_apsz[] = {L"Off", L"On"};
    return Pick(k_apsz, m_nTriggerPullup);
}

QXLib::Str Params::BinZeroingToStr() const { return Number(m_nBinZeroing); }

QXLib::Str Params::XducerTypeToStr(int ch) const
{
    return MeasUnitsToStr(Chan(ch).nMeasUnits, eStrLong);
}

QXLib::Str Params::SensitivityToStr(int ch) const { return Number(Chan(ch).dSensitivity); }
QXLib::Str Params::XducerOffsetToStr(int ch) const { return Number(Chan(ch).dOffset); }

QXLib::Str Params::DisplayUnitsToStr(int ch, StrType type) const
{
    return MeasUnitsToStr(Chan(ch).nDisplayUnits, type);
}

QXLib::Str Params::HighPassFilterToStr(int ch) const
{
    const int code = Chan(ch).nHighPass;
    double lo = 0.0, hi = 0.0;
    // Envelope band codes are tried first and shown as their band. Then code 0 is "None", and any
    // other code shows its corner or "Unknown" when no corner is known.
    if (BlockAnalyser::EnvelopeBand(code, lo, hi))
        return QXLib::FmtStr(L"%g-%g Hz", lo, hi);
    if (code == 0)
        return L"None";
    const double corner = BlockAnalyser::HighPassCorner(code);
    return corner > 0.0 ? QXLib::FmtStr(L"%g Hz", corner) : QXLib::Str(L"Unknown");
}

QXLib::Str Params::CouplingToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"ICP", L"AC", L"DC", L"DC Only", L"Bias"};
    return Pick(k_apsz, Chan(ch).nCoupling);
}

QXLib::Str Params::InputToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"X", L"Y", L"Z", L"R", L"T"};
    return Pick(k_apsz, Chan(ch).nInput);
}

QXLib::Str Params::DetectionToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"RMS", L"Peak", L"Pk-Pk", L"True Peak", L"True Pk-Pk", L"Average"};
    return Pick(k_apsz, Chan(ch).nDetection);
}

QXLib::Str Params::WindowToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"Hanning", L"Hamming", L"Flat Top", L"Rectangular"};
    return Pick(k_apsz, Chan(ch).nWindow);
}

QXLib::Str Params::RangeModeToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"Fixed", L"Auto"};
    return Pick(k_apsz, Chan(ch).nRangeMode);
}

QXLib::Str Params::InputRangeToStr(int ch) const
{
    // Example: code 18 gives "100 mV", and code 26 gives 0 and so "Unknown".
    const double v = InputRangeToVal(Chan(ch).nInputRange);
    return v > 0.0 ? QXLib::FmtStr(L"%g mV", v) : QXLib::Str(L"Unknown");
}

QXLib::Str Params::AutoRangeModeToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"Continuous", L"One Shot", L"Fixed"};
    return Pick(k_apsz, Chan(ch).nAutorangeMode);
}

QXLib::Str Params::MeasTypeToStr(int ch) const
{
    // Type 1 has no text and so reads "Unknown".
    static const wchar_t* const k_apsz[] = {L"Baseband", nullptr, L"Envelope"};
    return Pick(k_apsz, Chan(ch).nMeasType);
}

QXLib::Str Params::MeasDomainToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"Frequency", L"Time"};
    return Pick(k_apsz, Chan(ch).nMeasDomain);
}

QXLib::Str Params::YAxisUnitsToStr(int ch) const
{
    return MeasUnitsToStr(Chan(ch).nDisplayUnits, eStrShort);
}

QXLib::Str Params::XAxisUnitsToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"Hz", L"CPM", L"Orders"};
    return Pick(k_apsz, Chan(ch).nXAxisUnits);
}

QXLib::Str Params::YAxisTypeToStr(int ch) const
{
    static const wchar_t* const k_apsz[] = {L"Linear", L"Log", L"dB"};
    return Pick(k_apsz, Chan(ch).nYAxisType);
}

QXLib::Str Params::MeasUnitsToStr(int units, StrType type)
{
    for (const auto& u : k_astUnitTexts)
        if (u.code == units)
            return type == eStrLong ? u.sensor : u.unit;
    return L"Unknown";
}

double Params::InputRangeToVal(int code)
{
    if (code < 0 || code >= k_nNumRanges)
        return 0.0;
    static const double k_adMantissa[] = {1.0, 2.0, 5.0};
    // Example: code 0 is 1 * 1 * 1e-4 = 0.0001 mV, code 4 is 2 * 10 * 1e-4 = 0.002 mV, and code 25
    // is 2 * 1e8 * 1e-4 = 20000 mV.
    return k_adMantissa[code % 3] * std::pow(10.0, code / 3) * 1e-4;
}

int Params::ToInputRange(double mV)
{
    for (int code = 0; code < k_nNumRanges; ++code)
        if (InputRangeToVal(code) >= mV * (1.0 - 1e-9))
            return code;
    return k_nNumRanges - 1;
}

} // namespace QXAqe
