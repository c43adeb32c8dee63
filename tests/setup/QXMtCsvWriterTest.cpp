// Writing: the layout byte for byte, stamp lines, quoting, and failures that keep the old file.

#include "QXMtCsvTestSupport.h"

#include "QXLibFileSys.h"
#include "QXLibMem.h"

#include <algorithm>
#include <filesystem>
#include <vector>

using QXLib::Str;
using QXMtCsvTest::k_pszPath;

namespace {

// Splits the text at each line feed and drops the line feeds, so "a\nb\n" gives {"a", "b"} with
// start ending at 4, the text size. Text after the last line feed fails the expectation, so every
// written file must end in a line feed.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(text.size(), start) << "text after the last line feed";
    return lines;
}

// Each test gets a fresh temporary device root, and SetUp creates the FRF folder so that Write
// always has an existing target folder.
class QXMtCsvWriter : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF")); }

    std::string Written() const { return m_root.ReadFile(k_pszPath); }
    // Names in the file's folder, to see that no temporary file is left behind.
    std::vector<std::string> FolderContent() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_root.HostPath(L"\\Internal Disk\\FRF")))
            names.push_back(entry.path().filename().string());
        // Sorted so that the comparisons with expected name lists do not depend on the order the
        // directory iterator returns.
        std::sort(names.begin(), names.end());
        return names;
    }

    QXTest::TempDeviceRoot m_root;
};

} // namespace

TEST_F(QXMtCsvWriter, LayoutMatchesTheGoldenFile)
{
    QXMtCsv csv;
    QXMtCsvTest::BuildLayoutSample(csv);
    ASSERT_TRUE(csv.Write(k_pszPath));
    // The golden file is compared byte for byte, so any change of separator, blank cell or number
    // format shows up here.
    EXPECT_EQ(QXMtCsvTest::ReadGolden("layout.csv"), Written());
    // Only meas.csv is left, so no temporary file from the write stays in the folder.
    EXPECT_EQ(std::vector<std::string>{"meas.csv"}, FolderContent());
}

TEST_F(QXMtCsvWriter, SingleTraceMatchesTheGoldenFile)
{
    QXMtCsv csv;
    QXMtCsv::Trace* pTrace = nullptr;
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("X-Axis", Str(L"Overall")), &pTrace));
    pTrace->AddSample(0.0);
    pTrace->AddSample(0.5);
    ASSERT_TRUE(csv.Write(k_pszPath));
    EXPECT_EQ(QXMtCsvTest::ReadGolden("single_trace.csv"), Written());
}

TEST_F(QXMtCsvWriter, LineCountsWithoutTracesAndWithoutSamples)
{
    QXMtCsv csv;
    ASSERT_TRUE(csv.Write(k_pszPath));
    // Even with no parameters and no traces the fixed header block is 58 lines.
    EXPECT_EQ(58u, Lines(Written()).size());

    QXMtCsv::Trace* pTrace = nullptr;
    // Two traces without samples add only the id line and the header line, 58 and 59, for 60 in
    // all.
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("A"), &pTrace));
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("B", 2.0), &pTrace));
    pTrace->m_bHasRpmStamp = true;
    ASSERT_TRUE(csv.Write(k_pszPath));
    const std::vector<std::string> lines = Lines(Written());
    ASSERT_EQ(60u, lines.size()); // no data, so no stamp lines
    EXPECT_EQ(",2", lines[58]);   // a header without a value gives an empty id cell
    EXPECT_EQ("A,B", lines[59]);
}

TEST_F(QXMtCsvWriter, ExtensionParametersTakeTheirLineAndColumnGroup)
{
    QXMtCsv csv;
    csv.SetParam("No. of Lines", 400.0);
    for (int k = 0; k < 84; ++k) {
        if (k == 25)
            csv.SetParam("Gain", 2.0);
        else if (k == 83)
            csv.SetParam(QXMtCsv::Param("Mode"));
        else
            csv.SetParam(QXLib::FmtStr("E%d", k).ToLPCSTR(), static_cast<double>(k));
    }
    ASSERT_TRUE(csv.Write(k_pszPath));
    const std::vector<std::string> lines = Lines(Written());
    ASSERT_EQ(58u, lines.size());
    // A parameter with no value, like Mode, still takes its line and writes a blank value cell.
    EXPECT_EQ("No. of Lines,400, ,Gain,2, ,Mode, , ,", lines[25]);
    EXPECT_EQ("Data Version, , ,E4,4, ,E62,62, ,", lines[4]);
    EXPECT_EQ(" , , ,E7,7, ,E65,65, ,", lines[7]);
}

TEST_F(QXMtCsvWriter, BlankExtensionParametersStartANewColumnGroup)
{
    QXMtCsv csv;
    for (int k = 0; k < 5; ++k)
        csv.SetParam(QXLib::FmtStr("E%d", k).ToLPCSTR(), "x");
    csv.AddBlankExtParams(1);
    csv.SetParam("Next", "y");
    ASSERT_TRUE(csv.Write(k_pszPath));
    const std::vector<std::string> lines = Lines(Written());
    EXPECT_EQ("Date/Time, , ,E0,x, , , , ,", lines[0]);
    EXPECT_EQ("Application, , ,E1,x, ,Next,y, ,", lines[1]);
    // A line with no extension parameter in any group, like RPM, gets only one group's width of
    // blank cells.
    EXPECT_EQ("RPM, , , , , ,", lines[56]);
}

TEST_F(QXMtCsvWriter, StampLinesNeedEveryTraceFromTheSecondOn)
{
    QXMtCsv csv;
    QXMtCsv::Trace* pTrace = nullptr;
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("X"), &pTrace));
    pTrace->AddSample(1.0);
    pTrace->m_bHasTimeStamp = true; // the first trace's stamps are never written
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("Y"), &pTrace));
    pTrace->AddSample(2.0);
    pTrace->m_bHasRpmStamp = true;
    pTrace->m_dRpmStamp = 600.0;
    ASSERT_TRUE(csv.Write(k_pszPath));
    std::vector<std::string> lines = Lines(Written());
    // 58 header lines, id, header, one sample line and the RPM Stamp line make 62; there is no
    // time stamp line because the second trace has none.
    ASSERT_EQ(62u, lines.size());
    EXPECT_EQ("RPM Stamp,600", lines[61]);

    // The second trace now has a time stamp but the third does not, so the time stamp line is
    // still left out and the count stays 62.
    pTrace->m_bHasTimeStamp = true;
    pTrace->m_dTimeStamp = 0.25;
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("Z"), &pTrace));
    pTrace->AddSample(3.0);
    pTrace->m_bHasRpmStamp = true;
    pTrace->m_dRpmStamp = 601.0;
    ASSERT_TRUE(csv.Write(k_pszPath)); // the third trace lacks its time stamp
    lines = Lines(Written());
    ASSERT_EQ(62u, lines.size());
    EXPECT_EQ("RPM Stamp,600,601", lines[61]);
}

TEST_F(QXMtCsvWriter, TextsWithSeparatorsQuotesOrLineBreaksAreQuoted)
{
    QXMtCsv csv;
    csv.SetParam("Point ID", "Pump \"A\"");
    csv.SetParam("Multi\nLine", "a,b");
    csv.SetParam("Plain label", "plain text");
    QXMtCsv::Trace* pTrace = nullptr;
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("Mag, dB", Str(L"id\r1")), &pTrace));
    pTrace->AddSample(1.0);
    ASSERT_TRUE(csv.Write(k_pszPath));
    const std::string text = Written();
    // Embedded quotes are doubled and the whole cell is quoted.
    EXPECT_NE(std::string::npos, text.find("\nPoint ID,\"Pump \"\"A\"\"\", ,"));
    // The parameter name holds a line break, so it is quoted and the break is written as is inside
    // the cell.
    EXPECT_NE(std::string::npos, text.find("Date/Time, , ,\"Multi\nLine\",\"a,b\", ,\n"));
    EXPECT_NE(std::string::npos, text.find("Application, , ,Plain label,plain text, ,\n"));
    // The trace id holds a carriage return and the header holds a comma, so both are quoted; the
    // plain sample is not.
    EXPECT_NE(std::string::npos, text.find("\n\"id\r1\"\n\"Mag, dB\"\n1\n"));
}

// The two traces differ in length (3 and 4 samples), so Write refuses the data before it touches
// the file.
TEST_F(QXMtCsvWriter, SizeMismatchFailsAndLeavesTheOldFile)
{
    ASSERT_TRUE(m_root.WriteFile(k_pszPath, "old content\n"));
    QXMtCsv csv;
    QXMtCsv::Trace* pTrace = nullptr;
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("A"), &pTrace));
    for (int i = 0; i < 3; ++i)
        pTrace->AddSample(i);
    ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("B"), &pTrace));
    for (int i = 0; i < 4; ++i)
        pTrace->AddSample(i);

    QXTest::LogCapture log;
    EXPECT_FALSE(csv.Write(k_pszPath));
    // The message names the second trace's index and size against the first trace's.
    EXPECT_EQ(1, log.Count("Trace size mismatch: Trace[1]:4 != Trace[0]:3"));
    EXPECT_EQ("old content\n", Written());
}

TEST_F(QXMtCsvWriter, NoBufferOrNoFileFailsAndLeavesTheOldFile)
{
    ASSERT_TRUE(m_root.WriteFile(k_pszPath, "old content\n"));
    QXMtCsv csv;
    csv.SetParam("Application", "FRF");
    {
        QXTest::LogCapture log;
        // Makes allocation fail so the write buffer cannot be created, then sets the allocator
        // back at once, before the next assertion.
        QXLib::Mem::Instance()->FailAllocationAfter(1);
        EXPECT_FALSE(csv.Write(k_pszPath));
        QXLib::Mem::Instance()->FailAllocationAfter(0);
        EXPECT_TRUE(log.Contains("Could not create temporary buffer"));
    }
    EXPECT_EQ("old content\n", Written());

    // A folder where the file should go: nothing can replace it.
    ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF\\dir.csv"));
    QXTest::LogCapture log;
    // Writing where a folder already stands fails and logs it, as do a missing parent folder and a
    // null path below.
    EXPECT_FALSE(csv.Write(L"\\Internal Disk\\FRF\\dir.csv"));
    EXPECT_TRUE(log.Contains("Could not create CSV file"));
    EXPECT_FALSE(csv.Write(L"\\Internal Disk\\No Such Folder\\x.csv"));
    EXPECT_FALSE(csv.Write(nullptr));
    // After all the failed writes only the folder and the old file are present, so no temporary
    // file is left behind.
    EXPECT_EQ((std::vector<std::string>{"dir.csv", "meas.csv"}), FolderContent());
    EXPECT_EQ("old content\n", Written());
}

TEST_F(QXMtCsvWriter, LongLinesAreNeverCut)
{
    // One line far longer than the first buffer of 140800 bytes.
    QXMtCsv csv;
    const std::string value(200000, 'v');
    csv.SetParam("Long", value.c_str());
    ASSERT_TRUE(csv.Write(k_pszPath));
    const std::vector<std::string> lines = Lines(Written());
    ASSERT_EQ(58u, lines.size());
    // The whole 200000-character value is on one line, unbroken.
    EXPECT_EQ("Date/Time, , ,Long," + value + ", ,", lines[0]);
}
