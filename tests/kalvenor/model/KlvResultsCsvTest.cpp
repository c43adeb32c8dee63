// The CSV export of a job: its layout line by line, units texts, quoting of typed texts, the
// file name beside the results file, and a target that cannot be written.

#include <gtest/gtest.h>

#include "KlvResultsCsv.h"
#include "TestSupport.h"

using namespace Kalvenor;

namespace {

// Two locations of three directions, bands A (mm/s) and B (gE2), grades Good/Bad, and one
// process measurement read from the tachometer.
class KlvResultsCsvTest : public ::testing::Test {
protected:
    // The expected export below prints band units code 4 as "mm/s" and envelope class 2 as "gE2
    // (50Hz-1kHz)". The process measurement becomes one more results row after the two locations.
    KlvResultsCsvTest() : m_results(L"\\Internal Disk\\Analyser\\Kalv")
    {
        QXKlv::Setup setup;
        setup.SetNumLocations(2);
        setup.SetTriaxial();
        setup.SetNumBands(2);
        setup.SetBandLabel(0, L"A");
        setup.SetBandUnits(0, 4);
        setup.SetBandLabel(1, L"B");
        setup.SetBandEnvBand(1, 2);
        setup.SetNumGrades(2);
        setup.SetGradeLabel(0, L"Good");
        setup.SetGradeLabel(1, L"Bad");
        setup.SetNumProcessMeas(1);
        setup.SetProcessMeasLabel(0, L"Speed");
        setup.SetProcessMeasType(0, 1);
        setup.SetProcessMeasUnits(0, L"RPM");
        m_results.SetSetup(setup);
        m_results.SetOperatorID(L"Ann");
    }

    // The output of BuildText is cut at each '\n', and the fixed date and unit ID come back as the
    // Date/Time and Unit ID rows. The piece after the last newline is pushed as well, so a text
    // ending in "\n" gives a final empty string, and the expected lists depend on that.
    std::vector<std::wstring> Lines() const
    {
        const std::wstring text = KlvResultsCsv::BuildText(m_results, L"17 Dec 2026 06:00:00", L"0001-0203-0405").W();
        std::vector<std::wstring> lines;
        size_t start = 0;
        for (size_t end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        lines.push_back(text.substr(start));
        return lines;
    }

    QXKlv::Results m_results;
};

} // namespace

TEST_F(KlvResultsCsvTest, WritesEveryLineOfTheExport)
{
    // The arguments are row, direction, band, value and grade. Location 1 Horizontal gets A = 1.5
    // with grade 0 (printed "Good") and B = 0.25 with grade 1 (printed "Bad"). Every other
    // direction stays "Not Taken" with zero values and empty grades.
    m_results.SetResult(0, 0, 0, 1.5, 0);
    m_results.SetResult(0, 0, 1, 0.25, 1);
    // The running speed of location 1 fills the RPM column of all three of its rows, while every
    // row of location 2 shows 0.
    m_results.SetLocationRunningSpeed(0, 1480.0);
    // Location 2 Axial is printed as "Skipped" rather than "Not Taken", and its values stay 0.
    m_results.SkipMeasurement(1, 2);
    // Row 2 comes after the two locations, so it lands in the Process Measurement Results section
    // as value 1490 with grade 0, printed "Good".
    m_results.SetResult(2, 0, 0, 1490.0, 0);
    // Each measurement row ends in a comma after its RPM column. Bands come as value-then-grade
    // pairs, which is why the header has an empty column after A and after B.
    const std::vector<std::wstring> expected = {
        L"Date/Time,17 Dec 2026 06:00:00",
        L"Application,KlV",
        L"User ID,Ann",
        L"Unit ID,0001-0203-0405",
        L"",
        L"",
        L"Grade Bands",
        L"Label,Units",
        L"A,mm/s",
        L"B,gE2 (50Hz-1kHz)",
        L"",
        L"Measurement Results",
        L"Location,Direction,State,A,,B,,RPM",
        L"1,Horizontal,Taken,1.5,Good,0.25,Bad,1480,",
        L"1,Vertical,Not Taken,0,,0,,1480,",
        L"1,Axial,Not Taken,0,,0,,1480,",
        L"2,Horizontal,Not Taken,0,,0,,0,",
        L"2,Vertical,Not Taken,0,,0,,0,",
        L"2,Axial,Skipped,0,,0,,0,",
        L"",
        L"Process Measurement Results",
        L"Number,Label,State,Type,Value,Units,Grade",
        L"1,Speed,Taken,RPM,1490,RPM,Good",
        L"", // every line ends in "\n"
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(KlvResultsCsvTest, DbLevelsWrapTheUnits)
{
    QXKlv::Results results(L"\\Internal Disk\\Analyser\\Kalv");
    results = m_results;
    results.SetDbScale();
    // With dB scale on, every band's units text is wrapped in dB(...), including the envelope
    // band's text with its range.
    EXPECT_EQ(KlvResultsCsv::GetBandUnitsText(results, 0), L"dB(mm/s)");
    EXPECT_EQ(KlvResultsCsv::GetBandUnitsText(results, 1), L"dB(gE2 (50Hz-1kHz))");
}

TEST_F(KlvResultsCsvTest, TypedTextsAreQuotedSoEveryLineKeepsItsColumns)
{
    // A text holding a comma or a quote is wrapped in double quotes, with each inner quote
    // doubled. So Smith, "Bob" becomes "Smith, ""Bob""" and the row keeps two columns.
    m_results.SetOperatorID(L"Smith, \"Bob\"");
    m_results.SetBandLabel(0, L"1x,2x");
    m_results.SetProcessMeasLabel(0, L"Line\nfeed");
    const std::vector<std::wstring> lines = Lines();
    EXPECT_EQ(lines[2], L"User ID,\"Smith, \"\"Bob\"\"\"");
    EXPECT_EQ(lines[8], L"\"1x,2x\",mm/s");
    // The band label is quoted wherever it appears: in the Grade Bands table and in the results
    // header.
    EXPECT_EQ(lines[12], L"Location,Direction,State,\"1x,2x\",,B,,RPM");
    // Lines() would split at the embedded line feed, so the whole text is searched instead. The
    // quoted label keeps its newline inside the process row, which is untaken and so has value 0
    // and an empty grade.
    EXPECT_NE(KlvResultsCsv::BuildText(m_results, L"t", L"u").W().find(L"1,\"Line\nfeed\",Not Taken,RPM,0,RPM,\n"),
              std::wstring::npos);
}

TEST_F(KlvResultsCsvTest, TheFileStandsBesideTheResultsFileAndAFailedWriteKeepsTheOldOne)
{
    QXTest::TempDeviceRoot root;
    // The CSV path swaps the extension of the results path for ".csv".
    EXPECT_EQ(KlvResultsCsv::GetCsvPath(L"\\Internal Disk\\Kalv\\Saved\\Pump1.ccr"),
              L"\\Internal Disk\\Kalv\\Saved\\Pump1.csv");
    // A path with no extension simply gets ".csv" appended; the dot in the folder name "a.b" is
    // not read as an extension.
    EXPECT_EQ(KlvResultsCsv::GetCsvPath(L"\\Internal Disk\\a.b\\Pump1"), L"\\Internal Disk\\a.b\\Pump1.csv");
    // Writing a file into Saved makes the folder exist before Write is called.
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Kalv\\Saved\\keep", ""));
    ASSERT_TRUE(KlvResultsCsv::Write(m_results, L"\\Internal Disk\\Kalv\\Saved\\Pump1.ccr"));
    const std::string written = root.ReadFile(L"\\Internal Disk\\Kalv\\Saved\\Pump1.csv");
    // An rfind at position 0 checks that the file starts with the Date/Time row.
    EXPECT_EQ(written.rfind("Date/Time,", 0), 0u);
    EXPECT_NE(written.find("User ID,Ann\n"), std::string::npos);

    // A folder of the CSV's name cannot be replaced; a missing folder cannot be written into.
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Kalv\\Saved\\Pump2.csv\\inner", "old"));
    // Pump2.csv is a folder with content, so Write returns false and the file inside stays "old".
    EXPECT_FALSE(KlvResultsCsv::Write(m_results, L"\\Internal Disk\\Kalv\\Saved\\Pump2.ccr"));
    EXPECT_EQ(root.ReadFile(L"\\Internal Disk\\Kalv\\Saved\\Pump2.csv\\inner"), "old");
    // The folder "Missing" does not exist, so Write returns false.
    EXPECT_FALSE(KlvResultsCsv::Write(m_results, L"\\Internal Disk\\Missing\\Pump3.ccr"));
}
