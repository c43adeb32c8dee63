// The limit table of a setup, the structural edits that keep it in step with the counts,
// and the frequency ranges of the bands.

#include <climits>

#include "QXKlvSetup.h"
#include "QXLibLog.h"
#include "QXWinTypes.h"

namespace QXKlv {

namespace {

// Marks the indexes of list that lie in 0 to count - 1, each once however often it is listed.
bool MarkIndexes(const QXLib::Array<int>& list, int count, ByteArray& marks, int& numMarked)
{
    // numMarked is cleared before the allocation, so a failed resize of marks still reports zero
    // marked indexes.
    numMarked = 0;
    // marks gets one byte per possible index; with count 0 nothing can be marked and the caller
    // sees numMarked 0.
    if (!marks.SetNumElementsWithDbgInfo(count, __FILE__, __LINE__))
        return false;
    marks.FillWith(0);
    for (int i = 0; i < list.GetNumElements(); ++i) {
        const int index = list.GetBufferPtrRO()[i];
        // Out-of-range and repeated indexes are skipped, so for list {2, 2, -1, 5} and count 4
        // only index 2 is marked and numMarked is 1.
        if (index < 0 || index >= count || marks[index] != 0)
            continue;
        marks[index] = 1;
        ++numMarked;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Location: the limit table

long long Setup::Location::CountValues(int rows, int bands, int grades, int directions)
{
    // A negative dimension gives -1, which Resize treats as failure.
    if (rows < 0 || bands < 0 || grades < 0 || directions < 0)
        return -1;
    // Each factor is below 2^31, so checking after every step keeps the product in range.
    long long count = rows;
    // Example: 10 rows, 4 bands, 3 grades, 2 directions give 40, 120, then 240 values. A zero
    // dimension gives 0, an empty but valid table.
    for (int factor : {bands, grades, directions}) {
        count *= factor;
        // The limit is INT_MAX because the value array is sized and indexed with int: Resize and
        // SetAt cast the count and index to int.
        if (count > INT_MAX)
            return -1;
    }
    return count;
}

// Storage order is row, then grade, then band, with direction innermost, unlike the argument
// order. Example: with 3 bands, 2 grades and 2 directions, (row 1, band 2, grade 1, direction 0)
// gives ((1*2+1)*3+2)*2+0 = 22. Callers check only this combined offset against the array size.
long long Setup::Location::IndexOf(int row, int band, int grade, int direction) const
{
    return ((static_cast<long long>(row) * m_nGrades + grade) * m_nBands + band) * m_nDirections +
           direction;
}

// Any offset outside the array reads as 0.0, so an empty table reads as all zeros.
double Setup::Location::GetAt(int row, int band, int grade, int direction) const
{
    const long long index = IndexOf(row, band, grade, direction);
    if (index < 0 || index >= m_arrValues.GetNumElements())
        return 0.0;
    return m_arrValues.GetBufferPtrRO()[index];
}

// A write whose offset falls outside the array is dropped without a report.
void Setup::Location::SetAt(int row, int band, int grade, int direction, double value)
{
    const long long index = IndexOf(row, band, grade, direction);
    if (index < 0 || index >= m_arrValues.GetNumElements())
        return;
    m_arrValues[static_cast<int>(index)] = value;
}

// Flat access by storage offset, with the same 0.0 result out of range.
double Setup::Location::GetAtIndex(int index) const
{
    if (index < 0 || index >= m_arrValues.GetNumElements())
        return 0.0;
    return m_arrValues.GetBufferPtrRO()[index];
}

// Keeps every value whose indexes fit in both the old and new shapes; all other cells of the new
// shape start at zero.
bool Setup::Location::Resize(int rows, int bands, int grades, int directions)
{
    // An unchanged shape returns at once and keeps the values as they are.
    if (rows == m_nRows && bands == m_nBands && grades == m_nGrades && directions == m_nDirections)
        return true;
    const long long count = CountValues(rows, bands, grades, directions);
    if (count < 0)
        return false;
    // The new values are built in a separate array, so a failed allocation or a bad shape leaves
    // the table as it was.
    QXLib::Array<double> values;
    if (!values.SetNumElementsWithDbgInfo(static_cast<int>(count), __FILE__, __LINE__))
        return false;
    values.FillWith(0.0);

    // resized only carries the new dimensions, so its IndexOf gives offsets in the new layout
    // while GetAt still reads the old one.
    Location resized;
    resized.m_nRows = rows;
    resized.m_nBands = bands;
    resized.m_nGrades = grades;
    resized.m_nDirections = directions;
    double* target = values.GetBufferPtr();
    // Only the overlap is copied. Example: going from 5 bands and 2 grades to 3 bands and 4 grades
    // copies bands 0 to 2 of grades 0 and 1; grades 2 and 3 stay zero.
    const int keptRows = rows < m_nRows ? rows : m_nRows;
    const int keptBands = bands < m_nBands ? bands : m_nBands;
    const int keptGrades = grades < m_nGrades ? grades : m_nGrades;
    const int keptDirections = directions < m_nDirections ? directions : m_nDirections;
    for (int r = 0; r < keptRows; ++r)
        for (int g = 0; g < keptGrades; ++g)
            for (int b = 0; b < keptBands; ++b)
                for (int d = 0; d < keptDirections; ++d)
                    target[resized.IndexOf(r, b, g, d)] = GetAt(r, b, g, d);

    // The element count is checked after the assignment, and the dimensions change only once it
    // matches.
    m_arrValues = values;
    if (m_arrValues.GetNumElements() != static_cast<int>(count))
        return false;
    // The dimensions are set last because GetAt in the copy loop must still use the old layout.
    m_nRows = rows;
    m_nBands = bands;
    m_nGrades = grades;
    m_nDirections = directions;
    return true;
}

// Copies every cell of one source row into one target row. An empty target first takes the
// source's whole shape, including its row count.
bool Setup::Location::CopyRow(const Location& source, int sourceRow, int targetRow)
{
    if (source.m_nRows < 0)
        return false;
    if (m_nRows == 0 && !Resize(source.m_nRows, source.m_nBands, source.m_nGrades, source.m_nDirections))
        return false;
    // Bands, grades and directions must match exactly; only the row counts may differ.
    if (m_nBands != source.m_nBands || m_nGrades != source.m_nGrades ||
        m_nDirections != source.m_nDirections)
        return false;
    // Both rows must exist in their own tables; a bad row returns false without writing anything.
    if (sourceRow < 0 || sourceRow >= source.m_nRows || targetRow < 0 || targetRow >= m_nRows)
        return false;
    for (int g = 0; g < m_nGrades; ++g)
        for (int b = 0; b < m_nBands; ++b)
            for (int d = 0; d < m_nDirections; ++d)
                SetAt(targetRow, b, g, d, source.GetAt(sourceRow, b, g, d));
    return true;
}

// Compares only the flat values, not the dimensions, so tables of different shapes but equal
// values in the same order compare equal. The comparison is exact, and a NaN never equals
// anything.
bool Setup::Location::ValuesEqual(const Location& other) const
{
    const int count = m_arrValues.GetNumElements();
    if (count != other.m_arrValues.GetNumElements())
        return false;
    for (int i = 0; i < count; ++i) {
        if (m_arrValues.GetBufferPtrRO()[i] != other.m_arrValues.GetBufferPtrRO()[i])
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Setup operations on the table

bool Setup::ResizeTables() { return ResizeOwnTables(true); }

// Brings the grade labels, the bands, the limit table and the process measurement list in line
// with the current counts, keeping existing elements and resetting new ones. Each step runs even
// after an earlier one fails; any failure is logged through QXLOG_VERIFY and returns false.
bool Setup::ResizeOwnTables(bool withLimits)
{
    bool ok = true;
    const int oldNumLabels = m_arrGradeLabels.GetNumElements();
    if (m_arrGradeLabels.SetNumElementsWithDbgInfo(m_nGrades, __FILE__, __LINE__)) {
        // Only labels beyond the old count are cleared, so existing labels survive a grow.
        for (int g = oldNumLabels; g < m_nGrades; ++g)
            m_arrGradeLabels[g] = L"";
    } else {
        ok = false;
    }
    const int oldNumBands = m_arrBands.GetNumElements();
    if (m_arrBands.SetNumElementsWithDbgInfo(m_nBands, __FILE__, __LINE__)) {
        for (int b = oldNumBands; b < m_nBands; ++b)
            m_arrBands[b] = Band();
    } else {
        ok = false;
    }
    // The table has one row per location followed by one per process measurement; without limits
    // it is emptied to 0 by 0 by 0 by 0.
    if (withLimits ? !m_tblLimits.Resize(m_nLocations + m_nProcessMeas, m_nBands, m_nGrades, GetNumDirections())
                   : !m_tblLimits.Resize(0, 0, 0, 0))
        ok = false;
    const int oldNumProcessMeas = m_lstProcessMeas.GetNumElements();
    if (m_lstProcessMeas.SetNumElements(m_nProcessMeas)) {
        for (int p = oldNumProcessMeas; p < m_nProcessMeas; ++p)
            m_lstProcessMeas[p].Reset();
    } else {
        ok = false;
    }
    if (!ok)
        QXLOG_VERIFY();
    return ok;
}

// Takes (row, dir, grade, band) and reorders them to the table's (row, band, grade, direction)
// argument order.
double Setup::GetLimit(int row, int dir, int grade, int band) const
{
    return m_tblLimits.GetAt(row, band, grade, dir);
}

double Setup::GetLimitByMeas(int meas, int grade, int band) const
{
    int row = 0;
    int dir = 0;
    // MeasToRowDir turns the measurement number into the row and direction used for the lookup.
    MeasToRowDir(meas, row, dir);
    return GetLimit(row, dir, grade, band);
}

void Setup::SetLimit(int row, int dir, int grade, int band, double value)
{
    m_tblLimits.SetAt(row, band, grade, dir, value);
}

void Setup::SetLimitByMeas(int meas, int grade, int band, double value)
{
    int row = 0;
    int dir = 0;
    MeasToRowDir(meas, row, dir);
    SetLimit(row, dir, grade, band, value);
}

// Rows below m_nLocations are locations and the rest are process measurements; each count drops by
// the rows deleted from its part. m_lstProcessMeas is left alone here and is trimmed by
// DeleteProcessMeas.
bool Setup::DeleteLocations(const QXLib::Array<int>& rows)
{
    const int numRows = m_tblLimits.GetNumRows();
    ByteArray deleted;
    int numDeleted = 0;
    // Returns false without change when no listed row is valid.
    if (!MarkIndexes(rows, numRows, deleted, numDeleted) || numDeleted == 0)
        return false;
    int numLocationsDeleted = 0;
    // Example: 5 locations and 2 process measurements (7 rows), deleting {1, 6}: one location and
    // one process row go, leaving 5 rows.
    for (int row = 0; row < numRows && row < m_nLocations; ++row)
        numLocationsDeleted += deleted[row];
    const int numProcessDeleted = numDeleted - numLocationsDeleted;

    // The new table is built apart, so a failure leaves m_tblLimits and both counts unchanged.
    Location table;
    if (!table.Resize(numRows - numDeleted, m_tblLimits.GetNumBands(), m_tblLimits.GetNumGrades(),
                      m_tblLimits.GetNumDirections()))
        return false;
    // Kept rows are packed in their original order.
    int target = 0;
    for (int row = 0; row < numRows; ++row) {
        if (deleted[row])
            continue;
        if (!table.CopyRow(m_tblLimits, row, target))
            return false;
        ++target;
    }
    m_nProcessMeas -= numProcessDeleted;
    m_nLocations -= numLocationsDeleted;
    m_tblLimits = table;
    return true;
}

// Process measurement p sits at table row m_nLocations + p. Its rows go through DeleteLocations,
// and the list is replaced only after that succeeds.
bool Setup::DeleteProcessMeas(const QXLib::Array<int>& items)
{
    const int count = m_lstProcessMeas.GetNumElements();
    ByteArray deleted;
    int numDeleted = 0;
    // At least one row must remain: with no locations and 2 process measurements, deleting both
    // gives 0 + 0 < 1 and returns false.
    if (!MarkIndexes(items, count, deleted, numDeleted) || numDeleted == 0 ||
        m_nLocations + (count - numDeleted) < 1)
        return false;

    ProcessMeasList remaining;
    if (!remaining.SetNumElements(count - numDeleted))
        return false;
    QXLib::Array<int> rows;
    if (!rows.SetNumElementsWithDbgInfo(numDeleted, __FILE__, __LINE__))
        return false;
    int kept = 0;
    int removed = 0;
    for (int p = 0; p < count; ++p) {
        if (deleted[p])
            rows[removed++] = m_nLocations + p;
        else
            remaining[kept++] = m_lstProcessMeas[p];
    }
    // Every row passed here is at or past m_nLocations, so DeleteLocations lowers only
    // m_nProcessMeas.
    if (!DeleteLocations(rows))
        return false;
    m_lstProcessMeas = remaining;
    return true;
}

// Removes the listed bands from the band list and from every table row, keeping the order of the
// rest.
bool Setup::DeleteBands(const QXLib::Array<int>& bands)
{
    const int numBands = m_arrBands.GetNumElements();
    ByteArray deleted;
    int numDeleted = 0;
    if (!MarkIndexes(bands, numBands, deleted, numDeleted) || numDeleted == 0)
        return false;
    // Deleting every band instead deletes all location rows and keeps the bands; without process
    // measurements this returns false.
    if (numDeleted == numBands) {
        // The process measurements need the bands: drop every location instead.
        if (m_nProcessMeas == 0)
            return false;
        QXLib::Array<int> rows;
        if (!rows.SetNumElementsWithDbgInfo(m_nLocations, __FILE__, __LINE__))
            return false;
        for (int r = 0; r < m_nLocations; ++r)
            rows[r] = r;
        // With no locations there is nothing to delete, and the call still succeeds.
        return m_nLocations == 0 || DeleteLocations(rows);
    }

    const int numKept = numBands - numDeleted;
    QXLib::Array<Band> keptBands;
    if (!keptBands.SetNumElementsWithDbgInfo(numKept, __FILE__, __LINE__))
        return false;
    const int numRows = m_nLocations + m_nProcessMeas;
    const int numGrades = m_tblLimits.GetNumGrades();
    const int numDirections = m_tblLimits.GetNumDirections();
    Location table;
    if (!table.Resize(numRows, numKept, numGrades, numDirections))
        return false;
    int target = 0;
    // Example: 4 bands deleting {1, 3} moves old band 0 to 0 and old band 2 to 1.
    for (int b = 0; b < numBands; ++b) {
        if (deleted[b])
            continue;
        keptBands[target] = m_arrBands[b];
        for (int r = 0; r < numRows; ++r)
            for (int g = 0; g < numGrades; ++g)
                for (int d = 0; d < numDirections; ++d)
                    table.SetAt(r, target, g, d, m_tblLimits.GetAt(r, b, g, d));
        ++target;
    }
    m_arrBands = keptBands;
    m_tblLimits = table;
    m_nBands = numKept;
    // The row count is unchanged here, so m_nLocations keeps its value.
    m_nLocations = table.GetNumRows() - m_nProcessMeas;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Band frequency ranges

bool Setup::GetBandFreqRange(int band, int envBand, double& fMin, double& fMax) const
{
    // A band whose envelope band differs from envBand returns false and leaves fMin and fMax
    // untouched.
    if (!IsBandIndex(band))
        return false;
    const Band& b = m_arrBands.GetBufferPtrRO()[band];
    if (b.m_eEnvBand != envBand)
        return false;
    fMin = b.m_dFMin;
    fMax = b.m_dFMax;
    // Negative limits are multiples of m_dRunningSpeed / 60. Example: running speed 1800 gives 30;
    // limits -0.5 and -10 become 15 and 300.
    if (fMin < 0.0 || fMax < 0.0) {
        const double rps = m_dRunningSpeed / 60.0;
        fMin = -(rps * fMin);
        fMax = -(rps * fMax);
    }
    // The swap makes fMin no greater than fMax.
    if (fMin > fMax) {
        const double t = fMin;
        fMin = fMax;
        fMax = t;
    }
    return true;
}

// Spans all bands of envBand: the lowest of their minimums and the highest of their maximums. With
// no such band both stay 0 and the result is false.
bool Setup::GetEnvBandEdges(int envBand, double& lowest, double& highest) const
{
    lowest = 0.0;
    highest = 0.0;
    bool any = false;
    for (int b = 0; b < m_arrBands.GetNumElements(); ++b) {
        double lo = 0.0;
        double hi = 0.0;
        if (!GetBandFreqRange(b, envBand, lo, hi))
            continue;
        // The first matching band sets both edges, so the starting 0.0 never counts as an edge.
        if (!any || lo < lowest)
            lowest = lo;
        if (!any || hi > highest)
            highest = hi;
        any = true;
    }
    return any;
}

bool Setup::GetBandsFMax(int envBand, double& fMax) const
{
    double lowest = 0.0;
    if (!GetEnvBandEdges(envBand, lowest, fMax))
        return false;
    // The top edge is raised to a floor: m_dMinFMax for envelope band 0, otherwise m_dEnvMinFMax.
    // Example: a highest edge of 800 with a floor of 1000 gives 1000.
    const double floor = envBand == 0 ? m_dMinFMax : m_dEnvMinFMax;
    if (fMax < floor)
        fMax = floor;
    return true;
}

// The lower edge has no floor.
bool Setup::GetBandsFMin(int envBand, double& fMin) const
{
    double highest = 0.0;
    return GetEnvBandEdges(envBand, fMin, highest);
}

} // namespace QXKlv
