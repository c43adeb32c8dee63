// The acceptance-check setup: defaults, clamping setters, directions, file codes, limit table
// and structural edits, band frequency ranges.

#include <gtest/gtest.h>

#include "QXKlvSetup.h"
#include "TestSupport.h"

using KlvSetup = QXKlv::Setup;

namespace {

// Builds the index list for the Delete calls, keeping the given order and any duplicates.
QXLib::Array<int> Indexes(std::initializer_list<int> values)
{
    QXLib::Array<int> out;
    for (int v : values)
        out.Append(v);
    return out;
}

} // namespace

TEST(QXKlvSetup, DefaultsDescribeOneLocationThreeGradesFourBands)
{
    KlvSetup setup;
    EXPECT_EQ(setup.GetNumLocations(), 1);
    EXPECT_EQ(setup.GetNumGrades(), 3);
    EXPECT_EQ(setup.GetNumBands(), 4);
    EXPECT_EQ(setup.GetNumDirections(), 3);
    EXPECT_EQ(setup.GetNumProcessMeas(), 0);
    EXPECT_FALSE(setup.HasPicture());
    EXPECT_TRUE(setup.IsIcpPowered());
    EXPECT_TRUE(setup.IsPictureInResults());
    EXPECT_FALSE(setup.IsTriaxial());
    // Default labels count from 1, so grade index 2 is "Grade 3" and band index 3 is "Band 4".
    EXPECT_EQ(setup.GetGradeLabel(2), QXLib::Str(L"Grade 3"));
    EXPECT_EQ(setup.GetBandLabel(3), QXLib::Str(L"Band 4"));
    EXPECT_EQ(setup.GetEnabledDirectionLabel(2), QXLib::Str(L"Axial"));
    EXPECT_EQ(setup.GetSpectrumStoreGrade(), -1);
    // All 36 default limits of row 0, over 3 directions, 3 grades and 4 bands, start at 0.0.
    for (int g = 0; g < 3; ++g)
        for (int b = 0; b < 4; ++b)
            for (int d = 0; d < 3; ++d)
                EXPECT_EQ(setup.GetLimit(0, d, g, b), 0.0);
}

TEST(QXKlvSetup, CountSettersClampOrRefuse)
{
    // The capture must outlive the setters, because the checks search what they logged.
    QXTest::LogCapture log;
    KlvSetup setup;
    // 810 reads back as 800 and 24 as 0.
    setup.SetNumLines(810);
    EXPECT_EQ(setup.GetNumLines(), 800);
    setup.SetNumLines(24);
    EXPECT_EQ(setup.GetNumLines(), 0);
    // An overlap above 90 is clamped to 90 with a VERIFY log line, and one below 0 becomes 0.
    setup.SetOverlap(95);
    EXPECT_EQ(setup.GetOverlap(), 90);
    EXPECT_TRUE(log.Contains("VERIFY"));
    setup.SetOverlap(-5);
    EXPECT_EQ(setup.GetOverlap(), 0);
    // An average count of 0 reads back as 5, and 5000 as 1000.
    setup.SetNumAverages(0);
    EXPECT_EQ(setup.GetNumAverages(), 5);
    setup.SetNumAverages(5000);
    EXPECT_EQ(setup.GetNumAverages(), 1000);

    // Channel 3 is out of range, so the getter logs it and answers channel 0's value.
    EXPECT_EQ(setup.GetSensitivity(3), setup.GetSensitivity(0));
    EXPECT_TRUE(log.Contains("Setup::GetSensitivity bad channel = 3"));

    // Zero locations are allowed only while a process measurement remains; 1001 locations are
    // refused and the count stays 0.
    setup.SetNumLocations(0); // nothing else to measure: refused
    EXPECT_EQ(setup.GetNumLocations(), 1);
    setup.SetNumProcessMeas(1);
    setup.SetNumLocations(0);
    EXPECT_EQ(setup.GetNumLocations(), 0);
    setup.SetNumLocations(1001);
    EXPECT_EQ(setup.GetNumLocations(), 0);
}

TEST(QXKlvSetup, TriaxialFixesTheThreeDirections)
{
    KlvSetup setup;
    setup.SetDirectionLabel(1, L"Radial");
    // Triaxial mode overrides the labels: direction 1 becomes Vertical in place of Radial,
    // disabling direction 0 is ignored, and index 3 has no valid label.
    setup.SetTriaxial();
    setup.DisableDirection(0);
    EXPECT_EQ(setup.GetNumDirections(), 3);
    EXPECT_EQ(setup.GetDirectionLabel(1), QXLib::Str(L"Vertical"));
    EXPECT_EQ(setup.GetDirectionLabel(3), QXLib::Str(L"[Invalid]"));
}

TEST(QXKlvSetup, DirectionEnableRules)
{
    KlvSetup setup;
    // Index 5 has no label by default, so enabling it does nothing.
    setup.EnableDirection(5); // no label: nothing
    EXPECT_FALSE(setup.IsDirectionEnabled(5));
    setup.DisableDirection(0);
    setup.DisableDirection(1);
    // The last enabled direction cannot be disabled.
    setup.DisableDirection(2); // the only one left stays
    EXPECT_EQ(setup.GetNumDirections(), 1);
    EXPECT_TRUE(setup.IsDirectionEnabled(2));
}

TEST(QXKlvSetup, EmptyingALabelShiftsTheRestAndClearsTheLast)
{
    KlvSetup setup;
    for (int d = 0; d < KlvSetup::k_nMaxDirections; ++d)
        setup.SetDirectionLabel(d, QXLib::FmtStr(L"D%d", d));
    // k_nMaxDirections is 32, so every slot is labelled, D0 to D31.
    ASSERT_EQ(setup.GetNumDirections(), 32);

    // A label of only spaces counts as empty, so that slot is removed and each later label moves
    // down one place.
    setup.SetDirectionLabel(1, L"  ");
    EXPECT_EQ(setup.GetDirectionLabel(1), QXLib::Str(L"D2"));
    EXPECT_EQ(setup.GetDirectionLabel(30), QXLib::Str(L"D31"));
    // The last label moved down; it must not stay behind as a duplicate.
    EXPECT_EQ(setup.GetDirectionLabel(31), QXLib::Str(L""));
    EXPECT_FALSE(setup.IsDirectionEnabled(31));
    EXPECT_EQ(setup.GetNumDirections(), 31);
}

TEST(QXKlvSetup, UnitAndDetectionCodes)
{
    KlvSetup setup;
    struct Case { int units; int env; QXKlv::u32 id; int back; };
    // Each case maps units and an envelope band to a file ID and back. Envelope band 3 with units
    // 0 gives ID 20, from which IDToEnvBand recovers 3. Units 34 map to ID 15, which reads back as
    // 4, so not every code round-trips.
    const Case cases[] = {{0, 0, 1, 0}, {0, 3, 20, 0}, {2, 0, 2, 2}, {4, 2, 3, 4}, {6, 0, 4, 6}, {9, 0, 5, 9},
                          {10, 0, 6, 10}, {7, 0, 7, 7}, {16, 0, 8, 16}, {17, 0, 9, 17}, {18, 0, 10, 18},
                          {12, 0, 12, 12}, {34, 0, 15, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(KlvSetup::UnitsToID(c.units, c.env), c.id) << c.units;
        EXPECT_EQ(setup.IDToUnits(c.id), c.back) << c.id;
    }
    EXPECT_EQ(KlvSetup::IDToEnvBand(20), 3);
    EXPECT_EQ(KlvSetup::IDToEnvBand(7), 0);

    QXTest::LogCapture log;
    // Unknown units give ID 0 and an unknown ID gives units 0, each with a log line.
    EXPECT_EQ(KlvSetup::UnitsToID(99, 0), 0u);
    EXPECT_TRUE(log.Contains("Invalid eUnits: 99"));
    EXPECT_EQ(setup.IDToUnits(42), 0);
    EXPECT_TRUE(log.Contains("Setup::IDToUnits(42)"));

    // Detection codes 0, 1, 2 and 5 round-trip through their IDs.
    for (int detection : {0, 1, 2, 5})
        EXPECT_EQ(KlvSetup::IDToDetection(KlvSetup::DetectionToID(detection)), detection);
    EXPECT_EQ(KlvSetup::CompressModeToID(4), 9);
    EXPECT_EQ(KlvSetup::IDToCompressMode(7), 3);
}

TEST(QXKlvSetup, EnvelopeBandForcesBandUnits)
{
    KlvSetup setup;
    setup.SetBandUnits(0, 4);
    // Setting an envelope band resets the band's units to 0, overriding the 4 set just before.
    setup.SetBandEnvBand(0, 2);
    EXPECT_EQ(setup.GetBandUnits(0), 0);
    EXPECT_EQ(setup.GetBandEnvBand(0), 2);
}

TEST(QXKlvSetup, ProcessMeasurementBadIndexAnswersADefault)
{
    QXTest::LogCapture log;
    KlvSetup setup;
    // Index -1 is refused by the setter and the getters answer empty defaults; the log line shows
    // the index and the count 0.
    setup.SetProcessMeasLabel(-1, L"stray");
    EXPECT_EQ(setup.GetProcessMeasLabel(-1), QXLib::Str(L""));
    EXPECT_EQ(setup.GetProcessMeasType(-1), 0);
    EXPECT_TRUE(log.Contains("Index out of range: -1, 0"));
}

TEST(QXKlvSetup, CopyAndCompare)
{
    KlvSetup a;
    KlvSetup b;
    a.SetRunningSpeed(1500.0);
    b = a;
    EXPECT_EQ(b.GetRunningSpeed(), 0.0); // the running speed is not copied
    EXPECT_TRUE(a == b);                 // nor compared
    a.SetLimit(0, 1, 2, 3, 7.5);
    // Any difference in the limits makes the setups unequal, and a second assignment copies it
    // across.
    EXPECT_TRUE(a != b);
    b = a;
    EXPECT_EQ(b.GetLimit(0, 1, 2, 3), 7.5);
}

TEST(QXKlvSetup, AcquisitionTime)
{
    KlvSetup setup;
    setup.SetBandFMax(0, 1000.0);
    EXPECT_EQ(setup.GetAcqTimeMs(), 2400);
}

TEST(QXKlvSetup, MeasurementIndexes)
{
    KlvSetup setup;
    setup.SetNumLocations(2);
    setup.SetNumProcessMeas(2);
    int row = 0, dir = 0;
    // With 2 locations × 3 directions, measurements 0 to 5 map to row = index / 3 and direction =
    // index % 3, so 4 gives row 1, direction 1. Process measurements follow, one per row at
    // direction 0: 6 is row 2 and 7 is row 3.
    setup.MeasToRowDir(4, row, dir);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(dir, 1);
    setup.MeasToRowDir(7, row, dir); // second process measurement
    EXPECT_EQ(row, 3);
    EXPECT_EQ(dir, 0);
}

TEST(QXKlvSetup, LimitsFollowTheCounts)
{
    KlvSetup setup;
    for (int g = 0; g < 3; ++g)
        setup.SetLimit(0, 2, g, 3, 1.0 + g);
    // Growing to 4 grades keeps grade 2's value and adds grade 3 as 0.0.
    setup.SetNumGrades(4);
    EXPECT_EQ(setup.GetLimit(0, 2, 2, 3), 3.0);
    EXPECT_EQ(setup.GetLimit(0, 2, 3, 3), 0.0);
    setup.SetLimit(0, 1, 0, 3, 9.0);
    // Values stay with their direction index; the last index is dropped.
    setup.DisableDirection(1);
    EXPECT_EQ(setup.GetLimit(0, 1, 0, 3), 9.0);
    EXPECT_EQ(setup.GetLimit(0, 2, 2, 3), 0.0);
}

TEST(QXKlvSetup, DeleteLocationsKeepsTheOtherRows)
{
    KlvSetup setup;
    setup.SetNumLocations(3);
    for (int r = 0; r < 3; ++r)
        setup.SetLimit(r, 0, 0, 0, 10.0 * r);
    // The duplicate index deletes row 1 only once, and the old row 2 with 20.0 becomes row 1.
    ASSERT_TRUE(setup.DeleteLocations(Indexes({1, 1})));
    EXPECT_EQ(setup.GetNumLocations(), 2);
    EXPECT_EQ(setup.GetLimit(0, 0, 0, 0), 0.0);
    EXPECT_EQ(setup.GetLimit(1, 0, 0, 0), 20.0);
    // An index past the last location refuses the whole call.
    EXPECT_FALSE(setup.DeleteLocations(Indexes({7})));
}

TEST(QXKlvSetup, DeleteProcessMeasMovesLaterRowsUp)
{
    KlvSetup setup;
    setup.SetNumLocations(2);
    setup.SetNumProcessMeas(2);
    setup.SetProcessMeasLabel(1, L"Temp");
    // Row 3 is process measurement 1, after the two location rows.
    setup.SetLimit(3, 0, 0, 0, 33.0);
    // Deleting process measurement 0 moves the row 3 limit up to row 2 and the label up to index
    // 0.
    ASSERT_TRUE(setup.DeleteProcessMeas(Indexes({0})));
    EXPECT_EQ(setup.GetNumProcessMeas(), 1);
    EXPECT_EQ(setup.GetProcessMeasLabel(0), QXLib::Str(L"Temp"));
    EXPECT_EQ(setup.GetLimit(2, 0, 0, 0), 33.0);

    KlvSetup only;
    only.SetNumProcessMeas(1);
    only.SetNumLocations(0);
    // A setup with no locations cannot lose its only process measurement.
    EXPECT_FALSE(only.DeleteProcessMeas(Indexes({0})));
}

TEST(QXKlvSetup, DeleteBands)
{
    KlvSetup setup;
    setup.SetLimit(0, 0, 0, 2, 5.0);
    // Bands 0 and 1 go, so the old band 2 becomes band 0 along with its label and its limit.
    ASSERT_TRUE(setup.DeleteBands(Indexes({0, 1})));
    EXPECT_EQ(setup.GetNumBands(), 2);
    EXPECT_EQ(setup.GetBandLabel(0), QXLib::Str(L"Band 3"));
    EXPECT_EQ(setup.GetLimit(0, 0, 0, 0), 5.0);
    EXPECT_FALSE(setup.DeleteBands(Indexes({0, 1}))); // all bands, no process measurement

    KlvSetup withProcess;
    withProcess.SetNumProcessMeas(1);
    // With a process measurement left, deleting every band removes the locations instead, and the
    // four bands stay.
    ASSERT_TRUE(withProcess.DeleteBands(Indexes({0, 1, 2, 3})));
    EXPECT_EQ(withProcess.GetNumLocations(), 0);
    EXPECT_EQ(withProcess.GetNumBands(), 4);
}

TEST(QXKlvSetup, BandFrequencyRanges)
{
    KlvSetup setup;
    // Negative limits are orders of running speed: at 1500 rev/min one order is 25 Hz, so -1 and
    // -2 give 25 Hz and 50 Hz.
    setup.SetBandFMin(0, -1.0);
    setup.SetBandFMax(0, -2.0);
    setup.SetRunningSpeed(1500.0);
    double lo = 0.0, hi = 0.0;
    ASSERT_TRUE(setup.GetBandFreqRange(0, 0, lo, hi));
    EXPECT_DOUBLE_EQ(lo, 25.0);
    EXPECT_DOUBLE_EQ(hi, 50.0);
    EXPECT_FALSE(setup.GetBandFreqRange(0, 1, lo, hi));
    // With no running speed, the order-based top of the range becomes 0 Hz.
    setup.SetRunningSpeed(0.0);
    ASSERT_TRUE(setup.GetBandFreqRange(0, 0, lo, hi));
    EXPECT_EQ(hi, 0.0);

    KlvSetup hz;
    hz.SetBandFMax(1, 400.0);
    double fMax = 0.0;
    ASSERT_TRUE(hz.GetBandsFMax(0, fMax));
    EXPECT_EQ(fMax, 1000.0);
    EXPECT_FALSE(hz.GetBandsFMax(2, fMax));
}
