#pragma once
// The CSV export of a job's results: a short parameter block, the grade bands with their
// units, one line per location and direction with every band's value and grade, and one
// line per process measurement. Texts that hold a comma, a quote or a line break (labels,
// operator IDs typed by the user) are quoted, so every line keeps its columns.

#include "QXKlvResults.h"
#include "QXLibStr.h"

namespace Kalvenor {

class KlvResultsCsv {
public:
    // "Pump1.ccr" gives "Pump1.csv" in the same folder.
    static QXLib::Str GetCsvPath(const QXLib::Str& resultsPath);
    // The whole export; dateTime and unitId as they stand on their lines.
    static QXLib::Str BuildText(const QXKlv::Results& results, const QXLib::Str& dateTime, const QXLib::Str& unitId);
    // Writes the export of the results saved at resultsPath beside it, with the time now and
    // the instrument's unit identification; false when the file cannot be written (an older
    // file of that name stays whole).
    static bool Write(const QXKlv::Results& results, const QXLib::Str& resultsPath);

    // A results file and its export must tell the same job. The export is written after the
    // results file, so an export older than its results file (or none) is what a save that
    // ended between the two (a kill, a power loss, a failed write) left. With bWanted (the
    // setup asks for the export) such an export is written again from results, the job read
    // from resultsPath; without it an older export, which belongs to the replaced results, is
    // removed. False when that fails. Nothing is touched when the pair agrees.
    static bool MakeAgree(const QXKlv::Results& results, const QXLib::Str& resultsPath, bool bWanted);
    // The export exists and is not older than its results file.
    static bool IsCurrent(const QXLib::Str& resultsPath);

    // One CSV field: quoted, quotes doubled, when it holds a comma, a quote, CR or LF.
    static QXLib::Str Field(const QXLib::Str& text);
    // Units text of a band: the envelope range for gE1 to gE4, else the measurement units;
    // in "dB(...)" when the setup shows levels in dB.
    static QXLib::Str GetBandUnitsText(const QXKlv::Setup& setup, int band);
    // "Not Taken", "Skipped" or "Taken".
    static const wchar_t* StateText(int state);

private:
    static void AddBands(const QXKlv::Results& results, QXLib::Str& text);
    static void AddMeasurements(const QXKlv::Results& results, QXLib::Str& text);
    static void AddProcessMeasurements(const QXKlv::Results& results, QXLib::Str& text);
};

} // namespace Kalvenor
