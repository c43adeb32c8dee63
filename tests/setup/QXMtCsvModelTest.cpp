// The in-memory model: standard rows, lookups, extension parameters, traces and equality.

#include "QXLibMem.h"
#include "QXMtCsv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using QXLib::Str;
using Param = QXMtCsv::Param;
using Value = Param::Value;

namespace {

// Converts a Str to UTF-8 so it can be compared with narrow literals.
std::string Utf8(const Str& s) { return s.ToUtf8(); }

} // namespace

TEST(QXMtCsvModel, NewObjectHasTheLabelledStandardRowsAndNoValues)
{
    QXMtCsv csv;
    // A standard row with no value reads as empty text and counts as missing.
    EXPECT_EQ("", Utf8(csv.GetText("Date/Time")));
    EXPECT_TRUE(csv.IsValueMissing("Date/Time"));
    // Label lookup ignores case, and the row keeps its standard capitalisation.
    EXPECT_EQ("Date/Time", Utf8(csv.GetParam("date/time").GetLabel()));
    EXPECT_EQ("Window Type", Utf8(csv.GetParam("Window Type").GetLabel()));
    EXPECT_EQ("Acq. Errors", Utf8(csv.GetParam("Acq. Errors").GetLabel()));
    EXPECT_EQ(0, csv.GetNumTraces());
    EXPECT_FALSE(csv.HasTraceData());
}

TEST(QXMtCsvModel, AliasFindsRowTwentyFiveWhichKeepsItsLabel)
{
    QXMtCsv csv;
    // "no. of samples" is an alias of the row labelled "No. of Lines". The value goes into that
    // row rather than creating an extension parameter.
    csv.SetParam("no. of samples", 512.0);
    EXPECT_EQ(512, csv.GetInt("No. of Lines"));
    // Looking the row up by its alias in upper case still returns the row's own label.
    EXPECT_EQ("No. of Lines", Utf8(csv.GetParam("NO. OF SAMPLES").GetLabel()));
    EXPECT_EQ("512", Utf8(csv.GetText("No. of Lines")));
}

TEST(QXMtCsvModel, NewLabelBecomesExtensionParameterWithTrimmedNumberText)
{
    QXMtCsv csv;
    // A label that matches no row or alias becomes an extension parameter. Its text is trimmed,
    // and since "12.50" parses it is held as a number while its text keeps the trailing zero.
    csv.SetParam("Gain Factor", "  12.50  ");
    EXPECT_EQ("12.50", Utf8(csv.GetText("Gain Factor")));
    EXPECT_DOUBLE_EQ(12.5, csv.GetDouble("GAIN FACTOR"));
    EXPECT_FALSE(csv.GetParam("gain factor").m_astcValues[0].m_bIsText);

    // Setting it again replaces the value instead of adding a second parameter.
    csv.SetParam("gain factor", Str(L"abc"));
    EXPECT_EQ("abc", Utf8(csv.GetText("Gain Factor")));
    // A text that is not a number reads as 0.0 and as 0.
    EXPECT_EQ(0.0, csv.GetDouble("Gain Factor"));
    EXPECT_EQ(0, csv.GetInt("Gain Factor"));
}

TEST(QXMtCsvModel, NotAvailableAndMissingNumber)
{
    QXMtCsv csv;
    // The not-available text is stored as a text but counts as missing, and its number reads as
    // 0.0.
    csv.SetParam("Sensitivity", QXMtCsv::GetNotAvailableText());
    EXPECT_TRUE(csv.IsValueMissing("Sensitivity"));
    EXPECT_EQ(0.0, csv.GetDouble("Sensitivity"));
    // Blanks around "n/a" are trimmed and its case is ignored, so it also counts as missing.
    csv.SetParam("Sensitivity", " n/a ");
    EXPECT_TRUE(csv.IsValueMissing("Sensitivity"));

    // A NaN set as a number is written as "***" and reads back as NaN. It is not missing, since a
    // value is set, but it converts to 0 as an int.
    csv.SetParam("RPM", std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ("***", Utf8(csv.GetText("RPM")));
    EXPECT_TRUE(std::isnan(csv.GetDouble("RPM")));
    EXPECT_FALSE(csv.IsValueMissing("RPM"));
    EXPECT_EQ(0, csv.GetInt("RPM"));

    // A number beyond the int range saturates, so 1e12 gives INT_MAX.
    csv.SetParam("Trigger Level", 1e12);
    EXPECT_EQ(std::numeric_limits<int>::max(), csv.GetInt("Trigger Level"));
    // The conversion truncates toward zero, so -2.9 gives -2.
    csv.SetParam("Trigger Level", -2.9);
    EXPECT_EQ(-2, csv.GetInt("Trigger Level"));
}

TEST(QXMtCsvModel, LabelListsTryEveryLabelInOrder)
{
    QXMtCsv csv;
    csv.SetParam("InputChannels", "CH1&CH2");
    // The first argument counts the labels that follow, and they are tried in order. Here the
    // value comes from the second label because "Input Channels" does not yet hold one.
    EXPECT_EQ("CH1&CH2", Utf8(csv.GetText(2, "Input Channels", "InputChannels")));
    EXPECT_FALSE(csv.IsValueMissing(2, "Nowhere", "InputChannels"));
    EXPECT_TRUE(csv.IsValueMissing(2, "Nowhere", "Elsewhere"));
    // A count below 1 still tries the first label.
    EXPECT_EQ("CH1&CH2", Utf8(csv.GetText(0, "InputChannels")));

    csv.SetParam("Input Channels", "CH1");
    // Once the first label holds a value it wins, even though the second label also holds one.
    EXPECT_EQ("CH1", Utf8(csv.GetText(2, "Input Channels", "InputChannels")));
    csv.SetParam("Fixed Range Value", 2.5);
    EXPECT_DOUBLE_EQ(2.5, csv.GetDouble(2, "Nowhere", "Fixed Range Value"));
    EXPECT_EQ(2, csv.GetInt(2, "Nowhere", "Fixed Range Value"));

    // No label matches, so a reference to one shared empty parameter is returned. A different
    // missing label returns the same object.
    const Param& none = csv.GetParam(1, "Nowhere");
    EXPECT_EQ(&none, &csv.GetParam("Elsewhere")); // the shared empty parameter
    EXPECT_FALSE(none.m_strLabel.IsValid());
    EXPECT_EQ(0, none.m_astcValues.GetNumElements());
}

TEST(QXMtCsvModel, LabelOnlyParameterClearsValuesAndRenameKeepsThem)
{
    QXMtCsv csv;
    csv.SetParam("Mode", "Fast");
    // A parameter with a label and no values replaces the existing one, found here ignoring case,
    // and so clears its values.
    csv.SetParam(Param("mode"));
    EXPECT_TRUE(csv.IsValueMissing("Mode"));
    EXPECT_EQ(0, csv.GetParam("Mode").m_astcValues.GetNumElements());

    csv.SetParam("Mode", "Slow");
    // The old label is found ignoring case. Renaming keeps the values, and the old label no longer
    // finds them.
    csv.RenameParam("MODE", Str(L"Speed"));
    EXPECT_EQ("Slow", Utf8(csv.GetText("Speed")));
    EXPECT_TRUE(csv.IsValueMissing("Mode"));
    // The empty label finds row 7, which has no label to rename.
    csv.RenameParam("", Str(L"Seven"));
    EXPECT_TRUE(csv.IsValueMissing("Seven"));
}

TEST(QXMtCsvModel, TraceLookupAndBounds)
{
    QXMtCsv csv;
    QXMtCsv::Trace* pTrace = nullptr;
    // The alias makes "Frequency" find this trace as well as its label.
    Param header("X-Axis", Str(L"Overall"));
    header.AddAlias("Frequency");
    // AddTrace hands back the new trace through the out-pointer.
    ASSERT_TRUE(csv.AddTrace(header, &pTrace));
    ASSERT_NE(nullptr, pTrace);
    ASSERT_TRUE(csv.AddTrace(Param("Y-Axis", 3.0), &pTrace));

    // FindTrace returns the index of the first trace whose label or alias matches ignoring case,
    // or -1 when none does.
    EXPECT_EQ(0, csv.FindTrace("frequency"));
    EXPECT_EQ(1, csv.FindTrace("Y-AXIS"));
    EXPECT_EQ(-1, csv.FindTrace("Z-Axis"));

    // By header: the trace's label or alias and every value must match.
    QXMtCsv::Trace* pFound = nullptr;
    // The label matches but the values are compared as numbers, and 3.0 and 3.0005 differ.
    EXPECT_FALSE(csv.GetTrace(Param("Y-Axis", 3.0005), &pFound));
    EXPECT_FALSE(csv.GetTrace(Param("X-Axis"), &pFound)); // value counts differ
    EXPECT_EQ(nullptr, pFound);
    // The label is matched ignoring case, and 3.0 equals the stored value.
    ASSERT_TRUE(csv.GetTrace(Param("y-axis", 3.0), &pFound));
    EXPECT_EQ("Y-Axis", Utf8(pFound->GetHeader().GetLabel()));
    // The alias matches, and the text value "overall" equals "Overall" because text values compare
    // ignoring case.
    ASSERT_TRUE(csv.GetTrace(Param("FREQUENCY", Str(L"overall")), &pFound));
    EXPECT_EQ("X-Axis", Utf8(pFound->GetHeader().GetLabel()));

    // The out-pointer starts at a non-null address that is never dereferenced. The test can then
    // see that failed index lookups leave it unchanged.
    QXMtCsv::Trace* pUntouched = reinterpret_cast<QXMtCsv::Trace*>(&csv);
    EXPECT_FALSE(csv.GetTrace(-1, &pUntouched));
    // With two traces, valid indexes are 0 and 1, so both -1 and 2 fail.
    EXPECT_FALSE(csv.GetTrace(2, &pUntouched));
    EXPECT_EQ(reinterpret_cast<QXMtCsv::Trace*>(&csv), pUntouched);
    // A lookup by label string ignores case.
    EXPECT_TRUE(csv.GetTrace("x-axis", &pFound));
    EXPECT_EQ("X-Axis", Utf8(pFound->GetHeader().GetLabel()));

    csv.ClearTraces();
    EXPECT_EQ(0, csv.GetNumTraces());
}

TEST(QXMtCsvModel, SamplesGrowInStepsAndTrimOnCount)
{
    QXMtCsv::Trace trace;
    // Samples are added one by one, so the trace's room grows in steps ahead of the count.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(trace.AddSample(i * 0.5));
    // After 300 samples the array has 512 elements, of which m_nNumUsed says 300 are used.
    EXPECT_EQ(512, trace.m_adSamples.GetNumElements());
    EXPECT_EQ(300, trace.m_nNumUsed);
    // GetNumSamples trims the array to the count and sets m_nNumUsed to -1. From then on the array
    // size is the count.
    EXPECT_EQ(300, trace.GetNumSamples());
    EXPECT_EQ(300, trace.m_adSamples.GetNumElements());
    EXPECT_EQ(-1, trace.m_nNumUsed);

    QXLib::Array<double> out;
    ASSERT_TRUE(trace.GetSamples(out));
    ASSERT_EQ(300, out.GetNumElements());
    // The last sample is 299 * 0.5 = 149.5.
    EXPECT_EQ(149.5, out[299]);

    QXLib::Array<double> replacement;
    replacement.Append(7.0);
    replacement.Append(8.0);
    // Adding a sample first makes the replacement cover a trace that is growing, not only a
    // trimmed one.
    trace.AddSample(1.0);
    // SetSamples replaces the whole contents and leaves the array trimmed: 2 elements, with
    // m_nNumUsed at -1.
    ASSERT_TRUE(trace.SetSamples(replacement));
    EXPECT_EQ(2, trace.m_adSamples.GetNumElements());
    EXPECT_EQ(-1, trace.m_nNumUsed);

    trace.m_bHasRpmStamp = true;
    trace.m_dRpmStamp = 1500.0;
    trace.m_stcHeader = Param("Y-Axis");
    // Clear empties the samples and both stamps but keeps the header.
    trace.Clear();
    EXPECT_EQ(0, trace.GetNumSamples());
    EXPECT_FALSE(trace.m_bHasRpmStamp);
    EXPECT_EQ(0.0, trace.m_dRpmStamp);
    EXPECT_EQ("Y-Axis", Utf8(trace.GetHeader().GetLabel()));
}

TEST(QXMtCsvModel, LongTraceGrowsInFewCopies)
{
    // A trace read from a large file: its room doubles, so a million samples take about a
    // dozen allocations rather than one per 256 samples, each copying the whole trace.
    QXMtCsv::Trace trace;
    // Twenty allocations are allowed before they start to fail. Failing is turned off again before
    // the ASSERT, because a failing ASSERT returns at once and would otherwise leave failures on
    // for later tests.
    QXLib::Mem::Instance()->FailAllocationAfter(20);
    bool ok = true;
    // The loop stops at the first failed add, so ok reports whether growth ever ran out of allowed
    // allocations.
    for (int i = 0; ok && i < 1000000; ++i)
        ok = trace.AddSample(i);
    QXLib::Mem::Instance()->FailAllocationAfter(0);
    ASSERT_TRUE(ok);
    EXPECT_EQ(1000000, trace.GetNumSamples());
}

TEST(QXMtCsvModel, FailedGrowthKeepsTheSamplesHeld)
{
    QXMtCsv::Trace trace;
    // These 256 samples fill the trace's first step of room, so the next add has to grow it.
    ASSERT_TRUE(trace.AddSample(1.0));
    for (int i = 1; i < 256; ++i)
        trace.AddSample(2.0);
    QXLib::Mem::Instance()->FailAllocationAfter(1);
    // The growth is refused and the add returns false.
    EXPECT_FALSE(trace.AddSample(3.0));
    QXLib::Mem::Instance()->FailAllocationAfter(0);
    // The held samples are left trimmed (m_nNumUsed -1) and all 256 are still there.
    EXPECT_EQ(-1, trace.m_nNumUsed);
    EXPECT_EQ(256, trace.GetNumSamples());
}

TEST(QXMtCsvModel, ValueEquality)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"0.0005", "-0.0009", true}, {"0.0005", "0.001", false}, {"5", "5.0", true},
        {"5", "5.0000001", false},   {"abc", "ABC", true},       {"abc", "abd", false},
        {"***", "***", false},       // the missing number equals nothing
        {"2", "two", false},
    };
    for (const Case& c : cases) {
        Value a, b;
        a.SetText(Str(c.a));
        b.SetText(Str(c.b));
        EXPECT_EQ(c.equal, a == b) << c.a << " vs " << c.b;
    }
}

TEST(QXMtCsvModel, ParameterEqualityUsesOnlyTheLeftAliases)
{
    Param a("A", 1.0);
    a.AddAlias("B");
    // AddAlias skips an alias that matches one already held, ignoring case, so only one alias is
    // kept.
    a.AddAlias("b"); // already matches: not added twice
    EXPECT_EQ(1, a.m_astrAliases.GetNumElements());
    const Param b("B", 1.0);
    // The left side's label and aliases are matched against the right side's label, so a, with
    // alias "B", equals b. b has no alias "A", so b == a is false and != is its negation.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(b == a);
    EXPECT_TRUE(b != a);
    // The labels match through the alias, but Param("B") has no value, so the value counts differ.
    EXPECT_FALSE(a == Param("B"));
    EXPECT_TRUE(Param("x") == Param("X"));
}

TEST(QXMtCsvModel, ValuesGrowToTheIndexSet)
{
    Param p("Units String");
    // Setting index 2 grows the values to three. The two filler values are not set but are flagged
    // as text.
    p.SetValue(2, Str(L"g"));
    ASSERT_EQ(3, p.m_astcValues.GetNumElements());
    EXPECT_FALSE(p.m_astcValues[0].m_bIsSet);
    EXPECT_TRUE(p.m_astcValues[0].m_bIsText);
    EXPECT_EQ("g", Utf8(p.GetValueText(2)));
    // An index past the end reads as empty text.
    EXPECT_EQ("", Utf8(p.GetValueText(3)));
    p.SetValue(1, 0.25);
    // A number value is held as a number, and its text is formatted on read, giving "0.25".
    EXPECT_EQ("0.25", Utf8(p.GetValueText(1)));
    EXPECT_FALSE(p.m_astcValues[1].m_bIsText);
}

TEST(QXMtCsvModel, SizeEstimateCountsSamplesAfterTrimming)
{
    QXMtCsv csv;
    // The baseline covers the standard rows, so only what the trace adds is measured.
    const int nEmpty = csv.GetSizeInBytes();
    QXMtCsv::Trace* pTrace = nullptr;
    ASSERT_TRUE(csv.AddTrace(Param("Y-Axis"), &pTrace));
    for (int i = 0; i < 10; ++i)
        pTrace->AddSample(i);
    // The trace adds its own size plus 8 bytes for each of the 10 samples it holds. Spare room
    // from stepped growth is not counted.
    EXPECT_EQ(nEmpty + static_cast<int>(sizeof(QXMtCsv::Trace)) + 10 * 8, csv.GetSizeInBytes());
    EXPECT_TRUE(csv.HasTraceData());
}

// Extension parameters arrive one at a time (the FRF file writer sets about a hundred). The
// array's room grows geometrically, so they cost allocations in proportion to their number:
// within 20 per parameter every one is kept, where growing by one copied every parameter again.
TEST(QXMtCsvModel, ExtensionParametersCostAllocationsInProportionToTheirNumber)
{
    constexpr int k_nParams = 250;
    QXMtCsv csv;
    // The budget is 20 allocations per parameter, 5000 in total. It also covers the three blank
    // extension parameters added afterwards.
    QXLib::Mem::Instance()->FailAllocationAfter(20 * k_nParams);
    for (int i = 0; i < k_nParams; ++i)
        csv.SetParam(("Ext " + std::to_string(i)).c_str(), static_cast<double>(i));
    csv.AddBlankExtParams(3);
    QXLib::Mem::Instance()->FailAllocationAfter(0);
    for (int i = 0; i < k_nParams; ++i)
        EXPECT_EQ(csv.GetInt(("Ext " + std::to_string(i)).c_str()), i) << i;
    // The names run from "Ext 0" to "Ext 249", and the blank parameters carry no such label, so
    // "Ext 250" is missing.
    EXPECT_TRUE(csv.IsValueMissing("Ext 250"));
}
