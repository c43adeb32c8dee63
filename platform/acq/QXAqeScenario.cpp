/*
 * Reads scenario text of "key = value" lines over the default ScenarioData and, only when every
 * line and the cross-key checks pass, hands the result to the engine and the simulated
 * acquisition. Parse strips '#' comments and blanks, splits each line on '=', and passes the key
 * to a Parser. The Parser routes it to per-input keys (chN.), list keys, per-axis machine keys
 * (x., y., z.) or a flat table of ranged number keys. It also remembers which lines set machine,
 * hammer and WAV values, so Finish can blame a line for checks that span several keys.
 */
#include "QXAqeScenario.h"

#include "DataAcquisition.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibWavReader.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace QXAqe {

namespace {

// Standard gravity in m/s²; axis levels written in g are stored multiplied by it.
constexpr double k_dG = 9.80665;
// Longest raw line accepted, measured before the comment is stripped.
constexpr std::size_t k_nMaxLineLength = 1000;
// Cap on structure.mode entries; only the file's modes count, since its first mode clears the
// defaults.
constexpr std::size_t k_nMaxModes = 32;
// Cap on the levels in one x., y. or z. harmonics line.
constexpr std::size_t k_nMaxHarmonics = 32;
// Impacts still ringing at any instant: bounds the machine's rendering work per sample.
constexpr double k_dMaxRingingImpacts = 2000.0;
// Highest WAV sample rate, in Hz, that Finish accepts.
constexpr int k_nMaxWavRate = 1000000;

// Strips spaces, tabs and carriage returns at both ends; all-blank input gives an empty string.
std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Splits on whitespace and requires every word to parse completely as a finite double: "1.5 2"
// gives {1.5, 2}, while "2x", "nan" or "inf" fail. Empty text fails too, because at least one
// number is required.
bool ToNumbers(const std::string& text, std::vector<double>& out)
{
    std::istringstream in(text);
    std::string word;
    out.clear();
    while (in >> word) {
        char* end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end != word.c_str() + word.size() || !std::isfinite(v))
            return false;
        out.push_back(v);
    }
    return !out.empty();
}

// Uses default stream precision, so large bounds in messages print in short form: 4294967295
// prints as 4.29497e+09.
std::string Number(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// One number in [lo, hi] (whole when asked); else the reason.
std::string Check(const std::vector<double>& v, double lo, double hi, bool whole, std::size_t count = 1)
{
    // count lets list keys demand a fixed length or any length; an empty result means the values
    // pass. The whole-number test comes before the range test, so 2.5 for a whole key ranged 0 to
    // 3 reports "needs a whole number".
    if (v.size() != count)
        return count == 1 ? "needs one number" : "needs " + std::to_string(count) + " numbers";
    for (double x : v) {
        if (whole && x != std::floor(x))
            return "needs a whole number";
        if (x < lo || x > hi)
            return "must be between " + Number(lo) + " and " + Number(hi);
    }
    return {};
}

// One flat scenario key: its range, whether it must be whole, and the setter that writes the
// checked value into ScenarioData.
struct NumberKey {
    const char* name;
    double lo, hi;
    bool whole;
    std::function<void(ScenarioData&, double)> set;
};

// Built once on first use; Parser::Apply finds a key by exact name with a linear scan.
const std::vector<NumberKey>& NumberKeys()
{
    using D = ScenarioData;
    // seed is written to both the acquisition and its machine, and fault.refuse_start sets both
    // the engine's and the acquisition's start fault. Whole keys ranged 0 to 1 become booleans,
    // and three engine fault counts accept -1 as their lowest value.
    static const std::vector<NumberKey> keys = {
        {"seed", 0, 4294967295.0, true, [](D& d, double v) { d.daq.nSeed = static_cast<std::uint32_t>(v); d.daq.stMachine.nSeed = d.daq.nSeed; }},
        {"rpm", 6, 60000, false, [](D& d, double v) { d.daq.stMachine.dRpm = v; }},
        {"defect_order", 0.1, 50, false, [](D& d, double v) { d.daq.stMachine.dDefectOrder = v; }},
        {"resonance_hz", 50, 20000, false, [](D& d, double v) { d.daq.stMachine.dResonanceHz = v; }},
        {"damping", 0.005, 0.5, false, [](D& d, double v) { d.daq.stMachine.dDamping = v; }},
        {"hammer.peak", 0, 1e6, false, [](D& d, double v) { d.daq.stHammer.dPeak = v; }},
        {"hammer.width_ms", 0.05, 100, false, [](D& d, double v) { d.daq.stHammer.dWidthMs = v; }},
        {"hammer.period_s", 0.01, 3600, false, [](D& d, double v) { d.daq.stHammer.dPeriodS = v; }},
        {"hammer.first_s", 0, 3600, false, [](D& d, double v) { d.daq.stHammer.dFirstS = v; }},
        {"hammer.double_hit", 0, 1, true, [](D& d, double v) { d.daq.stHammer.bDoubleHit = v != 0; }},
        {"hammer.double_delay_ms", 0, 1000, false, [](D& d, double v) { d.daq.stHammer.dDoubleDelayMs = v; }},
        {"hammer.double_ratio", 0, 1, false, [](D& d, double v) { d.daq.stHammer.dDoubleRatio = v; }},
        {"noise.rms", 0, 1e6, false, [](D& d, double v) { d.daq.stNoise.dRms = v; }},
        {"tacho.high_v", -30, 30, false, [](D& d, double v) { d.daq.stTacho.dHighV = v; }},
        {"tacho.low_v", -30, 30, false, [](D& d, double v) { d.daq.stTacho.dLowV = v; }},
        {"tacho.duty", 0.01, 0.9, false, [](D& d, double v) { d.daq.stTacho.dDuty = v; }},
        {"tacho.jitter", 0, 0.2, false, [](D& d, double v) { d.daq.stTacho.dJitter = v; }},
        {"trigger.upper_v", -30, 30, false, [](D& d, double v) { d.daq.stTrigger.dUpperV = v; }},
        {"trigger.lower_v", -30, 30, false, [](D& d, double v) { d.daq.stTrigger.dLowerV = v; }},
        {"trigger.channel", 0, 3, true, [](D& d, double v) { d.daq.stTrigger.nChannel = static_cast<int>(v); }},
        {"fault.refuse_start", 0, 1, true, [](D& d, double v) { d.engineFaults.bRefuseStart = d.daq.stFaults.bStartFails = v != 0; }},
        {"fault.never_ready", 0, 1, true, [](D& d, double v) { d.daq.stFaults.bNeverReady = v != 0; }},
        {"fault.no_tacho", 0, 1, true, [](D& d, double v) { d.daq.stFaults.bNoTacho = v != 0; }},
        {"fault.setup_fails", 0, 1, true, [](D& d, double v) { d.daq.stFaults.bSetupFails = v != 0; }},
        {"fault.init_fails", 0, 1, true, [](D& d, double v) { d.daq.stFaults.bInitFails = v != 0; }},
        {"fault.calibration_fails", 0, 1, true, [](D& d, double v) { d.daq.stFaults.bCalibrationFails = v != 0; }},
        {"fault.trigger_fails", 0, 1, true, [](D& d, double v) { d.daq.stFaults.bTriggerFails = v != 0; }},
        {"fault.one_shot_never_done", 0, 1, true, [](D& d, double v) { d.daq.stFaults.bOneShotNeverDone = v != 0; }},
        {"fault.empty_spectrum_block", -1, 1e6, true, [](D& d, double v) { d.engineFaults.nEmptySpectrumBlock = static_cast<int>(v); }},
        {"fault.sensor_fault_input", -1, 3, true, [](D& d, double v) { d.engineFaults.nSensorFaultInput = static_cast<int>(v); }},
        {"fault.stop_after_blocks", -1, 1e6, true, [](D& d, double v) { d.engineFaults.nStopAfterBlocks = static_cast<int>(v); }},
        {"fault.block_delay_ms", 0, 60000, true, [](D& d, double v) { d.engineFaults.nExtraBlockMs = static_cast<std::uint32_t>(v); }},
    };
    return keys;
}

// Per-input numeric key, matched on the text after "chN.".
struct ChannelKey {
    const char* field;
    double lo, hi;
    bool whole;
    std::function<void(DaqSimulation::Input&, double)> set;
};

const std::vector<ChannelKey>& ChannelKeys()
{
    using I = DaqSimulation::Input;
    static const std::vector<ChannelKey> keys = {
        {"gain", -1000, 1000, false, [](I& in, double v) { in.dGain = v; }},
        {"noise", 0, 1e6, false, [](I& in, double v) { in.dNoiseRms = v; }},
        {"bias_v", 0, 30, false, [](I& in, double v) { in.dBiasV = v; }},
        {"sensitivity", 0, 1e6, false, [](I& in, double v) { in.dSensitivity = v; }},
        {"wav_channel", 0, 255, true, [](I& in, double v) { in.nWavChannel = static_cast<int>(v); }},
        {"wav_full_scale", 1e-9, 1e9, false, [](I& in, double v) { in.dWavFullScale = v; }},
    };
    return keys;
}

// Sets the input's source and, for machine.x, machine.y or machine.z, the machine axis 0, 1 or 2;
// every other source resets the axis to 0. An unknown word leaves the input untouched and returns
// false.
bool ParseSource(const std::string& word, DaqSimulation::Input& in)
{
    static const struct { const char* name; DaqSimulation::Source source; int axis; } k_astSources[] = {
        {"none", DaqSimulation::eSourceNone, 0},       {"hammer", DaqSimulation::eSourceHammer, 0},
        {"structure", DaqSimulation::eSourceStructure, 0}, {"noise", DaqSimulation::eSourceNoise, 0},
        {"machine.x", DaqSimulation::eSourceMachine, 0}, {"machine.y", DaqSimulation::eSourceMachine, 1},
        {"machine.z", DaqSimulation::eSourceMachine, 2}, {"tacho", DaqSimulation::eSourceTacho, 0},
        {"wav", DaqSimulation::eSourceWav, 0},
    };
    for (const auto& s : k_astSources) {
        if (word == s.name) {
            in.eSource = s.source;
            in.nMachineAxis = s.axis;
            return true;
        }
    }
    return false;
}

// Applies keys to one ScenarioData in file order, so a later line for the same key overwrites an
// earlier one. The exceptions are structure.mode and the fault mask keys, whose lines accumulate.
class Parser {
public:
    Parser(ScenarioData& d) : m_d(d) {}

    // Applies one line's key and value; the reason when it cannot.
    std::string Apply(const std::string& key, const std::string& value, int line)
    {
        // Matches "chN.field" with N from 0 to 3: "ch2.gain" gives input 2 and field "gain".
        // "ch4.gain" or "ch2gain" fall through the later tests and end as unknown keys.
        if (key.rfind("ch", 0) == 0 && key.size() > 4 && key[3] == '.' && key[2] >= '0' && key[2] <= '3')
            return ApplyChannel(key[2] - '0', key.substr(4), value, line);
        // Keys whose values are lists of numbers, checked in ApplyList.
        if (key == "structure.mode" || key == "noise.band_hz" || key == "fault.dsp_state" || key.rfind("fault.icp_", 0) == 0 ||
            key == "fault.clip")
            return ApplyList(key, value);
        static const char* const k_apszAxes[] = {"x.", "y.", "z."};
        // Keys starting "x.", "y." or "z." set the machine input of that axis.
        for (int axis = 0; axis < 3; ++axis)
            if (key.rfind(k_apszAxes[axis], 0) == 0)
                return ApplyAxis(axis, key.substr(2), value);
        for (const NumberKey& k : NumberKeys()) {
            if (key != k.name)
                continue;
            std::vector<double> v;
            if (!ToNumbers(value, v))
                return "needs a number";
            if (std::string why = Check(v, k.lo, k.hi, k.whole); !why.empty())
                return why;
            k.set(m_d, v[0]);
            // The last line that set a machine or hammer value is kept so Finish can blame it when
            // the combined values fail.
            if (key == "rpm" || key == "defect_order" || key == "resonance_hz" || key == "damping")
                m_nMachineLine = line;
            if (key.rfind("hammer.", 0) == 0)
                m_nHammerLine = line;
            return {};
        }
        return "unknown key";
    }

    // Checks that need several keys; the failing line and reason.
    std::string Finish(int& line)
    {
        const Machine& m = m_d.daq.stMachine;
        // ringS is twelve envelope time constants 1/(2 pi zeta f); multiplied by impacts per
        // second (rpm/60 times defect_order) it gives the impacts ringing at once. Example:
        // damping 0.01 and 1000 Hz give 0.191 s; 6000 rpm and order 3.5 give 350 impacts per
        // second, so about 67 ring together, well under 2000.
        const double ringS = 12.0 / (2.0 * 3.141592653589793 * m.dDamping * m.dResonanceHz);
        if (ringS * m.dRpm / 60.0 * m.dDefectOrder > k_dMaxRingingImpacts) {
            // If no machine key was given this stays 0, and Parse then blames the file's last
            // line.
            line = m_nMachineLine;
            return "rpm, defect_order, resonance_hz and damping make the defect impacts overlap too much "
                   "(raise damping or resonance_hz, or lower rpm or defect_order)";
        }
        const DaqSimulation::Hammer& h = m_d.daq.stHammer;
        // A hit, plus its second hit when double hits are on, must fit inside one period. For
        // example, a period of 0.05 s is 50 ms, so a 10 ms width with a 45 ms double delay fails.
        if (h.dPeriodS * 1000.0 <= h.dWidthMs + (h.bDoubleHit ? h.dDoubleDelayMs : 0.0)) {
            line = m_nHammerLine;
            return "hammer.period_s must be longer than a hit";
        }
        // Only inputs whose source is wav are checked. The recording is opened here, so a missing
        // or misshapen file refuses the whole scenario before anything is installed.
        for (int ch = 0; ch < DaqSimulation::k_nInputs; ++ch) {
            const DaqSimulation::Input& in = m_d.daq.astInputs[static_cast<std::size_t>(ch)];
            if (in.eSource != DaqSimulation::eSourceWav)
                continue;
            line = m_anWavLine[ch];
            if (in.strWavPath.empty())
                return "ch" + std::to_string(ch) + " plays a WAV recording but names none (ch" + std::to_string(ch) + ".wav)";
            QXLib::WavReader wav;
            if (!QXLib::FileSys::IsFile(in.strWavPath.c_str()) || !wav.Open(in.strWavPath.c_str()))
                return QXLib::Str(in.strWavPath.c_str()).ToUtf8() + " is missing or not a readable WAV recording";
            if (wav.GetNumFrames() <= 0 || wav.GetSampleRate() <= 0 || wav.GetSampleRate() > k_nMaxWavRate)
                return QXLib::Str(in.strWavPath.c_str()).ToUtf8() + " holds no samples or has an unusable sample rate";
            // wav_channel counts from zero, so a mono recording accepts only 0.
            if (in.nWavChannel >= wav.GetNumChannels())
                return QXLib::Str(in.strWavPath.c_str()).ToUtf8() + " has " + std::to_string(wav.GetNumChannels()) +
                       " channel(s); ch" + std::to_string(ch) + ".wav_channel asks for channel " + std::to_string(in.nWavChannel);
        }
        return {};
    }

private:
    std::string ApplyChannel(int ch, const std::string& field, const std::string& value, int line)
    {
        DaqSimulation::Input& in = m_d.daq.astInputs[static_cast<std::size_t>(ch)];
        if (field == "source") {
            if (!ParseSource(value, in))
                return "is none, hammer, structure, noise, machine.x, machine.y, machine.z, tacho or wav";
            // A source line is recorded only when this input has no line yet, while a wav path
            // line always replaces it.
            if (in.eSource == DaqSimulation::eSourceWav && m_anWavLine[ch] == 0)
                m_anWavLine[ch] = line;
            return {};
        }
        if (field == "wav") {
            // A device path: the device-path mapping keeps it inside the device root.
            if (value.empty() || value.size() > 260)
                return "needs a device path such as \\Internal Disk\\rec.wav";
            in.strWavPath = QXLib::Str::FromUtf8(value).W();
            m_anWavLine[ch] = line;
            return {};
        }
        for (const ChannelKey& k : ChannelKeys()) {
            if (field != k.field)
                continue;
            std::vector<double> v;
            if (!ToNumbers(value, v))
                return "needs a number";
            if (std::string why = Check(v, k.lo, k.hi, k.whole); !why.empty())
                return why;
            k.set(in, v[0]);
            return {};
        }
        return "unknown key";
    }

    std::string ApplyAxis(int axis, const std::string& field, const std::string& value)
    {
        // Axis levels are written in g and stored in m/s²: harmonics "1 0.5" become 9.80665 and
        // 4.903325.
        Machine::Input& in = m_d.daq.stMachine.astInputs[axis];
        std::vector<double> v;
        if (!ToNumbers(value, v))
            return "needs a number";
        // A harmonics line replaces the axis's whole list, with up to 32 levels of 0 to 100 g
        // each.
        if (field == "harmonics") {
            if (v.size() > k_nMaxHarmonics)
                return "takes at most " + std::to_string(k_nMaxHarmonics) + " levels";
            if (std::string why = Check(v, 0, 100, false, v.size()); !why.empty())
                return why;
            in.adHarmonics.clear();
            for (double g : v)
                in.adHarmonics.push_back(g * k_dG);
            return {};
        }
        // impact takes one level of up to 100 g and noise one of up to 10 g.
        if (field == "impact" || field == "noise") {
            if (std::string why = Check(v, 0, field == "impact" ? 100 : 10, false); !why.empty())
                return why;
            (field == "impact" ? in.dImpactPeak : in.dNoiseRms) = v[0] * k_dG;
            return {};
        }
        return "unknown key";
    }

    std::string ApplyList(const std::string& key, const std::string& value)
    {
        std::vector<double> v;
        if (!ToNumbers(value, v))
            return "needs numbers";
        // Each structure.mode line adds one mode as frequency, damping ratio and residue. The
        // first such line drops the default modes, and a 33rd mode is refused.
        if (key == "structure.mode") {
            if (v.size() != 3)
                return "needs frequency (Hz), damping ratio and residue";
            if (std::string why = Check({v[0]}, 0.1, 40000, false); !why.empty())
                return "frequency " + why;
            if (std::string why = Check({v[1]}, 0.0001, 0.99, false); !why.empty())
                return "damping ratio " + why;
            if (std::string why = Check({v[2]}, -1e6, 1e6, false); !why.empty())
                return "residue " + why;
            if (!m_bModesGiven)
                m_d.daq.astModes.clear(); // the file's modes replace the default structure
            m_bModesGiven = true;
            if (m_d.daq.astModes.size() >= k_nMaxModes)
                return "at most " + std::to_string(k_nMaxModes) + " modes";
            m_d.daq.astModes.push_back({v[0], v[1], v[2]});
            return {};
        }
        if (key == "noise.band_hz") {
            if (std::string why = Check(v, 0, 100000, false, 2); !why.empty())
                return why;
            // The negated test also refuses equal edges.
            if (!(v[0] < v[1]))
                return "needs the low edge below the high edge";
            m_d.daq.stNoise.dLowHz = v[0];
            m_d.daq.stNoise.dHighHz = v[1];
            return {};
        }
        if (key == "fault.dsp_state") {
            // Only states 16, 17, 18 and 20 are accepted, each with a whole poll count of at least
            // 1.
            if (v.size() != 2 || (v[0] != 16 && v[0] != 17 && v[0] != 18 && v[0] != 20))
                return "needs a state (16, 17, 18 or 20) and a number of polls";
            if (std::string why = Check({v[1]}, 1, 1e6, true); !why.empty())
                return "polls " + why;
            m_d.daq.stFaults.nDspFaultState = static_cast<int>(v[0]);
            m_d.daq.stFaults.nDspFaultPolls = static_cast<int>(v[1]);
            return {};
        }
        // The three mask keys set one bit per listed input: "fault.icp_open = 0 2" ORs in 0b101,
        // and repeated lines add bits rather than replace them. Other keys starting "fault.icp_"
        // land here and are refused.
        std::uint32_t* mask = key == "fault.icp_open"    ? &m_d.daq.stFaults.nIcpOpenMask
                              : key == "fault.icp_short" ? &m_d.daq.stFaults.nIcpShortMask
                              : key == "fault.clip"      ? &m_d.daq.stFaults.nClipMask
                                                         : nullptr;
        if (!mask)
            return "unknown key";
        if (std::string why = Check(v, 0, 3, true, v.size()); !why.empty())
            return "inputs " + why;
        for (double input : v)
            *mask |= 1u << static_cast<int>(input);
        return {};
    }

    ScenarioData& m_d;
    // Set by the first structure.mode line so that later mode lines append instead of clearing.
    bool m_bModesGiven = false;
    // A value of 0 means no such key was seen.
    int m_nMachineLine = 0;
    int m_nHammerLine = 0;
    // One line per input: the wav path line, or else the first line that chose wav as the source.
    int m_anWavLine[DaqSimulation::k_nInputs] = {};
};

} // namespace

// The simulation's defaults together with default-constructed engine faults.
ScenarioData Scenario::Default() { return ScenarioData{DaqSimulation::Default(), Engine::Faults{}}; }

bool Scenario::Parse(const QXLib::Str& text, const QXLib::Str& name, ScenarioData& out, std::string& error)
{
    // Works on a copy of the defaults, so out is written only after every line and Finish have
    // passed.
    ScenarioData d = Default();
    Parser parser(d);
    std::istringstream in(text.ToUtf8());
    std::string line;
    const std::string file = name.ToUtf8();
    const auto fail = [&](int number, const std::string& key, const std::string& why) {
        error = file + " line " + std::to_string(number) + ": " + (key.empty() ? "" : key + " ") + why;
        return false;
    };
    // Counts physical lines from 1; blank and comment lines still advance it, so reported numbers
    // match the file.
    int number = 1;
    for (; std::getline(in, line); ++number) {
        // The length limit applies before the comment is stripped, so an overlong comment line is
        // refused too.
        if (line.size() > k_nMaxLineLength)
            return fail(number, "", "is too long");
        // Everything from the first '#' onward is a comment, even inside a value.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        // Splits on the first '=', so the value may itself contain '='.
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            return fail(number, "", "\"" + line + "\" is not \"key = value\"");
        const std::string key = Trim(line.substr(0, eq));
        if (key.empty())
            return fail(number, "", "has no key");
        if (std::string why = parser.Apply(key, Trim(line.substr(eq + 1)), number); !why.empty())
            return fail(number, key, why);
    }
    int at = 0;
    if (std::string why = parser.Finish(at); !why.empty())
        return fail(at > 0 ? at : number - 1, "", why);
    out = d;
    return true;
}

bool Scenario::Apply(const QXLib::Str& devicePath, std::string* error, const QXLib::Str& shownName)
{
    const QXLib::Str shown = shownName.IsEmpty() ? devicePath : shownName;
    std::string why;
    QXLib::Str text;
    ScenarioData d;
    // Install runs only after a successful Parse. On any failure why is non-empty, so the reason
    // is logged and, if error is given, copied out.
    if (!text.LoadFromFile(devicePath))
        why = shown.ToUtf8() + ": cannot be read";
    else if (Parse(text, shown, d, why))
        Install(d);
    if (!why.empty()) {
        QXLOG(2, "Scenario: %s", why.c_str());
        if (error)
            *error = why;
        return false;
    }
    return true;
}

void Scenario::Install(const ScenarioData& data)
{
    // The machine and the engine faults go to the engine, and the whole simulation, including the
    // same machine, goes to the acquisition interface.
    Engine::Instance()->SetMachine(data.daq.stMachine);
    Engine::Instance()->SetFaults(data.engineFaults);
    DataAcquisition::Simulated().SetSimulation(data.daq);
}

} // namespace QXAqe
