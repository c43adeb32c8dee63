// The results page's results as a framed text table: a title with the date, the unit and the
// sensitivity, a header row of band labels and one of their units, then one row per
// measurement and per process measurement. Cell texts never carry a "," (which would split a
// cell) and an empty text is written as the table's empty mark.

#include "DlgMeasurementResults.h"

#include "KlvApp.h"
#include "KlvIds.h"
#include "QXAqeParams.h"
#include "QXFormattedTable.h"
#include "QXLibPlat.h"
#include "QXLibTime.h"

namespace Kalvenor {

using namespace KlvIds;

namespace {

const wchar_t* const kSkippedText = L"---";

// A cell text as the table takes it.
QXLib::Str Cell(QXLib::Str text)
{
    if (text.IsEmpty())
        return QXFormattedTable::k_szEmptyCell;
    text.Replace(L",", L";");
    return text;
}

QXLib::Str ShortUnits(int units) { return QXAqe::Params::MeasUnitsToStr(units, QXAqe::Params::eStrShort); }

} // namespace

QXLib::Str DlgMeasurementResults::GetResultsText()
{
    QXFormattedTable table(Results().GetNumBands() + 2);
    AddTextHeader(table);
    AddTextColumnTitles(table);
    AddTextRows(table);
    QXLib::Str text;
    table.Render(text);
    return text;
}

void DlgMeasurementResults::AddTextHeader(QXFormattedTable& table)
{
    QXKlv::Results& r = Results();
    QXLib::Str title;
    title.LoadStringW(IDS_RESULTS_TEXT_TITLE);
    const QXLib::Time now = QXLib::Time::Now().ToLocal();
    std::uint8_t id[6] = {};
    QXLib::Plat::Instance()->GetUnitId(id);
    QXLib::Str sensitivityUnits;
    sensitivityUnits.LoadStringW(IDS_SENSITIVITY_UNITS);

    table.AddTitleLine(title);
    table.AddTitleLine(L"");
    table.AddTitleLine(QXLib::FmtStr(L"Date/Time:       %d/%d/%d %02d:%02d", now.GetDay(), now.GetMonth(), now.GetYear(),
                                     now.GetHour(), now.GetMinute()));
    table.AddTitleLine(QXLib::FmtStr(L"Unit ID:         %02X%02X-%02X%02X-%02X%02X", id[0], id[1], id[2], id[3], id[4], id[5]));
    table.AddTitleLine(L"");
    table.AddTitleLine(L"");
    table.AddTitleLine(QXLib::FmtStr(L"Sensitivity:     %f %s %s", r.GetSensitivity(0),
                                     static_cast<const wchar_t*>(sensitivityUnits),
                                     static_cast<const wchar_t*>(ShortUnits(r.GetMeasUnits()))));
    table.AddTitleLine(L"");
}

void DlgMeasurementResults::AddTextColumnTitles(QXFormattedTable& table)
{
    QXKlv::Results& r = Results();
    QXLib::Str labels = L"EMPTY,EMPTY";
    QXLib::Str units = L"EMPTY,EMPTY";
    for (int band = 0; band < r.GetNumBands(); ++band) {
        labels += L"," + Cell(r.GetBandLabel(band));
        units += L"," + Cell(L"(" + ShortUnits(r.GetBandUnits(band)) + L")");
    }
    table.AddHeaderRow(labels);
    table.AddHeaderRow(units);
}

void DlgMeasurementResults::AddTextRows(QXFormattedTable& table)
{
    QXKlv::Results& r = Results();
    const int rows = GetNumMeasRows() + r.GetNumProcessMeas();
    for (int row = 0; row < rows; ++row) {
        QXLib::Str line = r.IsProcessMeasIndex(row) ? Cell(r.GetProcessMeasLabel(r.MeasToProcessMeas(row))) + L", "
                                                    : Cell(GetLocationText(row)) + L"," + Cell(GetDirectionText(row));
        for (int band = 0; band < r.GetNumBands(); ++band) {
            QXLib::Str value, grade;
            COLORREF colour = k_crWhite;
            GetBandCellText(row, band, value, grade, colour);
            if (value.IsEmpty())
                line += L",EMPTY";
            else if (value.CompareIC(kSkippedText) == 0)
                line += L"," + Cell(value);
            else
                line += L"," + Cell(value + L" (" + grade + L")");
        }
        table.AddDataRow(line);
    }
}

} // namespace Kalvenor
