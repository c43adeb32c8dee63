// QXKlv::Results: sizing after the setup, states, values, grades and running speeds.

#include "QXKlvResults.h"

#include "QXLibDeviceFolders.h"
#include "QXLibLog.h"
#include "QXWinTypes.h"

namespace QXKlv {

const wchar_t* const Results::k_szInternalResultsFolder = QXLib::Device::k_szKlvInternalResultsFolder;
const wchar_t* const Results::k_szCardResultsFolder = QXLib::Device::k_szKlvCardResultsFolder;

// Keeps resultsFolder for the object's whole life; m_bActive starts true from its initializer, and
// the tables stay empty until SetSetup or a load sizes them.
Results::Results(const QXLib::Str& resultsFolder) : m_strResultsFolder(resultsFolder)
{
    m_arrLocations.SetDebugLabel("QXKlv::Results::m_arrLocations");
}

Results::~Results() = default;

// m_strResultsFolder is const and is not copied, so the target keeps the temporary-files folder it
// was built with. The self-check stops AssignSetup from running on itself.
Results& Results::operator=(const Results& other)
{
    if (this == &other)
        return *this;
    AssignSetup(other);
    m_arrLocations = other.m_arrLocations;
    m_bActive = other.m_bActive;
    m_strOperatorID = other.m_strOperatorID;
    m_strSetupLocation = other.m_strSetupLocation;
    return *this;
}

void Results::Clear()
{
    m_arrLocations.RemoveAll();
    // False here marks an object that holds no job; SetSetup and the constructor set it true.
    m_bActive = false;
    m_strOperatorID = L"";
    m_strSetupLocation = L"";
    SetDefaults();
    // The defaults size the tables, and with them the rows; a cleared object has none.
    m_arrLocations.RemoveAll();
}

void Results::SetSetup(const Setup& setup)
{
    // Emptying first means SetSize builds every row from scratch, so no state or grade from an
    // earlier job survives. For example, 4 locations, 2 process measurements, 3 directions and 5
    // bands give 6 rows of 3 results with 5 default grades each.
    m_arrLocations.RemoveAll();
    AssignSetup(setup);
    m_bActive = true;
    m_strSetupLocation = setup.GetFileName();
    // A sizing failure is only logged: the object stays active with tables that may be partly
    // sized.
    if (!SetSize(GetNumDirections(), GetNumBands(), GetNumLocations() + GetNumProcessMeas()))
        QXLOG_VERIFY();
}

bool Results::ResizeTables()
{
    // Both steps run before the results are combined, so the results tables are still resized when
    // the setup part fails.
    const bool setupSized = Setup::ResizeTables();
    const bool resultsSized = SetSize(GetNumDirections(), GetNumBands(), GetNumLocations() + GetNumProcessMeas());
    return setupSized && resultsSized;
}

// Process-measurement rows are also given every direction, though only direction 0 of them is
// counted. A false return can leave the rows partly resized.
bool Results::SetSize(int directions, int bands, int rows)
{
    if (!m_arrLocations.SetNumElementsWithDbgInfo(rows, __FILE__, __LINE__))
        return false;
    for (int r = 0; r < rows; ++r) {
        QXLib::Array<Result>& results = m_arrLocations[r].m_arrResults;
        if (!results.SetNumElementsWithDbgInfo(directions, __FILE__, __LINE__))
            return false;
        for (int d = 0; d < directions; ++d) {
            QXLib::Array<Result::Grade>& grades = results[d].m_arrGrades;
            const int oldCount = grades.GetNumElements();
            // An array already at the band count keeps its grades, so resizing for a new row count
            // does not wipe results that were taken.
            if (oldCount == bands)
                continue;
            if (!grades.SetNumElementsWithDbgInfo(bands, __FILE__, __LINE__))
                return false;
            // Only bands added past the old count are reset to value 0.0 and grade -1; growing
            // from 3 to 5 bands resets bands 3 and 4 only.
            for (int b = oldCount; b < bands; ++b)
                grades[b] = Result::Grade();
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// States

const Results::Result* Results::FindResult(int row, int dir) const
{
    // Both indices are checked against the sizes actually allocated, so a cell outside them yields
    // nullptr rather than a read past the buffer.
    if (row < 0 || row >= m_arrLocations.GetNumElements())
        return nullptr;
    const QXLib::Array<Result>& results = m_arrLocations.GetBufferPtrRO()[row].m_arrResults;
    if (dir < 0 || dir >= results.GetNumElements())
        return nullptr;
    return results.GetBufferPtrRO() + dir;
}

Results::Result* Results::FindResult(int row, int dir)
{
    // Delegates to the const form so that the bounds check lives in one place.
    return const_cast<Result*>(static_cast<const Results*>(this)->FindResult(row, dir));
}

int Results::GetState(int row, int dir) const
{
    const Result* result = FindResult(row, dir);
    // A cell outside the tables reads as not taken. This keeps AreAllMeasurementsDone false while
    // the tables are smaller than the setup's counts.
    return result != nullptr ? result->m_eState : StateNotTaken;
}

void Results::SetState(int row, int dir, int state)
{
    // Writes outside the tables are dropped silently.
    if (Result* result = FindResult(row, dir))
        result->m_eState = state;
}

int Results::CountStates(int state) const
{
    int count = 0;
    for (int row = 0; row < GetNumLocations() + GetNumProcessMeas(); ++row) {
        // Process-measurement rows count only direction 0. For example, 4 locations with 3
        // directions plus 2 process measurements give 4*3 + 2 = 14 counted cells.
        const int numDirections = row >= GetNumLocations() ? 1 : GetNumDirections();
        for (int dir = 0; dir < numDirections; ++dir)
            count += GetState(row, dir) == state ? 1 : 0;
    }
    return count;
}

bool Results::IsAnyMeasurementDone() const
{
    // A skipped measurement counts as done here.
    return CountStates(StateTaken) + CountStates(StateSkipped) > 0;
}

bool Results::AreAllMeasurementsDone() const { return CountStates(StateNotTaken) == 0; }

bool Results::IsNotTaken(int meas) const
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    return IsNotTaken(row, dir);
}

bool Results::IsSkipped(int meas) const
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    return IsSkipped(row, dir);
}

bool Results::IsTaken(int meas) const
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    return IsTaken(row, dir);
}

void Results::SkipMeasurement(int row, int dir)
{
    // Only an untaken cell becomes skipped; a taken result is never turned into a skip.
    if (GetState(row, dir) == StateNotTaken)
        SetState(row, dir, StateSkipped);
}

void Results::SkipMeasurement(int meas)
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    SkipMeasurement(row, dir);
}

// ---------------------------------------------------------------------------------------------
// Values and grades

void Results::SetResult(int row, int dir, int band, double value, int grade)
{
    Result* result = FindResult(row, dir);
    if (result == nullptr)
        return;
    // A band outside the grade array stores nothing, yet the cell is still marked taken below.
    if (band >= 0 && band < result->m_arrGrades.GetNumElements()) {
        result->m_arrGrades[band].m_dValue = value;
        result->m_arrGrades[band].m_nGrade = grade;
    }
    result->m_eState = StateTaken;
}

void Results::SetResult(int meas, int band, double value, int grade)
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    SetResult(row, dir, band, value, grade);
}

double Results::GetResult(int row, int dir, int band, int* grade) const
{
    const Result* result = FindResult(row, dir);
    const bool valid = result != nullptr && band >= 0 && band < result->m_arrGrades.GetNumElements();
    // A missing cell or band yields a default Grade, so the caller gets value 0.0 and grade -1.
    const Result::Grade found = valid ? result->m_arrGrades.GetBufferPtrRO()[band] : Result::Grade();
    if (QXLib::_IsValidPtr(grade))
        *grade = found.m_nGrade;
    return found.m_dValue;
}

double Results::GetResult(int meas, int band, int* grade) const
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    return GetResult(row, dir, band, grade);
}

double Results::GetWorstResult(int row, int dir, int* grade) const
{
    // The highest grade is the worst. Band 0 seeds the pick, and a later band replaces it only
    // with a strictly higher grade, so ties keep the earliest band. For example, grades {1, 3, 3}
    // return band 1's value. With no bands the result is 0.0 and grade -1.
    int worst = -1;
    double value = 0.0;
    for (int band = 0; band < GetNumBands(); ++band) {
        int g = -1;
        const double v = GetResult(row, dir, band, &g);
        if (band == 0 || g > worst) {
            worst = g;
            value = v;
        }
    }
    if (QXLib::_IsValidPtr(grade))
        *grade = worst;
    return value;
}

double Results::GetWorstResult(int meas, int* grade) const
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    return GetWorstResult(row, dir, grade);
}

void Results::SetLocationRunningSpeed(int meas, double rpm)
{
    int row = 0, dir = 0;
    // The direction part is dropped, so every measurement of a location shares one speed. Rows
    // outside the table are ignored here and read back as 0.0 below.
    MeasToRowDir(meas, row, dir);
    if (row >= 0 && row < m_arrLocations.GetNumElements())
        m_arrLocations[row].m_dRunningSpeed = rpm;
}

double Results::GetLocationRunningSpeed(int meas) const
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    if (row < 0 || row >= m_arrLocations.GetNumElements())
        return 0.0;
    return m_arrLocations.GetBufferPtrRO()[row].m_dRunningSpeed;
}

} // namespace QXKlv
