/*
 * Saves and loads the FRF tool's parameter set and one channel's FRF through QXMtCsv. WriteParams
 * lays out the parameters as fixed rows, two blocks of extension rows and one group per used
 * input. Write then adds six trace columns, the last two derived from magnitude and phase.
 * WriteScaled first turns the document's scaled integers into doubles with FromScaled and
 * MakeXAxis. Read loads the CSV, rebuilds a copy of the parameters with ReadParams, checks the
 * first four columns and the measurable limits, and only then assigns its outputs. ReadScaled
 * wraps Read and converts the doubles back to counts with ToScaled and CoherenceToCounts.
 */
#include "QXFRFFile.h"

#include <cmath>

#include "FRFFileLimits.h"
#include "QXComplex.h"
#include "QXLibLog.h"
#include "QXLibMath.h"
#include "QXLibPlat.h"
#include "QXLibTime.h"
#include "QXMtCsv.h"

namespace FRFTool {

namespace {

// Count that full scale maps to in the scaled arrays: a phase of 180 and a coherence of 1.0 both
// become kFullScale counts.
constexpr double kFullScale = 8388607.0;
// Written in place of values that do not apply, such as the hammer rows outside hammer mode. It is
// also written for the transducer units and sensitivity rows, which ReadParams does not read back.
constexpr const char* kNA = "N/A";

// Column headers in file order. Read looks up only the first four by label, so the real and
// imaginary columns are written but never read.
const char* const kTraceLabels[6] = {"X-Axis", "FRF Mag", "FRF Phase", "FRF Coherence", "FRF Real", "FRF Imag"};

// A null label becomes an empty string instead of being passed on.
QXLib::Str Label(const wchar_t* text) { return QXLib::Str(text ? text : L""); }

// The enum's current label as a string, empty when it has none.
template <class T> QXLib::Str Current(const LabelledEnum<T>& e) { return Label(e.GetCurrentLabel()); }

// A key read as text through its labelled set.
template <class T> void ReadEnum(QXMtCsv& csv, const char* key, LabelledEnum<T>& e)
{
    const QXLib::Str text = csv.GetText(key);
    e.SetValueFromString(text);
}

// Key of an input's row group, numbered from 1: input 0 with "Sensor" gives "CH1 Sensor". Text
// longer than the 64-byte buffer is cut off by snprintf.
QXLib::Str GroupKey(int input, const char* key)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "CH%d %s", input + 1, key);
    return QXLib::Str(buf);
}

// Narrows each wide character by a plain cast, which keeps the text only for characters below 128.
// The keys passed here are built by GroupKey from ASCII literals.
std::string Narrow(const QXLib::Str& s)
{
    std::string out;
    for (const wchar_t* p = s; *p; ++p)
        out.push_back(static_cast<char>(*p));
    return out;
}

// A whole number of counts within 32 bits; NaN gives 0.
long ClampedCount(double q)
{
    // Clamps symmetrically to plus or minus 2147483647, checking before the cast because casting
    // an out-of-range double to long is undefined: 3.0e9 becomes 2147483647 and -3.0e9 becomes
    // -2147483647.
    constexpr double kMax = 2147483647.0;
    return std::isnan(q) ? 0 : static_cast<long>(q > kMax ? kMax : (q < -kMax ? -kMax : q));
}

// Coherence counts truncated, as the measurement page stores them: rounded up, a line at the
// good-coherence level would read back above it and count as good.
void CoherenceToCounts(const QXLib::Array<double>& in, QXLib::Array<long>& out)
{
    out.SetNumElements(in.GetNumElements());
    // Example: coherence 0.8 times kFullScale is 6710885.6, stored as 6710885, so reading it back
    // with the coherence scale gives just under 0.8.
    for (int i = 0; i < in.GetNumElements(); ++i)
        out[i] = ClampedCount(std::trunc(in[i] * kFullScale));
}

} // namespace

// A null application name is stored as an empty string; the name is written to the Application
// row.
QXFRFFile::QXFRFFile(const wchar_t* appName) : m_strAppName(appName ? appName : L"") {}

void QXFRFFile::WriteParams(QXMtCsv& csv, FRFParams& p)
{
    // Hammer mode decides whether the hammer-related rows carry values or N/A; ReadParams reads
    // the Units String row back only in that mode.
    const bool hammer = p.m_eAcqMode == FRFParams::eHammer;
    // The current local time is written, but ReadParams never reads it back.
    csv.SetParam("Date/Time", QXLib::Time::Now().ToLocal().ToStr(L"DD MS YYYY hh.mm.ss"));
    csv.SetParam("Application", m_strAppName);
    csv.SetParam("User ID", QXLib::Str());
    csv.SetParam("Unit ID", QXLib::Plat::Instance()->GetUnitIdStr());
    csv.SetParam("Trigger Type", Current(p.m_leTrigSource));
    csv.SetParam("Trigger Level", p.m_dTrigLevel);
    csv.SetParam("Slope", Current(p.m_leTrigEdge));
    csv.SetParam("Transducer Units", kNA);
    csv.SetParam("Sensitivity", kNA);
    csv.SetParam("Transducer Offset", p.m_dXducerOffset);
    csv.SetParam("Display Units", Current(p.m_leDisplayUnits));
    csv.SetParam("High Pass Filter", p.m_dHighPassFilter);
    csv.SetParam("Coupling Type", Current(p.m_leCoupling));
    csv.SetParam("Channel Input", Current(p.m_leInput));
    csv.SetParam("Freq Type", Current(p.m_leFreqType));
    csv.SetParam("Max Freq / Orders", p.m_dFmax);
    // Integer settings are written as doubles, and ReadParams reads them back with GetInt.
    csv.SetParam("No. of Averages", static_cast<double>(p.m_nNumAverages));
    csv.SetParam("Average Type", Current(p.m_leAvgType));
    csv.SetParam("Overlap (%)", static_cast<double>(p.m_nOverlap));
    csv.SetParam("Detection", Current(p.m_leDetection));
    csv.SetParam("No. of Lines", static_cast<double>(p.m_nNumLines));
    csv.SetParam("Window Type", Current(p.m_leWindowMode));
    csv.SetParam("Input Range Mode", Current(p.m_leResponseInputMode));
    // One fixed range for the whole file, taken from input 0's range times its sensitivity.
    // ReadParams divides it by each used channel's sensitivity unless that channel's own Input
    // Range row is present.
    csv.SetParam("Fixed Range Value", p.m_adResponseRanges[0] * p.GetSensitivity(0));
    csv.SetParam("Auto Mode", Current(p.m_leAutorangeMode));
    csv.SetParam("Meas. Type", Current(p.m_leMeasType));
    csv.SetParam("Meas. Domain", Current(p.m_leMeasDomain));
    csv.SetParam("Trigger Hysteresis", p.m_dTrigHysteresis);
    csv.SetParam("Trigger Pullup", Current(p.m_lePullSource));
    csv.SetParam("Bin Zeroing", Current(p.m_leBinZeroing));
    if (hammer)
        csv.SetParam("Units String", Current(p.m_leFRFUnits));
    else
        csv.SetParam("Units String", kNA);
    csv.SetParam("Y-axis Units", p.m_strYAxisUnits);
    csv.SetParam("X-axis Units", Current(p.m_leXAxisUnits));
    // View Signal is written as X and is not read back.
    csv.SetParam("View Signal", "X");
    csv.SetParam("Y-axis Display", Current(p.m_leYAxis));

    // Separates the main rows from the FRF extension rows; the channel groups below use
    // AddBlankExtParams(1) instead.
    csv.AddBlankExtParams(0);
    csv.SetParam("FRF Acq Mode", Current(p.m_leAcqMode));
    if (hammer) {
        csv.SetParam("FRF Hammer Units", Current(p.m_leHammerUnits));
        csv.SetParam("FRF Hammer Sensitivity", p.m_dHammerSensitivity);
    } else {
        csv.SetParam("FRF Hammer Units", kNA);
        csv.SetParam("FRF Hammer Sensitivity", kNA);
    }
    csv.SetParam("FRF Measurement", Current(p.m_leMeasurement));
    if (hammer) {
        csv.SetParam("FRF Hammer Input Mode", Current(p.m_leHammerInputMode));
        // Written in input units as the stored range times the hammer sensitivity: range 2.0 with
        // sensitivity 0.5 gives 1.0, and ReadParams divides by the sensitivity to get 2.0 back.
        csv.SetParam("FRF Hammer Input Range", p.m_dHammerRange * p.m_dHammerSensitivity);
    } else {
        csv.SetParam("FRF Hammer Input Mode", kNA);
        csv.SetParam("FRF Hammer Input Range", kNA);
    }
    csv.SetParam("FRF Num Lines Mode", Current(p.m_leLinesMode));
    // Accept/Reject, like ICP below, applies only in hammer mode and otherwise gets N/A.
    csv.SetParam("FRF Accept/Reject", hammer ? Current(p.m_lePreview) : QXLib::Str(L"N/A"));
    csv.SetParam("FRF Invert Phase", Current(p.m_leInvertPhase));
    csv.SetParam("FRF Exp Window Coefficient", p.m_dExpWindowCoefficient);
    csv.SetParam("Save To", Current(p.m_leSaveTo));
    csv.SetParam("Good Coherence", static_cast<double>(p.m_nGoodCoherence));
    csv.SetParam("FRF Hammer ICP", hammer ? Current(p.m_leHammerICP) : QXLib::Str(L"N/A"));
    csv.AddBlankExtParams(0);
    // Input Channels precedes the groups because ReadParams needs it first to know which inputs
    // have a group.
    csv.SetParam("Input Channels", Current(p.m_leInputChannels));
    // Only used inputs get a group; ReadParams walks the same used inputs after setting the
    // channel count from the file.
    for (int n = 0; n < FRFParams::k_nNumInputs; ++n) {
        if (!p.IsChannelUsed(n))
            continue;
        const SensorDefinition& s = p.GetSensor(n);
        // Sensor fields go out as text through SensorDefinition's converters, and the matching
        // StrTo functions parse them on reading.
        csv.SetParam(Narrow(GroupKey(n, "Sensor")).c_str(), s.GetName());
        csv.SetParam(Narrow(GroupKey(n, "Sensor Units")).c_str(), SensorDefinition::UnitsToStr(s.GetUnits()));
        csv.SetParam(Narrow(GroupKey(n, "Sensor Sens")).c_str(), SensorDefinition::NumberToStr(s.GetSensitivity()));
        csv.SetParam(Narrow(GroupKey(n, "Sensor ICP")).c_str(), SensorDefinition::IcpPowerToStr(s.GetICPPower()));
        csv.SetParam(Narrow(GroupKey(n, "Sensor Offset")).c_str(), SensorDefinition::NumberToStr(s.GetOffset()));
        // The channel's own range in its stored units, not multiplied by sensitivity. ReadParams
        // prefers it over the shared Fixed Range Value.
        csv.SetParam(Narrow(GroupKey(n, "Input Range")).c_str(), p.m_adResponseRanges[n]);
        csv.AddBlankExtParams(1);
    }
}

bool QXFRFFile::Write(const wchar_t* path, FRFParams& params, const QXLib::Array<double>& points,
                      const QXLib::Array<double>& magnitude, const QXLib::Array<double>& phase,
                      const QXLib::Array<double>& coherence)
{
    // A null or empty path fails before any parameter is formatted.
    if (!path || !*path)
        return false;
    const int n = points.GetNumElements();
    // All four arrays must have the same length; a mismatch writes nothing.
    if (magnitude.GetNumElements() != n || phase.GetNumElements() != n || coherence.GetNumElements() != n)
        return false;
    QXMtCsv csv;
    WriteParams(csv, params);
    // With no points, only the parameters are written; this is the setup-file form that Read
    // accepts without trace data.
    if (n > 0) {
        QXLib::Array<double> columns[6];
        columns[0] = points;
        columns[1] = magnitude;
        columns[2] = phase;
        columns[3] = coherence;
        columns[4].SetNumElements(n);
        columns[5].SetNumElements(n);
        for (int i = 0; i < n; ++i) {
            // Real and imaginary parts are derived from magnitude and phase with SetPolar; they
            // are written, but Read does not read them.
            QXComplex c(0.0, 0.0);
            c.SetPolar(magnitude[i], phase[i]);
            columns[4][i] = c.re;
            columns[5][i] = c.im;
        }
        for (int k = 0; k < 6; ++k) {
            // Each column header is a parameter named by its label, with an empty first value.
            QXMtCsv::Param header(kTraceLabels[k]);
            header.SetValue(0, QXLib::Str());
            QXMtCsv::Trace* trace = nullptr;
            // The first trace that cannot be added returns before csv.Write, so nothing is written
            // to path.
            if (!csv.AddTrace(header, &trace) || !trace || !trace->SetSamples(columns[k]))
                return false;
        }
    }
    return csv.Write(path);
}

bool QXFRFFile::ReadParams(QXMtCsv& csv, FRFParams& p)
{
    // A file of this tool names its acquisition mode and input channels.
    if (csv.IsValueMissing("FRF Acq Mode"))
        return false;
    // Accepts the key with or without its space, preferring the spaced form; if neither is
    // present, the file is rejected.
    const char* channelsKey = csv.IsValueMissing("Input Channels") ? "InputChannels" : "Input Channels";
    if (csv.IsValueMissing(channelsKey))
        return false;
    // The input channels size every result and graph: a choice this tool does not offer is
    // damage, not the first choice.
    QXLib::Str channels = csv.GetText(channelsKey);
    // The raw text is kept to check whether the labelled set recognised it: the trimmed text must
    // equal the now-current label, ignoring case, or the file is refused.
    ReadEnum(csv, channelsKey, p.m_leInputChannels);
    if (channels.Trim().CompareNoCase(Current(p.m_leInputChannels)) != 0) {
        QXLOG(2, "Unknown input channels '%ls'", static_cast<const wchar_t*>(channels));
        return false;
    }
    // The channel count is applied before the channel loop below, so IsChannelUsed reflects this
    // file and not the parameters the copy started from.
    p.SetInputChannels(p.m_eInputChannels);

    ReadEnum(csv, "Trigger Type", p.m_leTrigSource);
    p.m_dTrigLevel = csv.GetDouble("Trigger Level");
    ReadEnum(csv, "Slope", p.m_leTrigEdge);
    // The file holds N/A for Sensitivity, so the value is reset to 1.0 rather than read.
    p.m_dSensitivity = 1.0;
    p.m_dXducerOffset = csv.GetDouble("Transducer Offset");
    ReadEnum(csv, "Display Units", p.m_leDisplayUnits);
    p.m_dHighPassFilter = csv.GetDouble("High Pass Filter");
    ReadEnum(csv, "Coupling Type", p.m_leCoupling);
    ReadEnum(csv, "Channel Input", p.m_leInput);
    ReadEnum(csv, "Freq Type", p.m_leFreqType);
    p.m_dFmax = csv.GetDouble("Max Freq / Orders");
    p.m_nNumAverages = csv.GetInt("No. of Averages");
    ReadEnum(csv, "Average Type", p.m_leAvgType);
    p.m_nOverlap = csv.GetInt("Overlap (%)");
    ReadEnum(csv, "Detection", p.m_leDetection);
    p.m_nNumLines = csv.GetInt("No. of Lines");
    // The same row is read again into the labelled lines setting, so both the number and its label
    // follow the file.
    ReadEnum(csv, "No. of Lines", p.m_leLines);
    ReadEnum(csv, "Window Type", p.m_leWindowMode);
    ReadEnum(csv, "Input Range Mode", p.m_leResponseInputMode);
    // Kept in input units until the sensors are loaded, because it is divided per channel by each
    // sensor's sensitivity below.
    const double fixedRange = csv.GetDouble("Fixed Range Value");
    ReadEnum(csv, "Auto Mode", p.m_leAutorangeMode);
    ReadEnum(csv, "Meas. Type", p.m_leMeasType);
    ReadEnum(csv, "Meas. Domain", p.m_leMeasDomain);
    p.m_dTrigHysteresis = csv.GetDouble("Trigger Hysteresis");
    ReadEnum(csv, "Trigger Pullup", p.m_lePullSource);
    ReadEnum(csv, "Bin Zeroing", p.m_leBinZeroing);
    p.m_strYAxisUnits = csv.GetText("Y-axis Units");
    ReadEnum(csv, "X-axis Units", p.m_leXAxisUnits);
    ReadEnum(csv, "Y-axis Display", p.m_leYAxis);

    ReadEnum(csv, "FRF Acq Mode", p.m_leAcqMode);
    ReadEnum(csv, "FRF Hammer Units", p.m_leHammerUnits);
    p.m_dHammerSensitivity = csv.GetDouble("FRF Hammer Sensitivity");
    ReadEnum(csv, "FRF Measurement", p.m_leMeasurement);
    ReadEnum(csv, "FRF Hammer Input Mode", p.m_leHammerInputMode);
    // Held back and converted below, once the hammer sensitivity read above has been checked.
    const double hammerRange = csv.GetDouble("FRF Hammer Input Range");
    ReadEnum(csv, "FRF Num Lines Mode", p.m_leLinesMode);
    ReadEnum(csv, "FRF Accept/Reject", p.m_lePreview);
    ReadEnum(csv, "FRF Invert Phase", p.m_leInvertPhase);
    p.m_dExpWindowCoefficient = csv.GetDouble("FRF Exp Window Coefficient");
    ReadEnum(csv, "Save To", p.m_leSaveTo);
    p.m_nGoodCoherence = csv.GetInt("Good Coherence");
    ReadEnum(csv, "FRF Hammer ICP", p.m_leHammerICP);

    // Undoes the multiplication done on writing; a zero sensitivity or a non-finite range falls
    // back to a range of 1.0.
    if (p.m_dHammerSensitivity != 0.0 && std::isfinite(hammerRange)) {
        p.m_dHammerRange = hammerRange / p.m_dHammerSensitivity;
    } else {
        QXLOG(2, "Hammer sensitivity read in zero");
        p.m_dHammerRange = 1.0;
    }
    // Automatic lines mode forces the lines choice to its automatic entry, whatever the file's No.
    // of Lines label said.
    if (p.m_eLinesMode == FRFParams::eAutomatic)
        p.m_eLines = FRFParams::eLinesAutomatic;
    // Good coherence is a percentage: 150 or -5 is replaced by 80 and logged, while 0 and 100 are
    // kept.
    if (p.m_nGoodCoherence < 0 || p.m_nGoodCoherence > 100) {
        QXLOG(0, "Coherence level out of range %d. Reset to %d", static_cast<int>(p.m_nGoodCoherence), 80);
        p.m_nGoodCoherence = 80;
    }
    // Units String holds N/A outside hammer mode, so it is read only in hammer mode, matching
    // WriteParams.
    if (p.m_eAcqMode == FRFParams::eHammer)
        ReadEnum(csv, "Units String", p.m_leFRFUnits);
    // Sets the hammer input-range choice from the range value, after the fallback above has made
    // that value usable.
    p.SetInputRangeFromValue(p.m_dHammerRange, p.m_leHammerInputRange);

    for (int n = 0; n < FRFParams::k_nNumInputs; ++n) {
        if (!p.IsChannelUsed(n))
            continue;
        SensorDefinition& s = p.GetSensor(n);
        // The sensor is first loaded by name, then each field that the file states and that parses
        // overrides it; a field that fails to parse keeps the loaded value.
        s.LoadBySensorName(csv.GetText(Narrow(GroupKey(n, "Sensor")).c_str()));
        SensorDefinition::SensorUnits units = s.GetUnits();
        if (SensorDefinition::StrToUnits(csv.GetText(Narrow(GroupKey(n, "Sensor Units")).c_str()), units))
            s.SetUnits(units);
        // value is shared by sensitivity and offset, and each setter runs only when its own parse
        // succeeded.
        double value = 0.0;
        if (SensorDefinition::StrToNumber(csv.GetText(Narrow(GroupKey(n, "Sensor Sens")).c_str()), value))
            s.SetSensitivity(value);
        SensorDefinition::ICPPower icp = s.GetICPPower();
        if (SensorDefinition::StrToIcpPower(csv.GetText(Narrow(GroupKey(n, "Sensor ICP")).c_str()), icp))
            s.SetICPPower(icp);
        if (SensorDefinition::StrToNumber(csv.GetText(Narrow(GroupKey(n, "Sensor Offset")).c_str()), value))
            s.SetOffset(value);
        // The shared fixed range is divided by this channel's sensitivity: Fixed Range Value 1.0
        // with sensitivity 0.1 gives 10.0. A zero sensitivity gives 1.0 and a log entry.
        if (s.GetSensitivity() != 0.0) {
            p.m_adResponseRanges[n] = fixedRange / s.GetSensitivity();
        } else {
            QXLOG(2, "Sensitivity read in zero");
            p.m_adResponseRanges[n] = 1.0;
        }
        const std::string rangeKey = Narrow(GroupKey(n, "Input Range"));
        // A channel group's own Input Range, when present, replaces the derived value.
        if (!csv.IsValueMissing(rangeKey.c_str()))
            p.m_adResponseRanges[n] = csv.GetDouble(rangeKey.c_str());
        p.SetInputRangeFromValue(p.m_adResponseRanges[n], p.m_aleResponseInputRanges[n]);
    }
    // Derived settings are recomputed only after every value and range is in place.
    p.UpdateDerivedSettings();
    return true;
}

bool QXFRFFile::Read(const wchar_t* path, FRFParams& params, QXLib::Array<double>& points,
                     QXLib::Array<double>& magnitude, QXLib::Array<double>& phase, QXLib::Array<double>& coherence)
{
    // A null or empty path reads nothing and changes no output.
    if (!path || !*path)
        return false;
    QXMtCsv csv;
    if (!csv.Read(path, false))
        return false;
    // The copy takes this path as its setup file name, which reaches params only at the end.
    FRFParams read(params);
    read.SetSetupFnm(path);
    if (!ReadParams(csv, read)) {
        QXLOG(2, "Not an FRF file: %ls", path);
        return false;
    }
    QXLib::Array<double> columns[4];
    // A file without trace data is a setup: the columns stay empty and only the parameters are
    // checked and taken.
    if (csv.HasTraceData()) {
        for (int k = 0; k < 4; ++k) {
            QXMtCsv::Trace* trace = nullptr;
            // Only the first four labels are read; a missing column, unreadable samples or any NaN
            // or infinity rejects the file.
            if (!csv.GetTrace(kTraceLabels[k], &trace) || !trace || !trace->GetSamples(columns[k]))
                return false;
            for (int i = 0; i < columns[k].GetNumElements(); ++i) {
                if (!std::isfinite(columns[k][i]))
                    return false;
            }
        }
        const int n = columns[0].GetNumElements();
        // Every column must match the frequency column's length.
        for (int k = 1; k < 4; ++k) {
            if (columns[k].GetNumElements() != n)
                return false;
        }
    }
    // Checks the parameters against what can be measured, passing the point count (0 for a setup);
    // a non-null result names the offending value.
    if (const char* value = FRFFileLimits::FindUnmeasurable(read, columns[0].GetNumElements())) {
        QXLOG(2, "Damaged FRF file %ls: %s beyond what can be measured", path, value);
        return false;
    }
    // Outputs are assigned only here, after every check has passed.
    params = read;
    points = columns[0];
    magnitude = columns[1];
    phase = columns[2];
    coherence = columns[3];
    return true;
}

bool QXFRFFile::ReadScaled(const wchar_t* path, FRFParams& params, QXLib::Array<long>& magnitude,
                           QXLib::Array<long>& phase, QXLib::Array<long>& coherence, double& magnitudeScale,
                           double& phaseScale, double& coherenceScale)
{
    // Doubles are read first, so any failure in Read leaves every output, including the scales,
    // untouched.
    QXLib::Array<double> points, mag, ph, coh;
    if (!Read(path, params, points, mag, ph, coh))
        return false;
    // A zero scale makes ToScaled choose one from the largest magnitude and return it through
    // magnitudeScale.
    magnitudeScale = 0.0;
    ToScaled(mag, magnitude, magnitudeScale);
    // Coherence uses a fixed scale of 1.0 per kFullScale counts.
    coherenceScale = 1.0 / kFullScale;
    CoherenceToCounts(coh, coherence);
    // Phase has a fixed scale, so 180 maps to kFullScale counts, and results are rounded half away
    // from zero.
    phaseScale = 180.0 / kFullScale;
    ToScaled(ph, phase, phaseScale);
    return true;
}

bool QXFRFFile::WriteScaled(const wchar_t* path, FRFParams& params, const QXLib::Array<long>& magnitude,
                            const QXLib::Array<long>& phase, const QXLib::Array<long>& coherence,
                            double magnitudeScale, double phaseScale, double coherenceScale)
{
    QXLib::Array<double> points, mag, ph, coh;
    // The X axis is rebuilt from the parameters and sized by the magnitude count; phase and
    // coherence must have the same count, or Write fails.
    MakeXAxis(params, magnitude.GetNumElements(), points);
    FromScaled(magnitude, mag, magnitudeScale);
    FromScaled(phase, ph, phaseScale);
    FromScaled(coherence, coh, coherenceScale);
    return Write(path, params, points, mag, ph, coh);
}

// An empty input gives an empty output and false, leaving scale unchanged.
bool QXFRFFile::ToScaled(const QXLib::Array<double>& in, QXLib::Array<long>& out, double& scale)
{
    const int n = in.GetNumElements();
    out.SetNumElements(n);
    if (n < 1)
        return false;
    // Only a zero scale is replaced; any other scale the caller passes is used as it is.
    if (scale == 0.0) {
        // The largest value is taken by sign, not by magnitude, so negative values do not raise
        // the scale.
        double largest = in[0];
        for (int i = 1; i < n; ++i) {
            if (in[i] > largest)
                largest = in[i];
        }
        // The scale spreads the value that GetNext125Value returns for the largest value over
        // kFullScale counts, so that value maps to kFullScale.
        scale = QXLib::GetNext125Value(largest) / kFullScale;
    }
    // Each value is divided by the scale, rounded half away from zero by std::round and clamped,
    // so 2.5 counts become 3 and -2.5 become -3.
    for (int i = 0; i < n; ++i)
        out[i] = ClampedCount(std::round(in[i] / scale));
    return true;
}

// Multiplies each count by the scale; an empty input gives an empty output and false.
bool QXFRFFile::FromScaled(const QXLib::Array<long>& in, QXLib::Array<double>& out, double scale)
{
    const int n = in.GetNumElements();
    out.SetNumElements(n);
    if (n < 1)
        return false;
    for (int i = 0; i < n; ++i)
        out[i] = in[i] * scale;
    return true;
}

void QXFRFFile::MakeXAxis(const FRFParams& params, int n, QXLib::Array<double>& out)
{
    out.SetNumElements(n);
    // Evenly spaced lines from 0: Fmax 1000 with 400 lines gives a step of 2.5 and points 0, 2.5,
    // 5 and so on. A non-positive line count makes every point 0.
    const double step = params.m_nNumLines > 0 ? params.m_dFmax / params.m_nNumLines : 0.0;
    for (int i = 0; i < n; ++i)
        out[i] = i * step;
}

} // namespace FRFTool
