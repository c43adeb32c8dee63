/*
 * Checks the defaults of QXDataAcqParamsStr, the fmax choices and display conversion for each
 * frequency type, and that each labelled enum writes into the field of the object that owns it,
 * including in a copy.
 */
#include <gtest/gtest.h>

#include "QXDataAcqParamsStr.h"
#include "TestSupport.h"

TEST(QXDataAcqParams, DefaultsAndFmaxChoicesPerFrequencyType)
{
    QXDataAcqParamsStr p;
    EXPECT_EQ(1000, p.m_nIntParam);
    EXPECT_EQ(DataAcquisition::eAutorangeOneShot, p.m_eAutorangeMode);
    EXPECT_EQ(QXAfe::Enums::eTrigFreeRun, p.m_eTrigSource);
    EXPECT_EQ(DataAcquisition::eAvgExponential, p.m_eAvgType);
    EXPECT_EQ(400, p.m_nNumLines);
    EXPECT_EQ(QXDataAcqParams::eBinZeroingOff, p.m_eBinZeroing);
    EXPECT_EQ(41, p.GetFmaxList()->GetNumElements());

    p.SetFrequencyType(QXDataAcqParams::eOrders);
    const auto orders = p.GetFmaxList();
    ASSERT_EQ(9, orders->GetNumElements());
    // The orders list has nine choices, the last being 200, and its minimum is 1.
    EXPECT_EQ(200.0, (*orders)[8]);
    EXPECT_EQ(1.0, p.GetMinFmax());

    p.SetFrequencyType(QXDataAcqParams::eCPM);
    // Under CPM the display value is 60 times the stored one, and the conversion reverses exactly.
    EXPECT_EQ(60000.0, p.ToDisplayFrequency(1000.0));
    EXPECT_EQ(1000.0, p.FromDisplayFrequency(60000.0));

    QXTest::LogCapture log;
    // An unknown type 5 behaves like the default: 41 choices, a maximum of 80000 and an unchanged
    // display value, and it logs the invalid type.
    p.SetFrequencyType(static_cast<QXDataAcqParams::FrequencyType>(5));
    EXPECT_EQ(1000.0, p.ToDisplayFrequency(1000.0));
    EXPECT_EQ(41, p.GetFmaxList()->GetNumElements());
    EXPECT_EQ(80000.0, p.GetMaxFmax());
    EXPECT_TRUE(log.Contains("Invalid GetFrequencyType: 5"));
}

TEST(QXDataAcqParams, LabelsReadTextBackIntoTheBoundFieldAlsoInACopy)
{
    QXDataAcqParamsStr p;
    p.m_leDisplayUnits.SetValueFromString(L"mm/s\u00B2");
    EXPECT_EQ(DataAcquisition::eDisplayMMS2, p.m_eDisplayUnits);
    p.m_leTrigSource.SetValueFromString(L"Laser Tach");
    EXPECT_EQ(QXAfe::Enums::eTrigTTL, p.m_eTrigSource);
    p.m_leDetection.SetValueFromString(L"True Peak-Peak");
    EXPECT_EQ(DataAcquisition::eDetTruePkPk, p.m_eDetection);

    // Changing the copy's window label moves only copy.m_eWindow. This shows the copy's labels are
    // bound to the copy's fields.
    QXDataAcqParamsStr copy(p);
    copy.m_leWindow.SetValueFromString(L"Rect");
    EXPECT_EQ(DataAcquisition::eWindowRect, copy.m_eWindow);
    EXPECT_EQ(DataAcquisition::eWindowHanning, p.m_eWindow) << "the copy's labels belong to the copy";
    EXPECT_EQ(DataAcquisition::eDisplayMMS2, copy.m_eDisplayUnits);
}
