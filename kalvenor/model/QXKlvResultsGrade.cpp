// Grading a value against the setup's limits: a one-sided ladder, or limits mirrored about a
// centre. A value that cannot be graded (NaN) gets no grade (-1), never a real one.

#include <cmath>

#include "QXKlvResults.h"

namespace QXKlv {

int Results::CalcGrade(int row, int dir, int band, double value) const
{
    const int n = GetNumGrades();
    if (n < 2 || std::isnan(value))
        return -1;
    const auto limit = [&](int i) { return GetLimit(row, dir, i, band); };
    for (int i = 0; i <= n - 3; ++i) {
        const double lo = limit(i);
        const double hi = limit(i + 1);
        if (lo <= hi) {
            if (lo <= value && value <= hi)
                return i + 1;
        } else if (hi < value && value <= lo) {
            return i + 1;
        }
    }
    const double first = limit(0);
    const double last = limit(n - 2);
    if (first <= last) {
        if (value < first)
            return 0;
        if (value >= last)
            return n - 1;
    } else {
        if (value > first)
            return 0;
        if (value <= last)
            return n - 1;
    }
    return -1;
}

int Results::CalcGrade(int meas, int band, double value) const
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    return CalcGrade(row, dir, band, value);
}

int Results::CalcGradeAroundCentre(int row, int dir, int band, double value) const
{
    const int n = GetNumGrades();
    if (n < 2 || std::isnan(value))
        return -1;
    const auto limit = [&](int i) { return GetLimit(row, dir, i, band); };
    if (value < limit(0))
        return n - 1;
    for (int i = 0; i <= n - 2; ++i) {
        if (limit(i) <= value && value < limit(i + 1))
            return n - 2 - i;
    }
    const double centre = limit(n - 1);
    for (int j = n - 1; j >= 1; --j) {
        if (2 * centre - limit(j) <= value && value < 2 * centre - limit(j - 1))
            return n - 1 - j;
    }
    return n - 1;
}

int Results::CalcGradeAroundCentre(int meas, int band, double value) const
{
    int row = 0, dir = 0;
    MeasToRowDir(meas, row, dir);
    return CalcGradeAroundCentre(row, dir, band, value);
}

int Results::CalcProcessMeasGrade(int p, double value) const
{
    // A process measurement uses direction 0 and band 0 of its row.
    const int row = GetNumLocations() + p;
    switch (GetProcessMeasAlarmRegion(p)) {
    case 1:
        return CalcGradeAroundCentre(row, 0, 0, value);
    case 2: {
        // The window about the centre is the worst; no grade stays no grade.
        const int grade = CalcGradeAroundCentre(row, 0, 0, value);
        return grade < 0 ? -1 : GetNumGrades() - 1 - grade;
    }
    default:
        return CalcGrade(row, 0, 0, value);
    }
}

} // namespace QXKlv
