/*
 * Tests FRFParams: the table mapping each input-channel choice to response, force and used
 * channels; the defaults; what UpdateDerivedSettings derives from list choices; and copies whose
 * labels stay bound to their own fields.
 */
#include <gtest/gtest.h>

#include "FRFParams.h"
#include "TestSupport.h"

using namespace FRFTool;

TEST(FRFParams, InputChannelTable)
{
    FRFParams p;
    struct Case {
        FRFParams::InputChannels choice;
        int responses, force, response0;
        bool used[4];
    } cases[] = {
        {FRFParams::eCH1, 1, 3, 0, {true, false, false, true}},
        {FRFParams::eCH2, 1, 0, 1, {true, true, false, false}},
        {FRFParams::eCH1CH2, 2, 3, 0, {true, true, false, true}},
        {FRFParams::eCH1CH2CH3, 3, 3, 0, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        p.SetInputChannels(c.choice);
        EXPECT_EQ(p.GetNumResponseChannels(), c.responses);
        EXPECT_EQ(p.GetForceChannel(), c.force);
        EXPECT_EQ(p.GetPhysicalChannel(0), c.response0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p.IsChannelUsed(i), c.used[i]) << c.choice << "," << i;
    }
    // Under eCH2, physical 3 is not a response and gives -1, while physical 1 is logical 0.
    p.SetInputChannels(FRFParams::eCH2);
    EXPECT_EQ(p.GetLogicalChannel(3), -1);
    EXPECT_EQ(p.GetLogicalChannel(1), 0);
}

TEST(FRFParams, DefaultsAndDerivedSettings)
{
    QXTest::TempDeviceRoot root;
    FRFParams p;
    EXPECT_EQ(p.m_eInputChannels, FRFParams::eCH1);
    EXPECT_EQ(p.m_nNumLines, 400);
    EXPECT_DOUBLE_EQ(p.m_dHighPassFilter, 0.16);
    EXPECT_EQ(p.m_nGoodCoherence, 80);
    EXPECT_EQ(p.m_strYAxisUnits, QXLib::Str(L"N/mm/sec"));

    p.m_eLines = FRFParams::eLines1600;
    p.m_eHammerInputRange = FRFParams::eRangeAutomatic;
    for (int i = 0; i < 4; ++i)
        p.m_aeResponseInputRanges[i] = static_cast<FRFParams::INPUT_RANGE>(5);
    // A fixed line choice sets 1600 lines, and a response-range choice of 5 gives a fixed mode
    // with a positive range.
    p.UpdateDerivedSettings();
    EXPECT_EQ(p.m_eLinesMode, FRFParams::eFixed);
    EXPECT_EQ(p.m_nNumLines, 1600);
    EXPECT_EQ(p.m_eResponseInputMode, FRFParams::eFixed);
    EXPECT_EQ(p.m_eHammerInputMode, FRFParams::eAutomatic);
    EXPECT_GT(p.m_adResponseRanges[0], 0.0);

    p.m_eLines = FRFParams::eLinesAutomatic;
    // Automatic lines keep the 1600 already set, and 300 yields 0.
    p.UpdateDerivedSettings();
    EXPECT_EQ(p.m_eLinesMode, FRFParams::eAutomatic);
    EXPECT_EQ(p.m_nNumLines, 1600);
    EXPECT_EQ(p.GetLinesValue(300), 0);
}

TEST(FRFParams, CopiesKeepTheirLabelsBoundToTheirOwnFields)
{
    FRFParams a;
    a.m_eMeasurement = FRFParams::eStiffness;
    FRFParams b(a);
    // Setting the copy's entry changes only the copy's field, not the original's.
    b.m_leMeasurement.SetValueFromString(L"Compliance");
    EXPECT_EQ(b.m_eMeasurement, FRFParams::eCompliance);
    EXPECT_EQ(a.m_eMeasurement, FRFParams::eStiffness);
    // Both card entries name the same folder and the same storage.
    b.m_leSaveTo.SetValueFromString(L"\\Storage Card\\FRF");
    EXPECT_NE(b.m_eSaveTo, FRFParams::eSaveInternal);
    EXPECT_EQ(b.GetSaveStorage(), 2);
}
