// Reading: the round trip, line-ending variants, malformed files (which change nothing) and
// the file checks of the file managers.

#include "QXMtCsvTestSupport.h"

#include "QXLibFileSys.h"

#include <cmath>
#include <string>

using QXLib::Str;
using QXMtCsvTest::k_pszPath;

namespace {

// Converts a Str to UTF-8 so it can be compared with narrow literals.
std::string Utf8(const Str& s) { return s.ToUtf8(); }

// 58 parameter lines: the application on line 1, the rest empty.
std::string ParamLines()
{
    std::string text = "Date/Time, , ,\nApplication,Old, ,\n";
    for (int i = 2; i < 58; ++i)
        text += " , ,\n";
    return text;
}

// One parameter line with n distinct extension labels after Date/Time.
std::string ManyLabels(int n)
{
    // Each parameter takes a group of three cells: a label, its value and a blank. Date/Time fills
    // the first group, so the extension labels run from L0 to L(n-1).
    std::string text = "Date/Time, , ,";
    for (int i = 0; i < n; ++i)
        text += "L" + std::to_string(i) + ",v, ,";
    return text + "\n";
}

class QXMtCsvReader : public ::testing::Test {
protected:
    // Creates the FRF folder on the temporary device root before every test. Being an ASSERT, a
    // failure stops the test.
    void SetUp() override { ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF")); }

    // Writes the text to k_pszPath and reads it back into the object the caller passes in. A
    // failed read can then be checked against what that object held before.
    bool ReadText(QXMtCsv& csv, const std::string& text, bool headerOnly = false)
    {
        EXPECT_TRUE(m_root.WriteFile(k_pszPath, text));
        return csv.Read(k_pszPath, headerOnly);
    }
    // What a read object writes back: two objects that write the same bytes read the same.
    std::string Rewritten(QXMtCsv& csv)
    {
        // The file is always written to the same path, so each call overwrites the previous one.
        EXPECT_TRUE(csv.Write(L"\\Internal Disk\\rewritten.csv"));
        return m_root.ReadFile(L"\\Internal Disk\\rewritten.csv");
    }
    static QXMtCsv::Trace& TraceAt(QXMtCsv& csv, int index)
    {
        QXMtCsv::Trace* pTrace = nullptr;
        EXPECT_TRUE(csv.GetTrace(index, &pTrace));
        // A static empty trace is returned when the index is out of range, so a failed lookup
        // never dereferences null. It is shared by every call.
        static QXMtCsv::Trace s_none;
        return pTrace != nullptr ? *pTrace : s_none;
    }
    // The object still holds what it held before a failed read.
    static void ExpectUntouched(QXMtCsv& csv)
    {
        // These checks match exactly what FillBeforeRead puts in the object: "Keep", and one trace
        // with one sample.
        EXPECT_EQ("Keep", Utf8(csv.GetText("Application")));
        EXPECT_EQ(1, csv.GetNumTraces());
        EXPECT_EQ(1, TraceAt(csv, 0).GetNumSamples());
    }
    static void FillBeforeRead(QXMtCsv& csv)
    {
        csv.SetParam("Application", "Keep");
        QXMtCsv::Trace* pTrace = nullptr;
        // The trace added here, holding one sample, is what ExpectUntouched looks for after a
        // failed read.
        ASSERT_TRUE(csv.AddTrace(QXMtCsv::Param("Kept"), &pTrace));
        pTrace->AddSample(9.0);
    }

    // The temporary device root under which every path in these tests is written and read.
    QXTest::TempDeviceRoot m_root;
};

} // namespace

TEST_F(QXMtCsvReader, WriteThenReadGivesBackParametersTracesAndStamps)
{
    QXMtCsv written;
    // The file is produced by Write, so the read below checks the round trip rather than a
    // hand-written file.
    QXMtCsvTest::BuildLayoutSample(written);
    ASSERT_TRUE(written.Write(k_pszPath));

    QXMtCsv csv;
    ASSERT_TRUE(csv.Read(k_pszPath, false));
    EXPECT_EQ("17 Dec 2026 01.00.00", Utf8(csv.GetText("Date/Time")));
    EXPECT_EQ("FRF", Utf8(csv.GetText("Application")));
    EXPECT_TRUE(csv.IsValueMissing("User ID"));
    EXPECT_DOUBLE_EQ(0.5, csv.GetDouble("Trigger Level"));
    EXPECT_TRUE(csv.IsValueMissing("Sensitivity"));
    // "No. of Samples" is looked up and finds the row that holds 400.
    EXPECT_EQ(400, csv.GetInt("No. of Samples"));
    EXPECT_DOUBLE_EQ(1480.5, csv.GetDouble("RPM"));
    const QXMtCsv::Param& units = csv.GetParam("Units String");
    ASSERT_EQ(2, units.m_astcValues.GetNumElements());
    EXPECT_EQ("g", Utf8(units.GetValueText(0)));
    EXPECT_EQ("N/A", Utf8(units.GetValueText(1)));
    // A labelled row without a value comes back with one empty value.
    EXPECT_EQ(1, csv.GetParam("Slope").m_astcValues.GetNumElements());

    EXPECT_EQ("Hammer", Utf8(csv.GetText("FRF Acq Mode")));
    // A label containing a comma and a value containing quotes survive the round trip through the
    // quoting.
    EXPECT_EQ("say \"hi\"", Utf8(csv.GetText("Note, with comma")));
    EXPECT_EQ("CH1&CH2", Utf8(csv.GetText("Input Channels")));
    EXPECT_EQ("ICP Accel", Utf8(csv.GetText("CH1 Sensor")));

    ASSERT_EQ(3, csv.GetNumTraces());
    QXMtCsv::Trace& x = TraceAt(csv, 0);
    QXMtCsv::Trace& y = TraceAt(csv, 1);
    QXMtCsv::Trace& z = TraceAt(csv, 2);
    // Header equality goes through Param ==, so the label and the single text value must both
    // match.
    EXPECT_TRUE(x.GetHeader() == QXMtCsv::Param("X-Axis", Str(L"Overall")));
    // Numbers come back as their six-decimal text, gathered digit by digit.
    EXPECT_EQ("Y-Axis", Utf8(y.GetHeader().GetLabel()));
    EXPECT_EQ("0.707", Utf8(y.GetHeader().GetValueText()));
    EXPECT_NEAR(0.707, y.m_stcHeader.m_astcValues[0].m_dValue, 1e-15);
    EXPECT_TRUE(z.GetHeader() == QXMtCsv::Param("Z"));
    ASSERT_EQ(3, y.GetNumSamples());
    EXPECT_EQ(1.25, y.m_adSamples[0]);
    EXPECT_TRUE(std::isnan(y.m_adSamples[1]));
    EXPECT_EQ(-3.0, y.m_adSamples[2]);
    // The sample was written with six decimals, so it reads back as 3.123457.
    EXPECT_NEAR(3.123457, z.m_adSamples[2], 1e-12);
    EXPECT_EQ(0.0, z.m_adSamples[0]);
    EXPECT_TRUE(y.m_bHasRpmStamp);
    EXPECT_EQ(1480.0, y.m_dRpmStamp);
    EXPECT_EQ(1490.25, z.m_dRpmStamp);
    EXPECT_FALSE(y.m_bHasTimeStamp); // its line was left out: the third trace had none
    EXPECT_FALSE(x.m_bHasRpmStamp);
}

TEST_F(QXMtCsvReader, LineEndingsLfCrLfAndCrReadTheSame)
{
    const std::string lf = QXMtCsvTest::ReadGolden("layout.csv");
    ASSERT_FALSE(lf.empty());
    std::string crlf, cr;
    // Every LF of the golden file is turned into CRLF for one copy and into CR for the other.
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    QXMtCsv fromLf, fromCrLf, fromCr;
    ASSERT_TRUE(ReadText(fromLf, lf));
    ASSERT_TRUE(ReadText(fromCrLf, crlf));
    ASSERT_TRUE(ReadText(fromCr, cr));
    // Objects that write the same bytes hold the same content, so each read is compared through
    // its rewrite rather than field by field.
    const std::string expected = Rewritten(fromLf);
    EXPECT_EQ(expected, Rewritten(fromCrLf));
    EXPECT_EQ(expected, Rewritten(fromCr));
    EXPECT_EQ(3, TraceAt(fromCr, 2).GetNumSamples());
    // A quoted cell containing a comma is still read whole with CR line ends.
    EXPECT_EQ("say \"hi\"", Utf8(fromCr.GetText("Note, with comma")));
}

TEST_F(QXMtCsvReader, LastLineWithoutLineBreakKeepsItsLastCell)
{
    QXMtCsv csv;
    // The file ends after "4" with no line break, and that final cell must still become trace 1's
    // second sample.
    ASSERT_TRUE(ReadText(csv, ParamLines() + ",\nA,B\n1,2\n3,4"));
    EXPECT_EQ(2, TraceAt(csv, 0).GetNumSamples());
    ASSERT_EQ(2, TraceAt(csv, 1).GetNumSamples());
    EXPECT_EQ(4.0, TraceAt(csv, 1).m_adSamples[1]);
}

TEST_F(QXMtCsvReader, MalformedDataCellFailsAndChangesNothing)
{
    QXMtCsv csv;
    FillBeforeRead(csv);
    QXTest::LogCapture log;
    EXPECT_FALSE(ReadText(csv, ParamLines() + "id1,id2\nA,B\n1,2\n3,4\n5,abc\n6,7\n"));
    EXPECT_TRUE(log.Contains("Error AddCell(abc, 62, 1)"));
    ExpectUntouched(csv);
}

TEST_F(QXMtCsvReader, MalformedFilesFail)
{
    const std::string head = ParamLines() + ",\nA,B\n";
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    } cases[] = {
        {"number with a blank after it", head + "1.5 ,2\n", "Error AddCell(1.5 , 60, 0)"},
        {"two points", head + "1,1.2.3\n", "Error AddCell(1.2.3, 60, 1)"},
        {"lone minus", head + "-,2\n", "Error AddCell(-, 60, 0)"},
        {"stamp label in lower case", head + "1,2\nrpm stamp,5\n", "Error AddCell(rpm stamp, 61, 0)"},
        {"stamp that is no number", head + "1,2\nRPM Stamp,fast\n", "Error AddCell(fast, 61, 1)"},
        {"stamp with a blank after it", head + "1,2\nTime Stamp,1.5 \n", "Error AddCell(1.5 , 61, 1)"},
        {"unterminated quote", head + "1,\"2\n", "Unterminated quoted cell"},
        {"text after a closing quote", "Date/Time,\"a\"b, ,\n", "Malformed quoted cell"},
        {"too many traces", head + std::string(QXMtCsv::k_nMaxTraces, ',') + "1\n", "Too many traces"},
        {"too many row values", std::string(44, '\n') + "Units String" + std::string(QXMtCsv::k_nMaxRowValues + 1, ',') + "x\n", "Too many values"},
        {"too many parameters", ManyLabels(QXMtCsv::k_nMaxExtParams + 1), "Too many parameters"},
    };
    for (const Case& c : cases) {
        QXMtCsv csv;
        FillBeforeRead(csv);
        QXTest::LogCapture log;
        EXPECT_FALSE(ReadText(csv, c.text)) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        // Every case must leave the object as FillBeforeRead set it.
        ExpectUntouched(csv);
    }
}

TEST_F(QXMtCsvReader, BoundsAreInclusiveOfTheirLimit)
{
    QXMtCsv csv;
    // k_nMaxTraces - 1 commas make exactly k_nMaxTraces data cells, which is accepted.
    ASSERT_TRUE(ReadText(csv, ParamLines() + std::string(QXMtCsv::k_nMaxTraces - 1, ',') + "1\n"));
    EXPECT_EQ(QXMtCsv::k_nMaxTraces, csv.GetNumTraces());
    ASSERT_TRUE(ReadText(csv, ManyLabels(QXMtCsv::k_nMaxExtParams)));
    // L255 is the last label that ManyLabels(k_nMaxExtParams) makes, so with exactly the limit the
    // last parameter is still read.
    EXPECT_EQ("v", Utf8(csv.GetText("L255")));
}

TEST_F(QXMtCsvReader, CellOf254CharactersIsReadAndOf255Fails)
{
    const std::string longest(254, 'a');
    QXMtCsv csv;
    // The 254-character label is the longest cell accepted, and its value is found under it.
    ASSERT_TRUE(ReadText(csv, "Date/Time,x, ," + longest + ",v, ,\n"));
    EXPECT_EQ("v", Utf8(csv.GetText(longest.c_str())));

    QXTest::LogCapture log;
    // One more character overruns the cell's text buffer at index 255, and the read fails.
    EXPECT_FALSE(ReadText(csv, "Date/Time,x, ," + longest + "a,v, ,\n"));
    EXPECT_TRUE(log.Contains("Text overrun: nTextIdx=255, szText=" + longest + "a"));
}

TEST_F(QXMtCsvReader, EmptyCellsBetweenDataCellsAreMissingSamples)
{
    QXMtCsv csv;
    // An empty cell between data cells becomes a NaN sample, so every trace keeps 3 samples. The
    // trailing comma on the last line adds no fourth trace.
    ASSERT_TRUE(ReadText(csv, ParamLines() + ",\nA,B,C\n1,,3\n,5,6\n7,8,9,\n"));
    ASSERT_EQ(3, csv.GetNumTraces());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(3, TraceAt(csv, i).GetNumSamples()) << i;
    EXPECT_TRUE(std::isnan(TraceAt(csv, 1).m_adSamples[0]));
    EXPECT_TRUE(std::isnan(TraceAt(csv, 0).m_adSamples[1]));
    EXPECT_EQ(9.0, TraceAt(csv, 2).m_adSamples[2]);
    // Every trace has the same sample count, so the object can be written again.
    EXPECT_TRUE(csv.Write(L"\\Internal Disk\\again.csv")); // no size mismatch
}

TEST_F(QXMtCsvReader, ExtraColumnsBecomeTracesWithoutHeader)
{
    QXMtCsv csv;
    // A data line with more cells than there are labels adds a trace whose header has no label and
    // no values.
    ASSERT_TRUE(ReadText(csv, ParamLines() + ",\nA,B\n1,2,3\n"));
    ASSERT_EQ(3, csv.GetNumTraces());
    EXPECT_FALSE(TraceAt(csv, 2).m_stcHeader.m_strLabel.IsValid());
    EXPECT_EQ(0, TraceAt(csv, 2).m_stcHeader.m_astcValues.GetNumElements());
    EXPECT_EQ(1, TraceAt(csv, 2).GetNumSamples());
}

TEST_F(QXMtCsvReader, StampLabelsNeedTheirCapitalFirstLetter)
{
    QXMtCsv csv;
    // A stamp label must begin with its capital first letter, so "time stamp" makes the read fail.
    // The case of the rest is ignored, since "RPM STAMP" and "TIME stamp" are read.
    ASSERT_TRUE(ReadText(csv, ParamLines() + ",\nA,B,C\n1,2,3\nRPM STAMP,10,20\ntime stamp,1,2\n") == false);
    ASSERT_TRUE(ReadText(csv, ParamLines() + ",\nA,B,C\n1,2,3\nRPM STAMP,10,20\nTIME stamp,1,2\n"));
    // Stamp cells go to the trace of their column. Column 0 holds the label, so 20 reaches trace 2
    // and trace 0 gets no stamp.
    EXPECT_EQ(20.0, TraceAt(csv, 2).m_dRpmStamp);
    EXPECT_TRUE(TraceAt(csv, 1).m_bHasTimeStamp);
    // Stamp lines are not samples, so trace 0 holds only its one data sample.
    EXPECT_EQ(1, TraceAt(csv, 0).GetNumSamples());
}

TEST_F(QXMtCsvReader, HeaderOnlyReadsParametersIdsAndLabelsButNoSamples)
{
    QXMtCsv csv;
    // With headerOnly true, the parameters, header ids and labels are read, but no samples and no
    // stamps.
    ASSERT_TRUE(ReadText(csv, QXMtCsvTest::ReadGolden("layout.csv"), true));
    EXPECT_EQ("FRF", Utf8(csv.GetText("Application")));
    ASSERT_EQ(3, csv.GetNumTraces());
    EXPECT_EQ("Overall", Utf8(TraceAt(csv, 0).GetHeader().GetValueText()));
    EXPECT_EQ("Z", Utf8(TraceAt(csv, 2).GetHeader().GetLabel()));
    EXPECT_FALSE(csv.HasTraceData());
    EXPECT_FALSE(TraceAt(csv, 1).m_bHasRpmStamp);
}

TEST_F(QXMtCsvReader, ValueCellsBelongOnlyToTheLabelOfTheirOwnGroup)
{
    QXMtCsv csv;
    // The value "Lost" follows a blank label and is dropped, so Date/Time stays missing. "Gain" is
    // the label of its own group and takes "2", while "Orphan" follows a blank label and is also
    // dropped.
    std::string text = " ,Lost, ,Gain,2, , ,Orphan, ,\n";
    text += "Application,App, ,\n";
    for (int i = 2; i < 6; ++i)
        text += " , ,\n";
    text += "Point ID,P1, ,\n"; // row 6
    text += " ,X, ,\n";         // row 7 has no label: its value is dropped
    ASSERT_TRUE(ReadText(csv, text));
    EXPECT_EQ("2", Utf8(csv.GetText("Gain")));
    EXPECT_TRUE(csv.IsValueMissing("Date/Time"));
    EXPECT_EQ("P1", Utf8(csv.GetText("Point ID")));
    EXPECT_EQ("App", Utf8(csv.GetText("Application")));
    // The empty label finds row 7, whose dropped value leaves it missing.
    EXPECT_TRUE(csv.IsValueMissing(""));
}

TEST_F(QXMtCsvReader, OneValueParameterKeepsOneValueWhereverItsLabelStands)
{
    // "Application" belongs to row 1, which holds one value; its label on row 50 is followed
    // by three values. Written back they would shift the groups of row 1.
    std::string text = "Date/Time, , ,\n";
    for (int i = 1; i < 50; ++i)
        text += " , ,\n";
    text += "Application,a,b,c\n";
    for (int i = 51; i < 58; ++i)
        text += " , ,\n";
    QXMtCsv csv;
    ASSERT_TRUE(ReadText(csv, text));
    // Only the first of the three values is kept for the one-value row.
    EXPECT_EQ(1, csv.GetParam("Application").m_astcValues.GetNumElements());
    const std::string once = Rewritten(csv);
    QXMtCsv again;
    ASSERT_TRUE(ReadText(again, once));
    EXPECT_EQ("a", Utf8(again.GetText("Application")));
    // After the rewrite, "c" does not come back as a label of its own.
    EXPECT_EQ("", Utf8(again.GetParam("c").GetLabel()));
    // A second rewrite is identical to the first, so the content is stable.
    EXPECT_EQ(once, Rewritten(again));

    // Several values set on a one-value row: the first is written, and reads back.
    QXMtCsv written;
    QXMtCsv::Param app("Application");
    app.SetValue(0, Str("x"));
    app.SetValue(1, Str("y"));
    app.SetValue(2, Str("z"));
    written.SetParam(app);
    written.SetParam("Gain", "2");
    QXMtCsv read;
    ASSERT_TRUE(ReadText(read, Rewritten(written)));
    EXPECT_EQ("x", Utf8(read.GetText("Application")));
    EXPECT_EQ("2", Utf8(read.GetText("Gain")));
    // Only "x" was written, and "z" did not turn into a label.
    EXPECT_EQ("", Utf8(read.GetParam("z").GetLabel()));
}

TEST_F(QXMtCsvReader, StampLabelWithoutStampsMakesNoTrace)
{
    // A trace made by the label alone would carry nothing: written as blank header cells, it
    // would not come back.
    QXMtCsv csv;
    ASSERT_TRUE(ReadText(csv, ParamLines() + "\n\nRPM Stamp\n"));
    EXPECT_EQ(0, csv.GetNumTraces());
    const std::string once = Rewritten(csv);
    QXMtCsv again;
    ASSERT_TRUE(ReadText(again, once));
    EXPECT_EQ(once, Rewritten(again));
}

TEST_F(QXMtCsvReader, AStampInAColumnWithoutATraceMakesNoTrace)
{
    QXMtCsv csv;
    // Only column 0 carries a header label, "Offset", so there is one trace. The stamp values sit
    // in columns 1 and 2, which have no trace.
    ASSERT_TRUE(ReadText(csv, ParamLines() + "Sensitivity, ,\nOffset, ,\nRPM Stamp,1490\nTime Stamp,1,2\n"));
    EXPECT_EQ(1, csv.GetNumTraces());
    EXPECT_EQ("Offset", Utf8(TraceAt(csv, 0).GetHeader().GetLabel()));
    const std::string once = Rewritten(csv);
    QXMtCsv again;
    ASSERT_TRUE(ReadText(again, once));
    EXPECT_EQ(once, Rewritten(again));

    // Beside data, a stamp still reaches the trace of its column.
    QXMtCsv data;
    // Beside the data, trace 1 gets 1490 from column 1. The 7 in column 2 has no trace, and no
    // trace is made for it.
    ASSERT_TRUE(ReadText(data, ParamLines() + "a,b\nA,B\n1,2\nRPM Stamp,1490,7\n"));
    ASSERT_EQ(2, data.GetNumTraces());
    EXPECT_TRUE(TraceAt(data, 1).m_bHasRpmStamp);
    EXPECT_EQ(1490.0, TraceAt(data, 1).m_dRpmStamp);
}

TEST_F(QXMtCsvReader, QuotedTextsReadBackWhole)
{
    QXMtCsv written;
    written.SetParam("Point ID", "Pump \"A\", left");
    written.SetParam("Multi\nLine", "a,b");
    QXMtCsv::Trace* pTrace = nullptr;
    // A header label with a comma and a header value with a CR must survive quoting, as must the
    // parameter texts above.
    ASSERT_TRUE(written.AddTrace(QXMtCsv::Param("Mag, dB", Str(L"id\r1")), &pTrace));
    pTrace->AddSample(1.0);
    ASSERT_TRUE(written.Write(k_pszPath));

    QXMtCsv csv;
    ASSERT_TRUE(csv.Read(k_pszPath, false));
    EXPECT_EQ("Pump \"A\", left", Utf8(csv.GetText("Point ID")));
    EXPECT_EQ("a,b", Utf8(csv.GetText("Multi\nLine")));
    EXPECT_EQ(0, csv.FindTrace("Mag, dB"));
    EXPECT_EQ("id\r1", Utf8(TraceAt(csv, 0).GetHeader().GetValueText()));
    EXPECT_EQ(1, TraceAt(csv, 0).GetNumSamples());
}

TEST_F(QXMtCsvReader, MissingFileChangesNothing)
{
    QXMtCsv csv;
    FillBeforeRead(csv);
    // A missing file and a null path both fail without touching the object.
    EXPECT_FALSE(csv.Read(L"\\Internal Disk\\FRF\\none.csv", false));
    EXPECT_FALSE(csv.Read(nullptr, false));
    ExpectUntouched(csv);
}

TEST_F(QXMtCsvReader, CsvFileNames)
{
    struct Case {
        const wchar_t* path;
        bool expected;
    } cases[] = {
        {L"\\Internal Disk\\FRF\\a.csv", true}, {L"B.CSV", true},  {L"a.Csv", true},
        {L"x.csv.bak", false},                  {L".csv", false},  {L"csv", false},
        {nullptr, false},
    };
    // A name passes only if it ends in ".csv", in any case, with something before it. ".csv",
    // "csv", "x.csv.bak" and null all fail.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, QXMtCsv::IsCsvFileName(c.path)) << (c.path ? Str(c.path).ToUtf8() : "null");
}

TEST_F(QXMtCsvReader, ValidCsvFileNeedsItsFirstDataLine)
{
    QXMtCsv csv;
    QXMtCsvTest::BuildLayoutSample(csv);
    ASSERT_TRUE(csv.Write(k_pszPath));
    EXPECT_TRUE(QXMtCsv::IsValidCsvFile(k_pszPath));

    struct Case {
        const char* what;
        std::string text;
        bool expected;
    } cases[] = {
        {"setup file of 60 lines", ParamLines() + ",\nA,B\n", false},
        {"first data line without a line break", ParamLines() + ",\nA,B\n1,2", true},
        {"blank first data line", ParamLines() + ",\nA,B\n  \t\n3,4\n", false},
        {"a few lines", "a\nb\nc", false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_root.WriteFile(k_pszPath, c.text));
        EXPECT_EQ(c.expected, QXMtCsv::IsValidCsvFile(k_pszPath)) << c.what;
    }

    QXTest::LogCapture log;
    EXPECT_FALSE(QXMtCsv::IsValidCsvFile(L"\\Internal Disk\\FRF\\none.csv"));
    // A file that cannot be opened fails and logs its path.
    EXPECT_TRUE(log.Contains("Error opening: \\Internal Disk\\FRF\\none.csv"));
    EXPECT_FALSE(QXMtCsv::IsValidCsvFile(nullptr));
}
