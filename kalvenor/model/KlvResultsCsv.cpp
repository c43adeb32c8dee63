// The CSV export of a job's results.

#include "KlvResultsCsv.h"

#include "QXAqeParams.h"
#include "QXLibFileSys.h"
#include "QXLibLog.h"
#include "QXLibPlat.h"
#include "QXLibTime.h"

namespace Kalvenor {

namespace {

// Indexed by envelope band minus gE1, so gE1 to gE4 take entries 0 to 3; the order must follow the
// EnvBands values.
const wchar_t* const k_aszEnvelopeUnits[] = {L"gE1 (5Hz-100Hz)", L"gE2 (50Hz-1kHz)", L"gE3 (500Hz-10kHz)",
                                             L"gE4 (5kHz-40kHz)"};

// The trailing comma ends the value's column, so callers append the next field directly: a value
// of 2.5 followed by grade B gives "2.5,B,".
QXLib::Str Number(double value) { return QXLib::FmtStr(L"%g,", value); }

// A grade below zero, such as the -1 the callers start from, gives an empty field instead of a
// lookup in the setup's grade labels.
QXLib::Str GradeLabel(const QXKlv::Setup& setup, int grade)
{
    return grade < 0 ? QXLib::Str() : setup.GetGradeLabel(grade);
}

} // namespace

QXLib::Str KlvResultsCsv::GetCsvPath(const QXLib::Str& resultsPath)
{
    // Comparing the last dot with the last backslash keeps a dot in a folder name from being taken
    // as the extension: "C:\a.b\Pump1" keeps its whole text and gets ".csv" appended.
    const int slash = resultsPath.ReverseFind(L'\\');
    const int dot = resultsPath.ReverseFind(L'.');
    const QXLib::Str stem = dot > slash ? resultsPath.Left(dot) : resultsPath;
    return stem + L".csv";
}

QXLib::Str KlvResultsCsv::Field(const QXLib::Str& text)
{
    // Text without any of the four characters is returned as it stands, since only those can break
    // a line's columns.
    if (text.Find(L',') < 0 && text.Find(L'"') < 0 && text.Find(L'\r') < 0 && text.Find(L'\n') < 0)
        return text;
    QXLib::Str quoted = text;
    // Embedded quotes are doubled before wrapping: say "hi" becomes "say ""hi""" in the file.
    quoted.Replace(L"\"", L"\"\"");
    return L"\"" + quoted + L"\"";
}

const wchar_t* KlvResultsCsv::StateText(int state)
{
    // Any state other than the two named ones, unexpected values included, is written as Taken.
    switch (state) {
    case QXKlv::Results::StateNotTaken:
        return L"Not Taken";
    case QXKlv::Results::StateSkipped:
        return L"Skipped";
    default:
        return L"Taken";
    }
}

QXLib::Str KlvResultsCsv::GetBandUnitsText(const QXKlv::Setup& setup, int band)
{
    const int envBand = setup.GetBandEnvBand(band);
    QXLib::Str units;
    // gE3, for example, reads entry 2, "gE3 (500Hz-10kHz)".
    if (envBand >= QXKlv::eEnvBandGE1 && envBand <= QXKlv::eEnvBandGE4) {
        units = k_aszEnvelopeUnits[envBand - QXKlv::eEnvBandGE1];
    } else {
        // A value outside gE1 to gE4 that is not none is logged, and the band falls back to its
        // measurement units as an ordinary band does.
        if (envBand != QXKlv::eEnvBandNone)
            QXLOG(2, "Bad band enveloping units: %d", envBand);
        units = QXAqe::Params::MeasUnitsToStr(setup.GetBandUnits(band), QXAqe::Params::eStrShort);
    }
    // The dB wrapper goes around envelope and ordinary units alike, giving for example "dB(gE2
    // (50Hz-1kHz))".
    return setup.IsDbScale() ? L"dB(" + units + L")" : units;
}

void KlvResultsCsv::AddBands(const QXKlv::Results& results, QXLib::Str& text)
{
    text += L"Grade Bands\nLabel,Units\n";
    // One line per band in band order, the same order AddMeasurements uses for its columns.
    for (int band = 0; band < results.GetNumBands(); ++band)
        text += Field(results.GetBandLabel(band)) + L"," + Field(GetBandUnitsText(results, band)) + L"\n";
}

void KlvResultsCsv::AddMeasurements(const QXKlv::Results& results, QXLib::Str& text)
{
    text += L"Measurement Results\nLocation,Direction,State,";
    // Each band takes two columns, value and grade, so the header leaves an empty column after
    // each label.
    for (int band = 0; band < results.GetNumBands(); ++band)
        text += Field(results.GetBandLabel(band)) + L",,";
    text += L"RPM\n";
    const int directions = results.GetNumDirections();
    for (int location = 0; location < results.GetNumLocations(); ++location) {
        for (int dir = 0; dir < directions; ++dir) {
            text += QXLib::FmtStr(L"%d,", location + 1);
            text += Field(results.GetEnabledDirectionLabel(dir)) + L",";
            text += QXLib::Str(StateText(results.GetState(location, dir))) + L",";
            for (int band = 0; band < results.GetNumBands(); ++band) {
                int grade = -1;
                // grade starts at -1, so a result that does not set it yields an empty grade
                // column.
                const double value = results.GetResult(location, dir, band, &grade);
                text += Number(value) + Field(GradeLabel(results, grade)) + L",";
            }
            // The speed is read at entry location * directions: location 2 with 3 directions reads
            // entry 6, and that value repeats on every direction's line of the location.
            text += Number(results.GetLocationRunningSpeed(location * directions)) + L"\n";
        }
    }
}

void KlvResultsCsv::AddProcessMeasurements(const QXKlv::Results& results, QXLib::Str& text)
{
    text += L"Process Measurement Results\nNumber,Label,State,Type,Value,Units,Grade\n";
    for (int p = 0; p < results.GetNumProcessMeas(); ++p) {
        // Process measurements are rows after the locations, read at direction 0 and band 0: with
        // 5 locations the third one reads row 7.
        const int row = results.GetNumLocations() + p;
        int grade = -1;
        const double value = results.GetResult(row, 0, 0, &grade);
        const int type = results.GetProcessMeasType(p);
        // An unknown type is only logged; the line is still written, with the type shown as User.
        if (type != 0 && type != 1)
            QXLOG(2, "Unknown or invalid Proccess Measurement Type %d", type);
        text += QXLib::FmtStr(L"%d,", p + 1);
        text += Field(results.GetProcessMeasLabel(p)) + L",";
        text += QXLib::Str(StateText(results.GetState(row, 0))) + L",";
        text += type == 1 ? L"RPM," : L"User,";
        // Number supplies the comma that closes the Value column.
        text += Number(value);
        text += Field(results.GetProcessMeasUnits(p)) + L",";
        text += Field(GradeLabel(results, grade)) + L"\n";
    }
}

QXLib::Str KlvResultsCsv::BuildText(const QXKlv::Results& results, const QXLib::Str& dateTime,
                                    const QXLib::Str& unitId)
{
    // The parameter block comes first, then two blank lines, then one blank line between each of
    // the three sections.
    QXLib::Str text = L"Date/Time," + Field(dateTime) + L"\n";
    text += L"Application,KlV\n";
    text += L"User ID," + Field(results.GetOperatorID()) + L"\n";
    text += L"Unit ID," + Field(unitId) + L"\n";
    text += L"\n\n";
    AddBands(results, text);
    text += L"\n";
    AddMeasurements(results, text);
    text += L"\n";
    AddProcessMeasurements(results, text);
    return text;
}

bool KlvResultsCsv::Write(const QXKlv::Results& results, const QXLib::Str& resultsPath)
{
    // The date is taken when the file is written, not from the results.
    const QXLib::Str dateTime = QXLib::Time().ToLocal().ToStr(L"DD MS YYYY hh:mm:ss");
    const QXLib::Str text = BuildText(results, dateTime, QXLib::Plat::Instance()->GetUnitIdStr());
    const QXLib::Str path = GetCsvPath(resultsPath);
    if (!text.SaveToFile(path, 1, 0)) {
        QXLOG(2, "KlvResultsCsv::Write failed: %s", path.ToLPCSTR());
        return false;
    }
    return true;
}

bool KlvResultsCsv::IsCurrent(const QXLib::Str& resultsPath)
{
    std::int64_t results = 0, csv = 0;
    // False when either file's time cannot be read, which covers a missing export; equal times
    // count as current.
    return QXLib::FileSys::GetModifiedTime(resultsPath, results) &&
           QXLib::FileSys::GetModifiedTime(GetCsvPath(resultsPath), csv) && csv >= results;
}

bool KlvResultsCsv::MakeAgree(const QXKlv::Results& results, const QXLib::Str& resultsPath, bool bWanted)
{
    // Without a results file there is nothing for the export to agree with, and a current pair is
    // left alone.
    if (!QXLib::FileSys::IsFile(resultsPath) || IsCurrent(resultsPath))
        return true;
    const QXLib::Str path = GetCsvPath(resultsPath);
    if (bWanted) {
        QXLOG(2, "CSV export %s does not follow its results: written again", path.ToLPCSTR());
        // The export is rebuilt from the results in memory with a new date, not copied from any
        // older file.
        return Write(results, resultsPath);
    }
    // With no export present there is nothing to remove.
    if (!QXLib::FileSys::Exists(path))
        return true;
    QXLOG(2, "CSV export %s belongs to replaced results: removed", path.ToLPCSTR());
    return QXLib::FileSys::DeleteFile(path);
}

} // namespace Kalvenor
