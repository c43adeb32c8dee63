#include "ExampleJobReader.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "QXAqeTypes.h"

namespace ExampleJob {

namespace {

struct PendingLimits {
    int nBand;     // band index, or -1 - p for process measurement p
    std::vector<double> adLimits;
};

struct Builder {
    NamedSetup* pCurrent = nullptr;
    std::vector<std::string> directions;
    std::vector<PendingLimits> limits;
    int nBands = 0;
    int nProcess = 0;
};

// Splits a line into words; "..." keeps blanks inside a word.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

bool Number(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end && *end == '\0';
}

bool Integer(const std::string& word, int& value)
{
    double d = 0.0;
    if (!Number(word, d) || d != static_cast<int>(d))
        return false;
    value = static_cast<int>(d);
    return true;
}

bool Units(const std::string& word, int& units)
{
    static const std::map<std::string, int> names{{"g", QXAqe::eUnitsG},       {"mm/s2", QXAqe::eUnitsMmPerS2},
                                                  {"m/s2", QXAqe::eUnitsMPerS2}, {"in/s2", QXAqe::eUnitsInPerS2},
                                                  {"mm/s", QXAqe::eUnitsMmPerS}, {"m/s", QXAqe::eUnitsMPerS},
                                                  {"in/s", QXAqe::eUnitsInPerS}, {"um", QXAqe::eUnitsMicron}};
    const auto it = names.find(word);
    if (it == names.end())
        return false;
    units = it->second;
    return true;
}

bool Detection(const std::string& word, int& detection)
{
    static const std::map<std::string, int> names{{"rms", QXAqe::eDetRms}, {"peak", QXAqe::eDetPeak}, {"pkpk", QXAqe::eDetPkPk}};
    const auto it = names.find(word);
    if (it == names.end())
        return false;
    detection = it->second;
    return true;
}

bool YesNo(const std::string& word, bool& value)
{
    value = word == "yes";
    return word == "yes" || word == "no";
}

QXLib::Str Wide(const std::string& text) { return QXLib::Str(QXLib::FromLatin1(text).c_str()); }

// An edge in Hz, or "order X" (stored as -X); advances i past it.
bool Edge(const std::vector<std::string>& w, std::size_t& i, double& edge)
{
    if (i < w.size() && w[i] == "order") {
        if (++i >= w.size() || !Number(w[i], edge) || edge <= 0.0)
            return false;
        edge = -edge;
        ++i;
        return true;
    }
    return i < w.size() && Number(w[i++], edge) && edge >= 0.0;
}

bool Limits(const std::vector<std::string>& w, std::size_t from, std::vector<double>& out)
{
    out.clear();
    for (std::size_t i = from; i < w.size(); ++i) {
        double v = 0.0;
        if (!Number(w[i], v))
            return false;
        out.push_back(v);
    }
    return true;
}

// band / envband: LABEL FROM TO UNITS DETECTION [peak] LIMIT...
bool AddBand(Builder& b, const std::vector<std::string>& w, std::size_t i, int envClass)
{
    QXKlv::Setup& s = *b.pCurrent->spSetup;
    if (i >= w.size())
        return false;
    const std::string label = w[i++];
    double from = 0.0, to = 0.0;
    int units = 0, detection = 0;
    if (!Edge(w, i, from) || !Edge(w, i, to) || i + 1 >= w.size() || !Units(w[i++], units) || !Detection(w[i++], detection))
        return false;
    const bool peak = i < w.size() && w[i] == "peak";
    if (peak)
        ++i;
    PendingLimits limits{b.nBands, {}};
    if (!Limits(w, i, limits.adLimits))
        return false;
    const int band = b.nBands++;
    s.SetNumBands(b.nBands);
    s.SetBandLabel(band, Wide(label));
    s.SetBandFMin(band, from);
    s.SetBandFMax(band, to);
    s.SetBandUnits(band, units);
    s.SetBandDetection(band, detection);
    s.SetBandEnvBand(band, envClass);
    if (peak)
        s.SetBandPeak(band);
    else
        s.ClearBandPeak(band);
    b.limits.push_back(limits);
    return true;
}

// The counts are known once the setup is complete; then directions and limits go in.
void Finish(Builder& b)
{
    if (!b.pCurrent)
        return;
    QXKlv::Setup& s = *b.pCurrent->spSetup;
    if (!s.IsTriaxial() && !b.directions.empty()) {
        for (std::size_t d = 0; d < b.directions.size(); ++d)
            s.SetDirectionLabel(static_cast<int>(d), Wide(b.directions[d]));
        for (std::size_t d = 0; d < b.directions.size(); ++d)
            s.EnableDirection(static_cast<int>(d));
        for (int d = static_cast<int>(b.directions.size()); d < 3; ++d)
            s.DisableDirection(d);
    }
    const int rows = s.GetNumLocations() * s.GetNumDirections();
    for (const PendingLimits& l : b.limits) {
        for (std::size_t g = 0; g < l.adLimits.size(); ++g) {
            if (l.nBand >= 0) {
                for (int meas = 0; meas < rows; ++meas)
                    s.SetLimitByMeas(meas, static_cast<int>(g), l.nBand, l.adLimits[g]);
            } else {
                s.SetLimitByMeas(rows + (-1 - l.nBand), static_cast<int>(g), 0, l.adLimits[g]);
            }
        }
    }
    b = Builder{};
}

bool Apply(Builder& b, const std::vector<std::string>& w, std::vector<NamedSetup>& setups)
{
    const std::string& key = w[0];
    if (key == "setup") {
        Finish(b);
        if (w.size() < 2)
            return false;
        setups.push_back(NamedSetup{{}, std::make_unique<QXKlv::Setup>()});
        for (std::size_t i = 1; i < w.size(); ++i)
            setups.back().astrPaths.push_back(Wide(w[i]));
        b.pCurrent = &setups.back();
        b.pCurrent->spSetup->SetNumBands(0);
        b.pCurrent->spSetup->SetNumProcessMeas(0);
        return true;
    }
    if (!b.pCurrent || w.size() < 2)
        return false;
    QXKlv::Setup& s = *b.pCurrent->spSetup;
    int n = 0;
    double v = 0.0;
    bool yes = false;
    if (key == "triaxial") {
        if (!YesNo(w[1], yes))
            return false;
        yes ? s.SetTriaxial() : s.ClearTriaxial();
    } else if (key == "directions") {
        b.directions.assign(w.begin() + 1, w.end());
        return b.directions.size() <= 3;
    } else if (key == "sequence" && Integer(w[1], n) && n >= 0 && n <= 5) {
        s.SetTriaxSequence(n);
    } else if (key == "locations" && Integer(w[1], n) && n > 0) {
        s.SetNumLocations(n);
    } else if (key == "grades") {
        s.SetNumGrades(static_cast<int>(w.size() - 1));
        for (std::size_t g = 1; g < w.size(); ++g)
            s.SetGradeLabel(static_cast<int>(g - 1), Wide(w[g]));
    } else if (key == "units" && Units(w[1], n)) {
        s.SetMeasUnits(n);
    } else if (key == "sensitivity" && w.size() == 4) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!Number(w[static_cast<std::size_t>(axis) + 1], v) || v <= 0.0)
                return false;
            s.SetSensitivity(axis, v);
        }
    } else if (key == "lines" && Integer(w[1], n)) {
        s.SetNumLines(n);
    } else if (key == "envlines" && Integer(w[1], n)) {
        s.SetEnvNumLines(n);
    } else if (key == "averages" && Integer(w[1], n)) {
        s.SetNumAverages(n);
    } else if (key == "overlap" && Integer(w[1], n)) {
        s.SetOverlap(n);
    } else if (key == "save-grade" && Integer(w[1], n)) {
        s.SetSpectrumStoreGrade(n);
    } else if (key == "spectrum-units" && Units(w[1], n)) {
        s.SetSpectrumUnits(n);
    } else if (key == "value-first" && YesNo(w[1], yes)) {
        yes ? s.SetValueFirst() : s.ClearValueFirst();
    } else if (key == "operator-id" && YesNo(w[1], yes)) {
        yes ? s.SetOperatorIdAsked() : s.ClearOperatorIdAsked();
    } else if (key == "csv-export" && YesNo(w[1], yes)) {
        yes ? s.SetCsvExport() : s.ClearCsvExport();
    } else if (key == "band") {
        return AddBand(b, w, 1, 0);
    } else if (key == "envband" && Integer(w[1], n) && n >= 1 && n <= 4) {
        return AddBand(b, w, 2, n);
    } else if (key == "process" && w.size() >= 5) {
        int type = 0, region = 0;
        PendingLimits limits{-1 - b.nProcess, {}};
        if (!Integer(w[3], type) || !Integer(w[4], region) || !Limits(w, 5, limits.adLimits))
            return false;
        const int p = b.nProcess++;
        s.SetNumProcessMeas(b.nProcess);
        s.SetProcessMeasLabel(p, Wide(w[1]));
        s.SetProcessMeasUnits(p, Wide(w[2]));
        s.SetProcessMeasType(p, type);
        s.SetProcessMeasAlarmRegion(p, region);
        b.limits.push_back(limits);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool Read(std::istream& in, std::vector<NamedSetup>& setups, std::string& error)
{
    Builder builder;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::vector<std::string> words = Words(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        if (!Apply(builder, words, setups)) {
            error = "line " + std::to_string(number) + ": cannot use \"" + line + "\"";
            return false;
        }
    }
    Finish(builder);
    if (setups.empty()) {
        error = "no setup";
        return false;
    }
    return true;
}

} // namespace ExampleJob
