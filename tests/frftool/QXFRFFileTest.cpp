/*
 * Checks that QXFRFFile writes a measurement or setup as text and reads it back, and that it
 * refuses input it cannot trust. Most tests build a temporary device root, create the FRF folder,
 * write through the class's own writer and read the file back. Reads that fail must leave the
 * caller's FRFParams and arrays as they were, so several tests preset a field to 42 and check it
 * afterwards. Counts use 8388607 as full scale. Each array's scale turns a count into its physical
 * value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FRFParams.h"
#include "QXFRFFile.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

using namespace FRFTool;

namespace {

// The values first, then zeros up to the 401 points of 400 lines.
QXLib::Array<long> Counts(std::initializer_list<long> values)
{
    QXLib::Array<long> a;
    for (long v : values)
        a.Append(v);
    // Pads with zeros up to 401 elements but never trims, so passing more than 401 values gives a
    // longer array.
    while (a.GetNumElements() < 401)
        a.Append(0);
    return a;
}

} // namespace

TEST(QXFRFFile, MeasurementRoundTripKeepsParametersAndResults)
{
    QXTest::TempDeviceRoot root;
    QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF");
    QXFRFFile file(L"FRF");
    FRFParams written;
    written.SetInputChannels(FRFParams::eCH1CH2);
    written.m_eMeasurement = FRFParams::eAccelereance;
    written.m_nGoodCoherence = 65;
    written.m_dHammerSensitivity = 2.25;
    written.m_nNumLines = 400;
    written.m_dFmax = 1000.0;
    // With the scales passed below, 4194304 counts is about 1.0 in magnitude and 90 degrees in
    // phase. -8388607 is -180 degrees, and 6710886 is about 0.8 coherence.
    const QXLib::Array<long> mag = Counts({0, 4194304, 8388607});
    const QXLib::Array<long> phase = Counts({-8388607, 0, 4194304});
    const QXLib::Array<long> coh = Counts({8388607, 6710886, 0});
    ASSERT_TRUE(file.WriteScaled(L"\\Internal Disk\\FRF\\Beam-X.csv", written, mag, phase, coh, 2.0 / 8388607.0,
                                 180.0 / 8388607.0, 1.0 / 8388607.0));

    FRFParams read;
    QXLib::Array<long> m, p, c;
    double ms = 0, ps = 0, cs = 0;
    // The scales must come back exactly, but the counts may differ by one. Only the first three
    // points hold data; the other 398 are the zeros from Counts.
    ASSERT_TRUE(file.ReadScaled(L"\\Internal Disk\\FRF\\Beam-X.csv", read, m, p, c, ms, ps, cs));
    EXPECT_EQ(read.m_eInputChannels, FRFParams::eCH1CH2);
    EXPECT_EQ(read.m_eMeasurement, FRFParams::eAccelereance);
    EXPECT_EQ(read.m_nGoodCoherence, 65);
    EXPECT_DOUBLE_EQ(read.m_dHammerSensitivity, 2.25);
    ASSERT_EQ(m.GetNumElements(), 401);
    EXPECT_DOUBLE_EQ(ms, 2.0 / 8388607.0);
    EXPECT_DOUBLE_EQ(ps, 180.0 / 8388607.0);
    EXPECT_DOUBLE_EQ(cs, 1.0 / 8388607.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m[i], mag[i], 1) << i;
        EXPECT_NEAR(p[i], phase[i], 1) << i;
        EXPECT_NEAR(c[i], coh[i], 1) << i;
    }
}

TEST(QXFRFFile, SetupFileHasNoTracesAndReadsBack)
{
    QXTest::TempDeviceRoot root;
    QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF");
    QXFRFFile file(L"FRF");
    FRFParams written;
    written.m_nGoodCoherence = 150; // out of range: reads back as 80
    QXLib::Array<long> none;
    // Empty trace arrays make a setup file. The scales of 1 are still written but play no part
    // here.
    ASSERT_TRUE(file.WriteScaled(L"\\Internal Disk\\FRF\\Setup.csv", written, none, none, none, 1, 1, 1));
    FRFParams read;
    QXLib::Array<long> m, p, c;
    double ms = 0, ps = 0, cs = 0;
    ASSERT_TRUE(file.ReadScaled(L"\\Internal Disk\\FRF\\Setup.csv", read, m, p, c, ms, ps, cs));
    EXPECT_EQ(m.GetNumElements(), 0);
    EXPECT_EQ(read.m_nGoodCoherence, 80);
}

TEST(QXFRFFile, ForeignOrBrokenFilesChangeNothing)
{
    QXTest::TempDeviceRoot root;
    QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF");
    QXFRFFile file(L"FRF");
    FRFParams p;
    p.m_nGoodCoherence = 42;
    // Other.csv has a header whose Application row names something else, Empty.csv has no text,
    // and Missing.csv is never written.
    root.WriteFile(L"\\Internal Disk\\FRF\\Other.csv", "Date/Time,x\nApplication,Other\n");
    root.WriteFile(L"\\Internal Disk\\FRF\\Empty.csv", "");
    QXLib::Array<long> m, ph, c;
    double ms = 0, ps = 0, cs = 0;
    for (const wchar_t* path : {L"\\Internal Disk\\FRF\\Other.csv", L"\\Internal Disk\\FRF\\Empty.csv",
                                L"\\Internal Disk\\FRF\\Missing.csv"}) {
        EXPECT_FALSE(file.ReadScaled(path, p, m, ph, c, ms, ps, cs));
        EXPECT_EQ(p.m_nGoodCoherence, 42);
    }
}

TEST(QXFRFFile, ToScaledChoosesTheScaleAndRoundsHalvesAway)
{
    QXFRFFile file(L"FRF");
    QXLib::Array<double> in;
    in.Append(3.2);
    in.Append(5.0);
    // The value is chosen to sit at -2.5 counts of the 5.0 / 8388607 scale. Rounding half away
    // from zero must give -3, not -2.
    in.Append(-2.5 * 5.0 / 8388607.0);
    QXLib::Array<long> out;
    double scale = 0.0;
    // 5.0 is the largest value in the array, and the expected scale puts it at the full 8388607
    // counts.
    ASSERT_TRUE(file.ToScaled(in, out, scale));
    EXPECT_DOUBLE_EQ(scale, 5.0 / 8388607.0);
    EXPECT_EQ(out[1], 8388607);
    EXPECT_EQ(out[2], -3);
}

namespace {

// A measurement of `points` points (0: a setup) with the parameters changed by `change`,
// written through the file's own writer.
void WriteMeasurement(const wchar_t* path, int points, const std::function<void(FRFParams&)>& change)
{
    // Every case starts from 400 lines, so a case only has to change what it tests.
    FRFParams params;
    params.m_nNumLines = 400;
    change(params);
    QXLib::Array<long> counts;
    // The same array of half-full-scale counts serves as magnitude, phase and coherence. Zero
    // points leaves it empty, which makes a setup file.
    counts.SetNumElements(points);
    counts.FillWith(4194304);
    QXFRFFile file(L"FRF");
    // As a fatal assertion inside a helper, a failed write returns only from WriteMeasurement, not
    // from the test.
    ASSERT_TRUE(file.WriteScaled(path, params, counts, counts, counts, 1.0 / 8388607.0, 180.0 / 8388607.0,
                                 1.0 / 8388607.0));
}

} // namespace

// Header values that size buffers and runs are held against what the program can measure: a
// file claiming more is refused before anything is sized, and the parameter set stays.
TEST(QXFRFFile, FilesClaimingMoreThanCanBeMeasuredAreRefused)
{
    QXTest::TempDeviceRoot root;
    QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF");
    struct Case {
        const char* what;
        int points;
        std::function<void(FRFParams&)> change;
        bool accepted;
    };
    // The accepted cases mark the edges: 100 to 6400 lines, 1 to 255 averages and a range of 1 Hz
    // to 20 kHz. The point count must be zero or the line count plus one, so 400 lines needs 401
    // points. A setup with 99,999,999 lines is refused as well, so the line count is checked even
    // when there are no traces.
    const Case cases[] = {
        {"400 lines", 401, [](FRFParams&) {}, true},
        {"a setup", 0, [](FRFParams&) {}, true},
        {"the fewest lines", 101, [](FRFParams& p) { p.m_nNumLines = 100; }, true},
        {"the most lines", 6401, [](FRFParams& p) { p.m_nNumLines = 6400; }, true},
        {"the fewest averages", 401, [](FRFParams& p) { p.m_nNumAverages = 1; }, true},
        {"the most averages", 401, [](FRFParams& p) { p.m_nNumAverages = 255; }, true},
        {"the lowest range", 401, [](FRFParams& p) { p.m_dFmax = 1.0; }, true},
        {"the highest range", 401, [](FRFParams& p) { p.m_dFmax = 20000.0; }, true},
        {"99,999,999 lines", 401, [](FRFParams& p) { p.m_nNumLines = 99999999; }, false},
        {"a setup of 99,999,999 lines", 0, [](FRFParams& p) { p.m_nNumLines = 99999999; }, false},
        {"12800 lines", 12801, [](FRFParams& p) { p.m_nNumLines = 12800; }, false},
        {"no lines", 0, [](FRFParams& p) { p.m_nNumLines = 0; }, false},
        {"more points than lines", 801, [](FRFParams&) {}, false},
        {"fewer points than lines", 400, [](FRFParams&) {}, false},
        {"no averages", 401, [](FRFParams& p) { p.m_nNumAverages = 0; }, false},
        {"256 averages", 401, [](FRFParams& p) { p.m_nNumAverages = 256; }, false},
        {"no range", 401, [](FRFParams& p) { p.m_dFmax = 0.0; }, false},
        {"a range above 20 kHz", 401, [](FRFParams& p) { p.m_dFmax = 1e9; }, false},
    };
    // Each case overwrites Case.csv and reads it with a fresh QXFRFFile, so nothing carries over
    // from the case before.
    for (const Case& c : cases) {
        WriteMeasurement(L"\\Internal Disk\\FRF\\Case.csv", c.points, c.change);
        QXFRFFile file(L"FRF");
        FRFParams read;
        read.m_nGoodCoherence = 42;
        QXLib::Array<long> m, p, coh;
        double ms = 0, ps = 0, cs = 0;
        QXTest::LogCapture log;
        EXPECT_EQ(c.accepted, file.ReadScaled(L"\\Internal Disk\\FRF\\Case.csv", read, m, p, coh, ms, ps, cs))
            << c.what;
        // A refusal must be logged, must leave the preset 42 and must size no arrays.
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains("Damaged FRF file")) << c.what;
            EXPECT_EQ(42, read.m_nGoodCoherence) << c.what;
            EXPECT_EQ(0, m.GetNumElements()) << c.what;
        }
    }
}

TEST(QXFRFFile, InputChannelsTheToolDoesNotOfferAreDamage)
{
    QXTest::TempDeviceRoot root;
    QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF");
    WriteMeasurement(L"\\Internal Disk\\FRF\\Beam.csv", 401,
                     [](FRFParams& p) { p.SetInputChannels(FRFParams::eCH1CH2); });
    std::string text = root.ReadFile(L"\\Internal Disk\\FRF\\Beam.csv");
    // The trailing comma makes the match take the whole field, so the edit below replaces exactly
    // the channel text.
    const std::string from = "Input Channels,CH1&CH2,";
    ASSERT_NE(std::string::npos, text.find(from));
    text.replace(text.find(from), from.size(), "Input Channels,CH7,");
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\Beam.csv", text));
    QXFRFFile file(L"FRF");
    FRFParams read;
    QXLib::Array<double> points, m, p, c;
    QXTest::LogCapture log;
    // Read is the overload that fills double arrays. It rejects the file and logs the unknown
    // channel text.
    EXPECT_FALSE(file.Read(L"\\Internal Disk\\FRF\\Beam.csv", read, points, m, p, c));
    EXPECT_TRUE(log.Contains("Unknown input channels 'CH7'"));
}

// The coherence reads back no higher than the file holds it, so a line stored at the
// good-coherence level stays at it.
TEST(QXFRFFile, CoherenceReadsBackNoHigherThanStored)
{
    QXTest::TempDeviceRoot root;
    QXLib::FileSys::CreateFolder(L"\\Internal Disk\\FRF");
    FRFParams params;
    params.m_nNumLines = 400;
    QXLib::Array<double> points, magnitude, phase, coherence;
    for (int i = 0; i < 401; ++i) {
        points.Append(i * 2.5);
        magnitude.Append(1.0);
        phase.Append(0.0);
        coherence.Append(i % 2 ? 0.8 : 1.0);
    }
    QXFRFFile file(L"FRF");
    ASSERT_TRUE(file.Write(L"\\Internal Disk\\FRF\\Beam.csv", params, points, magnitude, phase, coherence));
    QXLib::Array<long> m, p, c;
    double ms = 0, ps = 0, cs = 0;
    ASSERT_TRUE(file.ReadScaled(L"\\Internal Disk\\FRF\\Beam.csv", params, m, p, c, ms, ps, cs));
    EXPECT_LE(c[1] * cs, 0.8);
    EXPECT_GT(c[1] * cs, 0.8 - 2 * cs);
    // Coherence 1.0 must land exactly on full scale.
    EXPECT_EQ(8388607, c[0]);
}
