// A kept spectrum as a measurement CSV file: parameter rows, the line frequencies and the
// levels with their overall, read back from the file; the X-axis trace's refusals.

#include <gtest/gtest.h>

#include <vector>

#include "KlvAcqParams.h"
#include "KlvSpectrumCsv.h"
#include "QXLibFileSys.h"
#include "QXMtCsv.h"
#include "TestSupport.h"

namespace {

// A trace's samples are copied into a std::vector so that whole traces compare with one EXPECT_EQ.
// A failed GetSamples shows up as a test failure.
std::vector<double> Samples(QXMtCsv::Trace& trace)
{
    QXLib::Array<double> samples;
    EXPECT_TRUE(trace.GetSamples(samples));
    std::vector<double> out;
    for (int i = 0; i < samples.GetNumElements(); ++i)
        out.push_back(samples[i]);
    return out;
}

TEST(KlvSpectrumCsvTest, FileHoldsParametersFrequenciesAndLevels)
{
    QXTest::TempDeviceRoot root;
    KlvAcqParams params;
    params.SetNumChannels(1);
    params.SetNumLines(4);
    params.SetFMax(100.0);
    params.SetRpm(1500.0);
    QXLib::Array<double> spectrum;
    for (double level : {1.0, 2.0, 3.0, 4.0, 5.0})
        spectrum.Append(level);
    const QXLib::Str path = L"\\Internal Disk\\spectrum.tmp";
    // The X axis runs from 0 to FMax 100 in 4 lines, a step of 100 / 4 = 25, giving 5 points to
    // match the 5 levels. The overall 7.5 becomes the value text of the Y-axis trace.
    KlvSpectrumCsv::Write(params, 0, path, spectrum, 7.5);

    QXMtCsv csv;
    ASSERT_TRUE(csv.Read(path, false));
    // The RPM 1500.0 is written as the text "1500", with no decimals.
    EXPECT_EQ(csv.GetText("RPM"), QXLib::Str(L"1500"));
    ASSERT_EQ(csv.GetNumTraces(), 2);
    QXMtCsv::Trace* x = nullptr;
    QXMtCsv::Trace* y = nullptr;
    ASSERT_TRUE(csv.GetTrace(0, &x));
    ASSERT_TRUE(csv.GetTrace(1, &y));
    EXPECT_EQ(x->GetHeader().GetLabel(), QXLib::Str(L"X-Axis"));
    EXPECT_EQ(x->GetHeader().GetValueText(), QXLib::Str(L"Overall"));
    EXPECT_EQ(Samples(*x), (std::vector<double>{0.0, 25.0, 50.0, 75.0, 100.0})); // lines + 1 up to Fmax
    EXPECT_EQ(y->GetHeader().GetLabel(), QXLib::Str(L"Y-Axis"));
    EXPECT_EQ(y->GetHeader().GetValueText(), QXLib::Str(L"7.5"));
    EXPECT_EQ(Samples(*y), (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0}));
}

TEST(KlvSpectrumCsvTest, XAxisNeedsTwoPointsARangeAndAnXAxisFirstTrace)
{
    struct Case {
        int n;
        double fMin, fMax;
        bool ok;
    };
    // An X axis with fewer than two points, or with fMax not above fMin, is refused. Two points
    // over 0 .. 100 are accepted.
    for (const Case& c : {Case{0, 0.0, 100.0, false}, Case{1, 0.0, 100.0, false}, Case{2, 0.0, 100.0, true},
                          Case{3, 100.0, 100.0, false}, Case{3, 100.0, 0.0, false}}) {
        QXMtCsv csv;
        EXPECT_EQ(KlvSpectrumCsv::AddXAxisTrace(csv, c.n, c.fMin, c.fMax), c.ok) << c.n << " " << c.fMin << " " << c.fMax;
    }

    // A first trace of another kind is never overwritten.
    QXMtCsv levels;
    QXMtCsv::Trace* trace = nullptr;
    ASSERT_TRUE(levels.AddTrace(QXMtCsv::Param("Y-Axis", 1.0), &trace));
    // The first trace is labelled Y-Axis, so AddXAxisTrace returns false rather than write into
    // it.
    EXPECT_FALSE(KlvSpectrumCsv::AddXAxisTrace(levels, 3, 0.0, 10.0));

    // An X-axis trace without text is reused: emptied and refilled.
    QXMtCsv reused;
    ASSERT_TRUE(reused.AddTrace(QXMtCsv::Param("X-Axis", QXLib::Str(L"")), &trace));
    ASSERT_TRUE(trace->AddSample(99.0));
    // The stale sample 99 is dropped and no second trace is added. Three points over 0 .. 10 give
    // a step of 5, so the samples are 0, 5, 10.
    ASSERT_TRUE(KlvSpectrumCsv::AddXAxisTrace(reused, 3, 0.0, 10.0));
    EXPECT_EQ(reused.GetNumTraces(), 1);
    EXPECT_EQ(Samples(*trace), (std::vector<double>{0.0, 5.0, 10.0}));
}

} // namespace
