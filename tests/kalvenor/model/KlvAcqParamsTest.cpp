/*
 * Tests KlvAcqParams: the defaults and their reset, RPM text in both directions, copying, the
 * channel hook's effect on the acquisition singleton's headphone output, CSV header rows and unit
 * text. Each test builds its own params object. The only state shared between tests is in
 * singletons: the DataAcquisitionIfc instance, whose headphone output one test changes, and the
 * platform instance, which supplies the unit ID row.
 */
#include <gtest/gtest.h>

#include "DataAcquisition.h"
#include "KlvAcqParams.h"
#include "QXLibPlat.h"
#include "QXMtCsv.h"
#include "TestSupport.h"

using namespace QXAqe;

namespace {

// Opens the engine's channel hook to the test.
class OpenParams : public KlvAcqParams {
public:
    using KlvAcqParams::SetChannel;
};

} // namespace

TEST(KlvAcqParams, DefaultsAndTheirReset)
{
    KlvAcqParams p;
    EXPECT_STREQ(p.GetSmartPtrLabel(), "KlvAcqParams::KlvAcqParams");
    EXPECT_EQ(p.GetLocationIndex(), -1);
    EXPECT_EQ(p.GetEnvelopeBand(), 0);
    EXPECT_EQ(p.GetRpm(), 0.0);
    EXPECT_EQ(p.RpmToStr(), QXLib::Str(L"0"));
    p.SetLocationIndex(7);
    p.SetEnvelopeBand(2);
    p.SetRpm(900.0);
    p.SetFMax(5000.0);
    // Four values are changed before SetDefaults, so each one can be seen to go back. FMax returns
    // to 1000, not to the 5000 set here.
    p.SetDefaults();
    EXPECT_EQ(p.GetLocationIndex(), -1);
    EXPECT_EQ(p.GetEnvelopeBand(), 0);
    EXPECT_EQ(p.GetRpm(), 0.0);
    EXPECT_EQ(p.GetFMax(), 1000.0);
}

TEST(KlvAcqParams, RpmText)
{
    KlvAcqParams p;
    struct Case { double rpm; const wchar_t* text; };
    // RpmToStr drops a zero fraction and rounds to two decimals: 1234.5678 becomes "1234.57",
    // while 0.5 stays "0.5".
    for (const Case& c : {Case{1500.0, L"1500"}, Case{1234.5678, L"1234.57"}, Case{0.5, L"0.5"}}) {
        p.SetRpm(c.rpm);
        EXPECT_EQ(p.RpmToStr(), QXLib::Str(c.text)) << c.rpm;
    }
    // RPM is set first so that the check after the loop shows every rejected string, including
    // nan, inf and null, leaves the stored value untouched.
    p.SetRpm(1500.0);
    for (const wchar_t* bad : {L"abc", L"", L"nan", L"inf"})
        EXPECT_FALSE(p.RpmFromStr(bad)) << QXLib::Str(bad).ToUtf8();
    EXPECT_FALSE(p.RpmFromStr(nullptr));
    EXPECT_EQ(p.GetRpm(), 1500.0);
    EXPECT_TRUE(p.RpmFromStr(L"1800"));
    EXPECT_EQ(p.GetRpm(), 1800.0);
}

TEST(KlvAcqParams, CopiesCarryOwnAndEngineSettings)
{
    KlvAcqParams p;
    p.SetLocationIndex(4);
    p.SetEnvelopeBand(3);
    p.SetRpm(2950.0);
    p.SetNumLines(1600);
    p.SetDetection(0, eDetPkPk);
    // Both the copy constructor and assignment are checked. The copies carry KlvAcqParams' own
    // fields and the acquisition settings, but their reference count is 0, not the source's.
    KlvAcqParams copy(p);
    KlvAcqParams assigned;
    assigned = p;
    for (const KlvAcqParams* c : {&copy, &assigned}) {
        EXPECT_EQ(c->GetLocationIndex(), 4);
        EXPECT_EQ(c->GetEnvelopeBand(), 3);
        EXPECT_EQ(c->GetRpm(), 2950.0);
        EXPECT_EQ(c->GetNumLines(), 1600);
        EXPECT_EQ(c->GetDetection(0), eDetPkPk);
        EXPECT_EQ(c->GetSmartPtrRefCnt(), 0);
    }
}

TEST(KlvAcqParams, ReadyingAChannelMutesItsPhysicalInput)
{
    DataAcquisition* daq = DataAcquisitionIfc::Instance();
    ASSERT_NE(daq, nullptr);
    // Headphone output of input 2 is turned on with gain 6, so muting shows as a change.
    ASSERT_TRUE(daq->SetHeadphoneOutput(2, 6, DataAcquisition::eHeadphoneOn));
    OpenParams p;
    // Channel 0 reads from physical input 2, the input whose headphone output was turned on above.
    p.SetInput(0, 2);
    EXPECT_FALSE(p.SetChannel(1)); // one channel only: nothing touched
    int gain = -1, state = -1;
    daq->GetHeadphoneOutput(2, gain, state);
    EXPECT_EQ(gain, 6);
    // Readying channel 0 mutes its physical input: the gain drops to 0 and the state becomes mute.
    EXPECT_TRUE(p.SetChannel(0));
    daq->GetHeadphoneOutput(2, gain, state);
    EXPECT_EQ(gain, 0);
    EXPECT_EQ(state, DataAcquisition::eHeadphoneMute);
}

TEST(KlvAcqParams, CsvRowsUseTheChannelsValuesUnderFirstChannelLabels)
{
    KlvAcqParams p;
    // Values go on channel 1 of two, yet the rows are labelled CH1. The channel argument of
    // WriteCsvParams picks whose values are written, not the label.
    p.SetNumChannels(2);
    p.SetSensitivity(1, 50.0);
    p.SetMeasUnits(1, eUnitsMmPerS);
    p.SetDisplayUnits(1, eUnitsMmPerS);
    p.SetDetection(1, eDetPeak);
    p.SetInput(1, 1);
    p.SetRpm(1500.0);
    QXMtCsv csv;
    p.WriteCsvParams(csv, 1);
    EXPECT_EQ(csv.GetText("Application"), QXLib::Str(L"KlV"));
    EXPECT_EQ(csv.GetText("Data Version"), QXLib::Str(L"2.00"));
    EXPECT_EQ(csv.GetText("Unit ID"), QXLib::Plat::Instance()->GetUnitIdStr());
    EXPECT_EQ(csv.GetText("RPM"), QXLib::Str(L"1500"));
    EXPECT_EQ(csv.GetText("Input Channels"), QXLib::Str(L"CH1"));
    EXPECT_EQ(csv.GetText("CH1 Sensor Sens"), QXLib::Str(L"50"));
    EXPECT_EQ(csv.GetText("CH1 Sensor Units"), QXLib::Str(L"mm/s"));
    EXPECT_EQ(csv.GetText("CH1 Detection"), QXLib::Str(L"Peak"));
    EXPECT_EQ(csv.GetText("Channel Input"), QXLib::Str(L"Y"));
    EXPECT_EQ(csv.GetText("CH1 Display Format"), QXLib::Str(L"FFT"));
    // Compared without case, so any capitalisation of N/A passes.
    EXPECT_TRUE(csv.GetText("CH1 dB Ref").CompareIC(L"N/A") == 0);
}

TEST(KlvAcqParams, SensorUnitsTextFallsBackToG)
{
    // Known codes map to their text. An unknown code such as 5 falls back to "g" and logs the bad
    // value.
    EXPECT_EQ(KlvAcqParams::SensorUnitsText(29), QXLib::Str(L"gE"));
    EXPECT_EQ(KlvAcqParams::SensorUnitsText(14), QXLib::Str(L"Volts (dc)"));
    QXTest::LogCapture log;
    EXPECT_EQ(KlvAcqParams::SensorUnitsText(5), QXLib::Str(L"g"));
    EXPECT_TRUE(log.Contains("Invalid m_eMeasUnits: 5"));
}
