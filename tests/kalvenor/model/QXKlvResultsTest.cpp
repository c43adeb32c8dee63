// The results of a job: sizing after the setup, states and progress, values, worst result,
// and the grading tables.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QXKlvResults.h"

using QXKlv::Results;
using KlvSetup = QXKlv::Setup;

namespace {

// Grading a quiet NaN must give -1 in every table below, because a NaN compares false against any
// limit.
const double k_dNaN = std::numeric_limits<double>::quiet_NaN();

// Results of a setup with 3 locations, 2 process measurements, 3 directions and 4 bands.
class QXKlvResultsFixture : public ::testing::Test {
protected:
    // Directions (3) and bands (4) come from the setup defaults, so the results hold 5 rows:
    // locations 0 to 2, then the 2 process measurements as rows 3 and 4.
    QXKlvResultsFixture() : m_results(L"\\Internal Disk\\Analyser\\Kalv")
    {
        KlvSetup setup;
        setup.SetNumLocations(3);
        setup.SetNumProcessMeas(2);
        m_results.SetSetup(setup);
    }
    Results m_results;
};

// Results whose setup has the given limits at (row 0, direction 0, band 0).
void SetLimits(Results& results, std::initializer_list<double> limits)
{
    // A fresh setup on each call keeps its one default location, and the grade count follows the
    // list, so a one-element list gives a single grade.
    KlvSetup setup;
    setup.SetNumGrades(static_cast<int>(limits.size()));
    int g = 0;
    for (double limit : limits)
        setup.SetLimit(0, 0, g++, 0, limit);
    results.SetSetup(setup);
}

} // namespace

TEST_F(QXKlvResultsFixture, SetSetupSizesEveryRow)
{
    EXPECT_TRUE(m_results.IsActive());
    // Each location counts once per direction and each process measurement only once: 3 × 3 + 2 =
    // 11.
    EXPECT_EQ(m_results.GetNumNotTaken(), 3 * 3 + 2);
    // Process rows 3 and 4 are checked at all three directions too, and every cell starts at 0.0
    // with grade -1.
    for (int row = 0; row < 5; ++row)
        for (int dir = 0; dir < 3; ++dir)
            for (int band = 0; band < 4; ++band) {
                int grade = 0;
                EXPECT_EQ(m_results.GetResult(row, dir, band, &grade), 0.0);
                EXPECT_EQ(grade, -1);
                EXPECT_TRUE(m_results.IsNotTaken(row, dir));
            }
    int grade = 0;
    // Row 5 is one past the last row and answers the same empty result instead of failing.
    EXPECT_EQ(m_results.GetResult(5, 0, 0, &grade), 0.0);
    EXPECT_EQ(grade, -1);
}

TEST_F(QXKlvResultsFixture, StatesMoveAsTheJobGoesOn)
{
    m_results.SetResult(0, 1, 4, 1.0, 0); // band out of range: nothing stored, still taken
    EXPECT_TRUE(m_results.IsTaken(0, 1));
    // Skipping does not undo a measurement that is already taken.
    m_results.SkipMeasurement(0, 1);
    EXPECT_TRUE(m_results.IsTaken(0, 1));
    m_results.SkipMeasurement(2); // measurement 2 = row 0, direction 2
    EXPECT_TRUE(m_results.IsSkipped(0, 2));
    // The four-argument form takes the measurement index instead of row and direction, and a
    // stored result turns a skipped measurement into a taken one.
    m_results.SetResult(2, 0, 3.5, 1);
    EXPECT_TRUE(m_results.IsTaken(0, 2));
    EXPECT_EQ(m_results.GetResult(0, 2, 0, nullptr), 3.5);
    EXPECT_TRUE(m_results.IsAnyMeasurementDone());
    // Only (0, 1) and (0, 2) are taken.
    EXPECT_EQ(m_results.GetNumTaken(), 2);

    // Skipping all nine location measurements leaves the two taken ones taken.
    for (int meas = 0; meas < 9; ++meas)
        m_results.SkipMeasurement(meas);
    m_results.SetResult(9, 0, 1.0, 0); // first process measurement
    EXPECT_FALSE(m_results.AreAllMeasurementsDone());
    // Process rows are walked only at direction 0, so a taken state at direction 2 of row 4 does
    // not complete measurement 10.
    m_results.SetState(4, 2, Results::StateTaken); // a direction the walk does not visit
    EXPECT_FALSE(m_results.AreAllMeasurementsDone());
    // Measurement 10 is row 4, direction 0, the last one walked.
    m_results.SkipMeasurement(10);
    EXPECT_TRUE(m_results.AreAllMeasurementsDone());
}

TEST_F(QXKlvResultsFixture, WorstResultPrefersTheEarlierBandOnATie)
{
    // Grade 2 appears at bands 1 and 2 (values 11 and 12); the value returned is that of the first
    // band holding the highest grade.
    const int grades[] = {1, 2, 2, 0};
    for (int b = 0; b < 4; ++b)
        m_results.SetResult(1, 0, b, 10.0 + b, grades[b]);
    int worst = 0;
    EXPECT_EQ(m_results.GetWorstResult(1, 0, &worst), 11.0);
    EXPECT_EQ(worst, 2);
    // A row with nothing stored answers 0.0 and grade -1.
    EXPECT_EQ(m_results.GetWorstResult(2, 0, &worst), 0.0);
    EXPECT_EQ(worst, -1);
}

TEST_F(QXKlvResultsFixture, RunningSpeedPerLocation)
{
    // With three directions, measurement indexes 3 and 4 both reach row 1 while index 0 reaches
    // row 0; an index past every row answers 0.0.
    m_results.SetLocationRunningSpeed(4, 1480.0); // row 1
    EXPECT_EQ(m_results.GetLocationRunningSpeed(3), 1480.0);
    EXPECT_EQ(m_results.GetLocationRunningSpeed(0), 0.0);
    EXPECT_EQ(m_results.GetLocationRunningSpeed(1000), 0.0);
}

TEST_F(QXKlvResultsFixture, BandCountChangeKeepsStoredValues)
{
    m_results.SetResult(0, 0, 3, 7.0, 2);
    // Growing from 4 to 6 bands keeps band 3's value and grade, and the new band 5 starts empty.
    m_results.SetNumBands(6);
    int grade = 0;
    EXPECT_EQ(m_results.GetResult(0, 0, 3, &grade), 7.0);
    EXPECT_EQ(grade, 2);
    EXPECT_EQ(m_results.GetResult(0, 0, 5, &grade), 0.0);
    EXPECT_EQ(grade, -1);
}

TEST_F(QXKlvResultsFixture, ClearLeavesNoRowsAndAssignmentKeepsTheFolder)
{
    // This object has its own folder; assignment copies the operator and the stored results but
    // keeps the target's folder.
    Results other(L"\\Storage Card\\Analyser\\Kalv");
    m_results.SetOperatorID(L"op7");
    m_results.SetResult(0, 0, 0, 2.0, 1);
    other = m_results;
    EXPECT_EQ(other.GetTempFilesFolder(), QXLib::Str(L"\\Storage Card\\Analyser\\Kalv"));
    EXPECT_EQ(other.GetOperatorID(), QXLib::Str(L"op7"));
    EXPECT_EQ(other.GetResult(0, 0, 0, nullptr), 2.0);

    // After Clear there are no rows, so row 0 reads like any out-of-range cell: 0.0, grade -1 and
    // not taken.
    m_results.Clear();
    EXPECT_FALSE(m_results.IsActive());
    EXPECT_EQ(m_results.GetOperatorID(), QXLib::Str(L""));
    int grade = 0;
    EXPECT_EQ(m_results.GetResult(0, 0, 0, &grade), 0.0);
    EXPECT_EQ(grade, -1);
    EXPECT_EQ(m_results.GetState(0, 0), Results::StateNotTaken);
}

TEST(QXKlvResultsGrade, OneSidedLadder)
{
    Results results(L"");
    struct Case { std::initializer_list<double> limits; double value; int grade; };
    // Each case sets a fresh table with SetLimits and grades one value at row 0, direction 0, band
    // 0. The pinned pairs read as follows: {2.8, 7.1, 0.0} gives 0 below 2.8, 1 from 2.8 through
    // 7.1 and 2 at 7.2, while the reversed {7.1, 2.8, 0.0} counts the other way, with 8.0 giving
    // 0, 5.0 giving 1 and 2.8 giving 2. A lone limit grades nothing.
    const Case cases[] = {
        {{2.8, 7.1, 0.0}, 1.0, 0},   {{2.8, 7.1, 0.0}, 2.8, 1},   {{2.8, 7.1, 0.0}, 7.1, 1},
        {{2.8, 7.1, 0.0}, 7.2, 2},   {{7.1, 2.8, 0.0}, 8.0, 0},   {{7.1, 2.8, 0.0}, 5.0, 1},
        {{7.1, 2.8, 0.0}, 2.8, 2},   {{4.5, 0.0}, 4.49, 0},       {{4.5, 0.0}, 4.5, 1},
        {{1.0, 5.0, 3.0, 0.0}, 6.0, 3}, {{1.0, 5.0, 3.0, 0.0}, 4.0, 1}, {{2.8, 7.1, 0.0}, k_dNaN, -1},
        {{4.5}, 1.0, -1},
    };
    for (const Case& c : cases) {
        SetLimits(results, c.limits);
        EXPECT_EQ(results.CalcGrade(0, 0, 0, c.value), c.grade) << c.value;
    }
}

TEST(QXKlvResultsGrade, AboutACentre)
{
    Results results(L"");
    struct Case { std::initializer_list<double> limits; double value; int grade; };
    // The pinned pairs treat the last limit as a centre and mirror each earlier limit about it:
    // with {10, 15, 20}, 17 and 24 give 0, 12 and 26 give 1, and 9 and 30 give 2. With {9, 10}, 9
    // (one below) gives 0 but 11 (one above) gives 1, so the low end of a span belongs to it and
    // the mirrored high end does not.
    const Case cases[] = {
        {{10, 15, 20}, 9, 2},  {{10, 15, 20}, 12, 1}, {{10, 15, 20}, 17, 0}, {{10, 15, 20}, 20, 0},
        {{10, 15, 20}, 24, 0}, {{10, 15, 20}, 26, 1}, {{10, 15, 20}, 30, 2}, {{10, 15, 20}, 31, 2},
        {{9, 10}, 8.9, 1},     {{9, 10}, 9, 0},       {{9, 10}, 10.9, 0},    {{9, 10}, 11, 1},
        {{10, 15, 20}, k_dNaN, -1},
    };
    for (const Case& c : cases) {
        SetLimits(results, c.limits);
        EXPECT_EQ(results.CalcGradeAroundCentre(0, 0, 0, c.value), c.grade) << c.value;
    }
}

TEST(QXKlvResultsGrade, ProcessMeasurementsByAlarmRegion)
{
    KlvSetup setup;
    // With the default single location, process measurement 0 is row 1, so its limits are 10, 15
    // and 20 across the three default grades.
    setup.SetNumProcessMeas(1);
    for (int g = 0; g < 3; ++g)
        setup.SetLimit(1, 0, g, 0, 10.0 + 5 * g); // row 1 is the process measurement
    Results results(L"");
    results.SetSetup(setup);

    EXPECT_EQ(results.CalcProcessMeasGrade(0, 12.0), 1); // one-sided: between 10 and 15
    results.SetProcessMeasAlarmRegion(0, 1);
    EXPECT_EQ(results.CalcProcessMeasGrade(0, 12.0), 1);
    // Under region 2, 12 still grades as 1 and 20 as 2.
    results.SetProcessMeasAlarmRegion(0, 2);
    EXPECT_EQ(results.CalcProcessMeasGrade(0, 12.0), 1);
    EXPECT_EQ(results.CalcProcessMeasGrade(0, 20.0), 2);
    // No grade stays no grade; reversing it would give a grade that does not exist.
    EXPECT_EQ(results.CalcProcessMeasGrade(0, k_dNaN), -1);
}
