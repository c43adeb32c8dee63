// Reads a saved job back: the results file through the model and the CSV export beside it,
// and compares every measurement line of the CSV (state, band values and grades, running
// speed) and every process line with the results file. Exit code 0 when they agree; each
// difference is printed.
//
//   klv_saved_job_check DEVICE_ROOT RESULTS_PATH    (RESULTS_PATH a device path of the ".ccr")

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KlvResultsCsv.h"
#include "QXKlvResults.h"
#include "QXLibDevicePath.h"

using namespace Kalvenor;

namespace {

// Counts every difference that Fail reports; the summary line and the exit code at the end of main
// read it.
int g_nErrors = 0;

// Prints one difference to stderr and adds it to the count, so the check carries on and reports
// all differences rather than stopping at the first.
void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    ++g_nErrors;
}

// Splits on every comma with no quoting, so a comma inside a label would add a field and the count
// check below would fail that line; "a,,b" gives three fields, the middle one empty, and an empty
// line gives none.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ','))
        fields.push_back(field);
    // getline stops without giving the empty text after a final comma, so it is added here: "a,b,"
    // gives three fields, not two.
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

// Compares with a relative tolerance of 1e-5: for expected 2.5, "2.50002" differs by 2e-5, a ratio
// of 8e-6, and passes. Text that strtod cannot read counts as 0.
void ExpectNumber(const std::string& where, const std::string& text, double expected)
{
    const double value = std::strtod(text.c_str(), nullptr);
    // The floor of 1e-9 keeps an expected 0 from dividing by zero; against 0 the CSV value must
    // then lie within 1e-14.
    const double scale = std::max(1e-9, std::fabs(expected));
    if (std::fabs(value - expected) / scale > 1e-5)
        Fail(where + ": CSV " + text + ", results file " + std::to_string(expected));
}

void ExpectText(const std::string& where, const std::string& text, const QXLib::Str& expected)
{
    // Text must match byte for byte once the results file's string is turned into UTF-8.
    if (text != expected.ToUtf8())
        Fail(where + ": CSV '" + text + "', results file '" + expected.ToUtf8() + "'");
}

// A negative grade means the result has none, so the CSV's grade cell is then expected to be
// empty.
QXLib::Str GradeLabel(const QXKlv::Results& r, int grade) { return grade < 0 ? QXLib::Str() : r.GetGradeLabel(grade); }

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 is kept for wrong usage, 1 for a file that cannot be read or a difference.
    if (argc != 3) {
        std::fprintf(stderr, "usage: klv_saved_job_check DEVICE_ROOT RESULTS_PATH\n");
        return 2;
    }
    QXLib::DeviceRoot::Set(argv[1]);
    const QXLib::Str path = QXLib::Str::FromUtf8(argv[2]);
    QXKlv::Results r(L"\\Internal Disk\\Analyser\\Kalv");
    // Any non-zero return is a failed read; its code is printed and nothing is compared.
    const int loaded = r.LoadFromFile(path);
    if (loaded != 0) {
        std::fprintf(stderr, "results file not read: %d\n", loaded);
        return 1;
    }
    std::filesystem::path csvHost;
    // The CSV's device path comes from the results path and is then mapped to a host path that
    // ifstream can open.
    if (!QXLib::ToHostPath(KlvResultsCsv::GetCsvPath(path), csvHost)) {
        std::fprintf(stderr, "no CSV path\n");
        return 1;
    }
    // If the CSV cannot be opened, lines stays empty and every row below reports "no CSV line".
    std::ifstream csv(csvHost);
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);)
        lines.push_back(line);

    size_t i = 0;
    // If the section title is missing, i ends past the end, so every measurement reports "no CSV
    // line".
    while (i < lines.size() && lines[i] != "Measurement Results")
        ++i;
    i += 2; // the title and the column line
    const int directions = r.GetNumDirections();
    for (int location = 0; location < r.GetNumLocations(); ++location) {
        // i advances with every row, even one that failed, so a missing or malformed line never
        // shifts later rows against the wrong results.
        for (int dir = 0; dir < directions; ++dir, ++i) {
            const std::string where = "location " + std::to_string(location + 1) + " direction " + std::to_string(dir);
            if (i >= lines.size()) {
                Fail(where + ": no CSV line");
                continue;
            }
            const std::vector<std::string> f = SplitFields(lines[i]);
            // Three leading fields (field 0 is not compared), a value and a grade per band, then
            // two more, of which only the running speed is compared: 5 bands give 15 fields.
            if (f.size() != static_cast<size_t>(3 + 2 * r.GetNumBands() + 2)) {
                Fail(where + ": " + std::to_string(f.size()) + " fields");
                continue;
            }
            ExpectText(where + " label", f[1], r.GetEnabledDirectionLabel(dir));
            ExpectText(where + " state", f[2], KlvResultsCsv::StateText(r.GetState(location, dir)));
            for (int band = 0; band < r.GetNumBands(); ++band) {
                // Preset to -1 so a result that writes no grade compares as no grade.
                int grade = -1;
                const double value = r.GetResult(location, dir, band, &grade);
                ExpectNumber(where + " band " + std::to_string(band), f[3 + 2 * band], value);
                ExpectText(where + " grade " + std::to_string(band), f[4 + 2 * band], GradeLabel(r, grade));
            }
            // The running speed is asked for by location times directions, e.g. 6 for the third
            // location of a three-direction setup.
            ExpectNumber(where + " rpm", f[3 + 2 * r.GetNumBands()], r.GetLocationRunningSpeed(location * directions));
        }
    }
    // The search starts after the measurement lines, and the 2 skips the process section's title
    // and column line.
    while (i < lines.size() && lines[i] != "Process Measurement Results")
        ++i;
    i += 2;
    for (int p = 0; p < r.GetNumProcessMeas(); ++p, ++i) {
        const std::string where = "process " + std::to_string(p + 1);
        if (i >= lines.size()) {
            Fail(where + ": no CSV line");
            continue;
        }
        const std::vector<std::string> f = SplitFields(lines[i]);
        // Process lines have a fixed seven fields, of which fields 0 and 3 are not compared.
        if (f.size() != 7) {
            Fail(where + ": " + std::to_string(f.size()) + " fields");
            continue;
        }
        // Process values follow the locations in the results' rows: with 2 locations, process 0 is
        // row 2, read at direction 0 and band 0.
        const int row = r.GetNumLocations() + p;
        int grade = -1;
        const double value = r.GetResult(row, 0, 0, &grade);
        ExpectText(where + " label", f[1], r.GetProcessMeasLabel(p));
        ExpectText(where + " state", f[2], KlvResultsCsv::StateText(r.GetState(row, 0)));
        ExpectNumber(where + " value", f[4], value);
        ExpectText(where + " units", f[5], r.GetProcessMeasUnits(p));
        ExpectText(where + " grade", f[6], GradeLabel(r, grade));
    }
    std::printf("operator %s, %d locations x %d directions, %d process measurements, %d differences\n",
                r.GetOperatorID().ToUtf8().c_str(), r.GetNumLocations(), directions, r.GetNumProcessMeas(), g_nErrors);
    // The exit code is 0 only when no difference was counted.
    return g_nErrors == 0 ? 0 : 1;
}
