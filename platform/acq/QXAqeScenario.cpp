#include "QXAqeScenario.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "QXLibLog.h"

namespace QXAqe {

namespace {

constexpr double k_dG = 9.80665;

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

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Applies one known key; 0 unknown key, 1 done, -1 bad value.
int ApplyKey(const std::string& key, const std::vector<double>& v, Machine& m, Engine::Faults& f)
{
    const bool one = v.size() == 1;
    const auto set = [&](double& field, double scale = 1.0) { field = v[0] * scale; return one ? 1 : -1; };
    const auto setInt = [&](auto& field) {
        if (!one || v[0] != std::floor(v[0]))
            return -1;
        field = static_cast<std::remove_reference_t<decltype(field)>>(v[0]);
        return 1;
    };
    if (key == "rpm") return set(m.dRpm);
    if (key == "defect_order") return set(m.dDefectOrder);
    if (key == "resonance_hz") return set(m.dResonanceHz);
    if (key == "damping") return (one && v[0] > 0.0 && v[0] < 1.0) ? set(m.dDamping) : -1;
    if (key == "seed") return setInt(m.nSeed);
    if (key == "fault.refuse_start") {
        if (!one) return -1;
        f.bRefuseStart = v[0] != 0.0;
        return 1;
    }
    if (key == "fault.empty_spectrum_block") return setInt(f.nEmptySpectrumBlock);
    if (key == "fault.sensor_fault_input") return setInt(f.nSensorFaultInput);
    if (key == "fault.stop_after_blocks") return setInt(f.nStopAfterBlocks);
    if (key == "fault.block_delay_ms") return (one && v[0] >= 0.0) ? setInt(f.nExtraBlockMs) : -1;

    static const char* const k_apszAxes[] = {"x.", "y.", "z."};
    for (int axis = 0; axis < 3; ++axis) {
        if (key.rfind(k_apszAxes[axis], 0) != 0)
            continue;
        Machine::Input& in = m.astInputs[axis];
        const std::string field = key.substr(2);
        if (field == "harmonics") {
            in.adHarmonics.clear();
            for (double g : v)
                in.adHarmonics.push_back(g * k_dG);
            return 1;
        }
        if (field == "impact") return set(in.dImpactPeak, k_dG);
        if (field == "noise") return (one && v[0] >= 0.0) ? set(in.dNoiseRms, k_dG) : -1;
    }
    return 0;
}

} // namespace

bool Scenario::Parse(const QXLib::Str& text, Machine& machine, Engine::Faults& faults, int* badLine)
{
    Machine m = Machine::Default();
    Engine::Faults f;
    std::istringstream in(text.ToUtf8());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        std::vector<double> values;
        const std::string key = eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
        const int applied = key.empty() ? -1
                            : ToNumbers(line.substr(eq + 1), values) ? ApplyKey(key, values, m, f) : -1;
        if (applied == 0) {
            QXLOG(0, "Scenario: key %s is not the engine's", key.c_str());
            continue;
        }
        if (applied < 0) {
            if (badLine)
                *badLine = number;
            return false;
        }
    }
    machine = m;
    faults = f;
    return true;
}

bool Scenario::Apply(const QXLib::Str& devicePath)
{
    QXLib::Str text;
    if (!text.LoadFromFile(devicePath)) {
        QXLOG(2, L"Scenario: cannot read %s", static_cast<const wchar_t*>(devicePath));
        return false;
    }
    Machine m;
    Engine::Faults f;
    int bad = 0;
    if (!Parse(text, m, f, &bad)) {
        QXLOG(2, L"Scenario: %s line %d is malformed", static_cast<const wchar_t*>(devicePath), bad);
        return false;
    }
    Engine::Instance()->SetMachine(m);
    Engine::Instance()->SetFaults(f);
    return true;
}

} // namespace QXAqe
