#include <gtest/gtest.h>

#include "FRFParams.h"
#include "QXFRFFile.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

using namespace FRFTool;

namespace {

QXLib::Array<long> Counts(std::initializer_list<long> values)
{
    QXLib::Array<long> a;
    for (long v : values)
        a.Append(v);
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
    const QXLib::Array<long> mag = Counts({0, 4194304, 8388607});
    const QXLib::Array<long> phase = Counts({-8388607, 0, 4194304});
    const QXLib::Array<long> coh = Counts({8388607, 6710886, 0});
    ASSERT_TRUE(file.WriteScaled(L"\\Internal Disk\\FRF\\Beam-X.csv", written, mag, phase, coh, 2.0 / 8388607.0,
                                 180.0 / 8388607.0, 1.0 / 8388607.0));

    FRFParams read;
    QXLib::Array<long> m, p, c;
    double ms = 0, ps = 0, cs = 0;
    ASSERT_TRUE(file.ReadScaled(L"\\Internal Disk\\FRF\\Beam-X.csv", read, m, p, c, ms, ps, cs));
    EXPECT_EQ(read.m_eInputChannels, FRFParams::eCH1CH2);
    EXPECT_EQ(read.m_eMeasurement, FRFParams::eAccelereance);
    EXPECT_EQ(read.m_nGoodCoherence, 65);
    EXPECT_DOUBLE_EQ(read.m_dHammerSensitivity, 2.25);
    ASSERT_EQ(m.GetNumElements(), 3);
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
    in.Append(-2.5 * 5.0 / 8388607.0);
    QXLib::Array<long> out;
    double scale = 0.0;
    ASSERT_TRUE(file.ToScaled(in, out, scale));
    EXPECT_DOUBLE_EQ(scale, 5.0 / 8388607.0);
    EXPECT_EQ(out[1], 8388607);
    EXPECT_EQ(out[2], -3);
}
