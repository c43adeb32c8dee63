/*
 * Turns the line-based setup description into complete setups. Read takes each line, refuses NUL
 * characters, splits it with Words and hands it to Apply, which either sets a value on the setup
 * being built or records a band or process value in the Builder. The first refusal stops reading
 * with that line's number and reason. A "setup" line, and the end of input, call Finish, which
 * writes the waiting directions, bands, process values and limits into the setup and moves it into
 * the list. Grades must be set before bands and process values, since every limit list is counted
 * against them, and each addition is first checked against the file's payload limit.
 */
#include "ExampleJobReader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

#include "QXAqeTypes.h"
#include "QXKlvFile.h"
#include "QXLibDevicePath.h"

namespace ExampleJob {

namespace {

// Longest text accepted for a label, units or grade; FitsTextBlock compares the byte count of the
// word as read, before it is widened as Latin-1.
constexpr std::size_t k_nMaxTextChars = 255; // a text block of the setup file
// Number of direction labels FitsFile always counts, and the most words a "directions" line may
// carry.
constexpr int k_nMaxDirectionLabels = 3;
// Longest part of a line, or of an unknown word, quoted back in an error message.
constexpr std::size_t k_nMaxQuotedChars = 80;

// One band or envband line as parsed. dFrom and dTo are Hz, or minus the order for "order X"
// edges. nEnvClass is 0 for a plain band and 1..4 for an envband. adLimits holds grades - 1
// values.
struct PendingBand {
    std::string strLabel;
    double dFrom = 0.0;
    double dTo = 0.0;
    int nUnits = 0;
    int nDetection = 0;
    int nEnvClass = 0;
    bool bPeak = false;
    std::vector<double> adLimits;
};

// One process line: nType is 0 or 1, nRegion is 0..2, and adLimits holds one value per grade
// boundary.
struct PendingProcess {
    std::string strLabel;
    std::string strUnits;
    int nType = 0;
    int nRegion = 0;
    std::vector<double> adLimits;
};

// One setup while its lines are read. Bands and process values wait until the setup is
// complete, so the limit table is sized once.
struct Builder {
    // The setup under construction. spSetup stays null until the first setup line, and Apply uses
    // that to refuse other lines before it.
    NamedSetup current;
    // Labels from the last directions line; Finish applies them only to a setup that is not
    // triaxial.
    std::vector<std::string> directions;
    std::vector<PendingBand> bands;
    std::vector<PendingProcess> processes;
};

// Splits a line into words; "..." keeps blanks inside a word.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        // A quote toggles the quoted state and is dropped from the word, yet it still starts a
        // word, so "" alone yields an empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            // Blank, tab and CR end a word only outside quotes; because CR is a separator, CR LF
            // lines split the same as LF ones.
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no separator after it.
    if (inWord)
        words.push_back(word);
    return words;
}

// The whole word as a finite number.
bool FiniteNumber(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // strtod must consume the whole word, so trailing text leaves end on a non-NUL character and
    // is refused. An empty word, infinity and NaN are refused too. Example: "12.5" passes, while
    // "12.5Hz" and the infinite "1e999" do not.
    return !word.empty() && end != nullptr && *end == '\0' && std::isfinite(value);
}

// A number that single precision holds; value is what the setup file will store.
bool Number(const std::string& word, double& value)
{
    double d = 0.0;
    // Values beyond FLT_MAX are refused rather than overflowing the float.
    if (!FiniteNumber(word, d) || std::fabs(d) > FLT_MAX)
        return false;
    // Rounded through float, so "0.1" comes back as the float nearest 0.1, the value the file will
    // store.
    value = static_cast<float>(d);
    return true;
}

// A whole number in [low, high], checked before it becomes an int.
bool Integer(const std::string& word, int low, int high, int& value)
{
    double d = 0.0;
    // The range is checked on the double, so the cast to int is always in range. Fractions are
    // refused, while forms like "1e3" or "4.0" pass as 1000 and 4.
    if (!FiniteNumber(word, d) || d != std::floor(d) || d < low || d > high)
        return false;
    value = static_cast<int>(d);
    return true;
}

bool Units(const std::string& word, int& units)
{
    // Units names are case-sensitive and map to the engine's units codes; any other word is
    // refused.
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
    // Detection words, case-sensitive.
    static const std::map<std::string, int> names{{"rms", QXAqe::eDetRms}, {"peak", QXAqe::eDetPeak}, {"pkpk", QXAqe::eDetPkPk}};
    const auto it = names.find(word);
    if (it == names.end())
        return false;
    detection = it->second;
    return true;
}

bool YesNo(const std::string& word, bool& value)
{
    // value is set even when the word is neither yes nor no; callers use it only after a true
    // return.
    value = word == "yes";
    return word == "yes" || word == "no";
}

bool FitsTextBlock(const std::string& text) { return text.size() <= k_nMaxTextChars; }

// Setup texts are wide, and the reader's bytes are taken as Latin-1.
QXLib::Str Wide(const std::string& text) { return QXLib::Str(QXLib::FromLatin1(text)); }

// A path under the internal disk: plain names separated by "\", the last one a ".ccs" file.
bool SetupPath(const std::string& path)
{
    const std::string extension = ".ccs";
    if (path.size() <= extension.size())
        return false;
    // The extension is compared after lowering ASCII letters, so "Fan.CCS" passes; a path no
    // longer than ".ccs" is refused before this.
    std::string tail = path.substr(path.size() - extension.size());
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (tail != extension)
        return false;
    // Each part between backslashes, and the part after the last one, must be a valid file name.
    // Example: "Kalv\Fans\Fan.ccs" checks "Kalv", "Fans" and "Fan.ccs".
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('\\', start);
        if (!QXLib::IsValidFileName(Wide(path.substr(start, end == std::string::npos ? std::string::npos : end - start))))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// An edge in Hz, or "order X" (stored as -X); advances i past it.
bool Edge(const std::vector<std::string>& w, std::size_t& i, double& edge)
{
    // After "order", the next word must be a number above 0. It is stored negated, so a positive
    // edge is Hz and a negative one an order. Example: "order 1.5" gives -1.5 and moves i two
    // words.
    if (i < w.size() && w[i] == "order") {
        if (++i >= w.size() || !Number(w[i], edge) || edge <= 0.0)
            return false;
        edge = -edge;
        ++i;
        return true;
    }
    // A plain edge is one word holding 0 Hz or more.
    return i < w.size() && Number(w[i++], edge) && edge >= 0.0;
}

// The limits from word from on: one per boundary between the setup's grades.
bool Limits(const std::vector<std::string>& w, std::size_t from, const QXKlv::Setup& s, std::vector<double>& out)
{
    // Every word up to the end of the line must be a number.
    out.clear();
    for (std::size_t i = from; i < w.size(); ++i) {
        double v = 0.0;
        if (!Number(w[i], v))
            return false;
        out.push_back(v);
    }
    // The count must equal grades - 1. The comparison is done in long long, so a setup with no
    // grades gives -1 and matches no count. Example: "grades Good Alert Danger" requires exactly
    // two limits.
    return static_cast<long long>(out.size()) == s.GetNumGrades() - 1LL;
}

// The ".ccs" payload of these counts (with at most three directions, no picture) fits the file.
bool FitsFile(int locations, int grades, std::size_t bands, std::size_t processes)
{
    // Three direction labels, the most a directions line may add, are always counted.
    return QXKlv::Setup::PayloadBytes(locations, static_cast<long long>(processes), grades, static_cast<long long>(bands),
                                      k_nMaxDirectionLabels, 0) <= static_cast<long long>(QXKlv::k_dwMaxPayloadSize);
}

// band / envband: LABEL FROM TO UNITS DETECTION [peak] LIMIT...; the reason when refused.
std::string AddBand(Builder& b, const std::vector<std::string>& w, std::size_t i, int envClass)
{
    const QXKlv::Setup& s = *b.current.spSetup;
    PendingBand band;
    band.nEnvClass = envClass;
    // i points at the label: word 1 for band, word 2 for envband after its class.
    if (i >= w.size() || !FitsTextBlock(w[i]))
        return "no band label of at most 255 characters";
    band.strLabel = w[i++];
    if (!Edge(w, i, band.dFrom) || !Edge(w, i, band.dTo))
        return "band edges are numbers of Hz (0 or more) or \"order\" and a number above 0";
    // The test i + 1 < size makes sure both the units word and the detection word exist before
    // they are read.
    if (i + 1 >= w.size() || !Units(w[i++], band.nUnits) || !Detection(w[i++], band.nDetection))
        return "unknown units or detection";
    // "peak" is optional and is recognised only directly after the detection word.
    band.bPeak = i < w.size() && w[i] == "peak";
    if (band.bPeak)
        ++i;
    if (!Limits(w, i, s, band.adLimits))
        return "a band needs one limit per boundary between its setup's grades";
    // The size check counts the band being added; nothing goes into the setup until Finish.
    if (!FitsFile(s.GetNumLocations(), s.GetNumGrades(), b.bands.size() + 1, b.processes.size()))
        return "the setup's file would be too large";
    b.bands.push_back(std::move(band));
    return std::string();
}

// process LABEL UNITS TYPE REGION LIMIT...
std::string AddProcess(Builder& b, const std::vector<std::string>& w)
{
    const QXKlv::Setup& s = *b.current.spSetup;
    PendingProcess process;
    // Five words are needed: the key, label, units, type and region. The limits start at word 5.
    if (w.size() < 5 || !FitsTextBlock(w[1]) || !FitsTextBlock(w[2]))
        return "a process value needs a label and units of at most 255 characters, a type and a region";
    process.strLabel = w[1];
    process.strUnits = w[2];
    if (!Integer(w[3], 0, 1, process.nType) || !Integer(w[4], 0, 2, process.nRegion))
        return "the process type is 0 or 1, the region 0, 1 or 2";
    if (!Limits(w, 5, s, process.adLimits))
        return "a process value needs one limit per boundary between its setup's grades";
    // The setup's own cap on process values is checked before the file size.
    if (static_cast<int>(b.processes.size()) >= QXKlv::Setup::k_nMaxProcessMeas)
        return "more than 100 process values";
    if (!FitsFile(s.GetNumLocations(), s.GetNumGrades(), b.bands.size(), b.processes.size() + 1))
        return "the setup's file would be too large";
    b.processes.push_back(std::move(process));
    return std::string();
}

// The counts are known once the setup is complete; then directions, bands, process values
// and limits go in, the table sized once for them.
void Finish(Builder& b, std::vector<NamedSetup>& setups)
{
    // There is nothing to finish before the first setup line.
    if (!b.current.spSetup)
        return;
    QXKlv::Setup& s = *b.current.spSetup;
    // Direction labels apply only to a setup measured one direction at a time, and a triaxial
    // setup ignores the directions line. With two labels, for example, direction 2 is disabled.
    if (!s.IsTriaxial() && !b.directions.empty()) {
        const int count = static_cast<int>(b.directions.size());
        for (int d = 0; d < count; ++d)
            s.SetDirectionLabel(d, Wide(b.directions[static_cast<std::size_t>(d)]));
        for (int d = count; d < 3; ++d)
            s.DisableDirection(d);
    }
    // The counts are set before any per-item or limit call, so the limit table is sized once for
    // all bands and process values.
    s.SetNumBands(static_cast<int>(b.bands.size()));
    for (std::size_t i = 0; i < b.bands.size(); ++i) {
        const PendingBand& band = b.bands[i];
        const int n = static_cast<int>(i);
        s.SetBandLabel(n, Wide(band.strLabel));
        s.SetBandFMin(n, band.dFrom);
        s.SetBandFMax(n, band.dTo);
        s.SetBandUnits(n, band.nUnits);
        s.SetBandDetection(n, band.nDetection);
        s.SetBandEnvBand(n, band.nEnvClass);
        if (band.bPeak)
            s.SetBandPeak(n);
        else
            s.ClearBandPeak(n);
    }
    s.SetNumProcessMeas(static_cast<int>(b.processes.size()));
    for (std::size_t i = 0; i < b.processes.size(); ++i) {
        const PendingProcess& process = b.processes[i];
        const int p = static_cast<int>(i);
        s.SetProcessMeasLabel(p, Wide(process.strLabel));
        s.SetProcessMeasUnits(p, Wide(process.strUnits));
        s.SetProcessMeasType(p, process.nType);
        s.SetProcessMeasAlarmRegion(p, process.nRegion);
    }
    // GetNumDirections is read after the directions were disabled. Band limits are written to
    // every location-direction row for each grade boundary g and band i. Process value p uses row
    // rows + p and band column 0. Example: 10 locations and 3 directions give band rows 0..29, and
    // process 0 goes to row 30.
    const int rows = s.GetNumLocations() * s.GetNumDirections();
    for (std::size_t i = 0; i < b.bands.size(); ++i) {
        const std::vector<double>& limits = b.bands[i].adLimits;
        for (std::size_t g = 0; g < limits.size(); ++g)
            for (int meas = 0; meas < rows; ++meas)
                s.SetLimitByMeas(meas, static_cast<int>(g), static_cast<int>(i), limits[g]);
    }
    for (std::size_t p = 0; p < b.processes.size(); ++p) {
        const std::vector<double>& limits = b.processes[p].adLimits;
        for (std::size_t g = 0; g < limits.size(); ++g)
            s.SetLimitByMeas(rows + static_cast<int>(p), static_cast<int>(g), 0, limits[g]);
    }
    setups.push_back(std::move(b.current));
    // The reset keeps this setup's directions, bands and process values from carrying into the
    // next setup.
    b = Builder{};
}

std::string StartSetup(Builder& b, const std::vector<std::string>& w, std::vector<NamedSetup>& setups)
{
    // A new setup line first completes the previous setup.
    Finish(b, setups);
    if (w.size() < 2)
        return "a setup needs at least one path";
    b.current.spSetup = std::make_unique<QXKlv::Setup>();
    for (std::size_t i = 1; i < w.size(); ++i) {
        if (!SetupPath(w[i]))
            return "a setup path is plain names separated by \"\\\", ending in \".ccs\"";
        b.current.astrPaths.push_back(Wide(w[i]));
    }
    // The setup starts with no bands or process values; Finish sets the final counts.
    b.current.spSetup->SetNumBands(0);
    b.current.spSetup->SetNumProcessMeas(0);
    return std::string();
}

// One line of a setup; the reason when it cannot be used.
std::string Apply(Builder& b, const std::vector<std::string>& w, std::vector<NamedSetup>& setups)
{
    // Read never passes an empty word list, so w[0] exists.
    const std::string& key = w[0];
    if (key == "setup")
        return StartSetup(b, w, setups);
    if (!b.current.spSetup)
        return "no setup line before it";
    // Every key other than setup needs at least one value word.
    if (w.size() < 2)
        return "no value";
    QXKlv::Setup& s = *b.current.spSetup;
    int n = 0;
    double v = 0.0;
    bool yes = false;
    if (key == "triaxial") {
        if (!YesNo(w[1], yes))
            return "yes or no";
        yes ? s.SetTriaxial() : s.ClearTriaxial();
    } else if (key == "directions") {
        if (w.size() - 1 > static_cast<std::size_t>(k_nMaxDirectionLabels))
            return "at most 3 directions";
        for (std::size_t d = 1; d < w.size(); ++d) {
            // A label must not be blank after trimming.
            if (!FitsTextBlock(w[d]) || Wide(w[d]).Trim().IsEmpty())
                return "a direction label is a text of 1 to 255 characters";
        }
        b.directions.assign(w.begin() + 1, w.end());
    } else if (key == "sequence") {
        if (!Integer(w[1], 0, 5, n))
            return "a sequence from 0 to 5";
        s.SetTriaxSequence(n);
    } else if (key == "locations") {
        if (!Integer(w[1], 1, QXKlv::Setup::k_nMaxLocations, n))
            return "1 to 1000 locations";
        // The new location count is checked together with the bands and process values already
        // waiting.
        if (!FitsFile(n, s.GetNumGrades(), b.bands.size(), b.processes.size()))
            return "the setup's file would be too large";
        s.SetNumLocations(n);
    } else if (key == "grades") {
        // Limits are counted against the current grades, so changing the grades after a band or
        // process value is refused.
        if (!b.bands.empty() || !b.processes.empty())
            return "the grades come before the bands and process values";
        for (std::size_t g = 1; g < w.size(); ++g) {
            if (!FitsTextBlock(w[g]))
                return "a grade label of more than 255 characters";
        }
        const int grades = static_cast<int>(w.size() - 1);
        // The size is checked with no bands or process values, which the rule above guarantees.
        if (!FitsFile(s.GetNumLocations(), grades, 0, 0))
            return "the setup's file would be too large";
        s.SetNumGrades(grades);
        for (int g = 0; g < grades; ++g)
            s.SetGradeLabel(g, Wide(w[static_cast<std::size_t>(g) + 1]));
    } else if (key == "units") {
        if (!Units(w[1], n))
            return "unknown units";
        s.SetMeasUnits(n);
    } else if (key == "sensitivity") {
        // Exactly three values are needed, for axes X, Y and Z, and each must be above 0.
        if (w.size() != 4)
            return "three sensitivities";
        for (int axis = 0; axis < 3; ++axis) {
            if (!Number(w[static_cast<std::size_t>(axis) + 1], v) || !(v > 0.0))
                return "a sensitivity is a number above 0";
            s.SetSensitivity(axis, v);
        }
    } else if (key == "lines" || key == "envlines") {
        // Example: 800 passes, while 810 and 0 fail.
        if (!Integer(w[1], 25, INT_MAX, n) || n % 25 != 0)
            return "lines are a positive multiple of 25";
        key == "lines" ? s.SetNumLines(n) : s.SetEnvNumLines(n);
    } else if (key == "averages") {
        if (!Integer(w[1], 1, 1000, n))
            return "1 to 1000 averages";
        s.SetNumAverages(n);
    } else if (key == "overlap") {
        if (!Integer(w[1], 0, 90, n))
            return "an overlap of 0 to 90 %";
        s.SetOverlap(n);
    } else if (key == "save-grade") {
        if (!Integer(w[1], -1, INT_MAX, n))
            return "a grade, or -1";
        s.SetSpectrumStoreGrade(n);
    } else if (key == "spectrum-units") {
        if (!Units(w[1], n))
            return "unknown units";
        s.SetSpectrumUnits(n);
    } else if (key == "value-first" || key == "operator-id" || key == "csv-export") {
        if (!YesNo(w[1], yes))
            return "yes or no";
        if (key == "value-first")
            yes ? s.SetValueFirst() : s.ClearValueFirst();
        else if (key == "operator-id")
            yes ? s.SetOperatorIdAsked() : s.ClearOperatorIdAsked();
        else
            yes ? s.SetCsvExport() : s.ClearCsvExport();
    } else if (key == "band") {
        return AddBand(b, w, 1, 0);
    } else if (key == "envband") {
        // envband carries its class as word 1, so its label starts at word 2.
        if (!Integer(w[1], 1, 4, n))
            return "an envelope class from 1 to 4";
        return AddBand(b, w, 2, n);
    } else if (key == "process") {
        return AddProcess(b, w);
    } else {
        // Long unknown keys are cut to 80 characters in the message.
        return "unknown word \"" + key.substr(0, k_nMaxQuotedChars) + "\"";
    }
    return std::string();
}

} // namespace

bool Read(std::istream& in, std::vector<NamedSetup>& setups, std::string& error)
{
    // Results collect in a local list, so setups is replaced only on success.
    std::vector<NamedSetup> parsed;
    Builder builder;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string reason;
        // A NUL is refused before splitting, since setup texts cannot hold it.
        if (line.find('\0') != std::string::npos) {
            reason = "a NUL character";
        } else {
            const std::vector<std::string> words = Words(line);
            // Blank lines and lines whose first word starts with "#" are skipped, but they are
            // still counted for line numbers.
            if (words.empty() || words[0][0] == '#')
                continue;
            reason = Apply(builder, words, parsed);
        }
        if (!reason.empty()) {
            // The refused line is quoted, cut to 80 characters with "..." appended.
            const std::string shown = line.size() > k_nMaxQuotedChars ? line.substr(0, k_nMaxQuotedChars) + "..." : line;
            error = "line " + std::to_string(number) + ": " + reason + ": \"" + shown + "\"";
            return false;
        }
    }
    // The last setup is completed at the end of input; a description without any setup line fails.
    Finish(builder, parsed);
    if (parsed.empty()) {
        error = "no setup";
        return false;
    }
    setups = std::move(parsed);
    return true;
}

} // namespace ExampleJob
