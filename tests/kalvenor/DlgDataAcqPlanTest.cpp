// The acquisition plan of a location: which directions are measured together, the triaxial
// sequence, one acquisition per envelope class the bands use, and the filter, lines, averages
// and channels of each.

#include <gtest/gtest.h>

#include "CWinApp.h"
#include "DlgDataAcq.h"
#include "KlvAcqParams.h"
#include "KlvApp.h"
#include "model/KlvMeasurementSetups.h"
#include "QXCommonSetup.h"
#include "QXLibPlat.h"
#include "TestSupport.h"

using namespace Kalvenor;

namespace {

// Each test builds a fresh application and setup, then reads the acquisition list that DlgDataAcq
// plans for a row when it is constructed. The page's window is never created.
class DlgDataAcqPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module path is set before the application is made, and the edition is reset so a
        // previous test's edition does not carry over.
        Ce::SetModuleFileName(L"/opt/Kalvenor");
        KlvApp::ResetEditionForTest();
        app = std::make_unique<KlvApp>(L"Klv");
        app->OnStarted();
        QXLib::Plat::Instance()->Reset();
    }
    void TearDown() override
    {
        // The application is destroyed first, then the module path and platform are put back for
        // the next test.
        app.reset();
        Ce::SetModuleFileName(L"");
        QXLib::Plat::Instance()->Reset();
    }
    QXKlv::Results& Results() { return *app->GetResults(); }
    // A setup of two locations with a plain band (10 .. 1000 Hz) and one of the given class.
    void MakeSetup(bool triaxial, int envClass)
    {
        QXKlv::Setup s;
        KlvTest::MakePlanSetup(s, triaxial, envClass);
        Results().SetSetup(s);
    }
    // Every planned params object is expected to be a KlvAcqParams.
    static KlvAcqParams& At(const DlgDataAcq& page, int i)
    {
        return *dynamic_cast<KlvAcqParams*>(page.GetParams()[i].Get());
    }

    // Declared before app, so the temporary device root outlives the application's destruction.
    QXTest::TempDeviceRoot root;
    std::unique_ptr<KlvApp> app;
};

TEST_F(DlgDataAcqPlanTest, HighPassFilterByLowestFrequencyAndEnvelopeClass)
{
    struct Case {
        double fMin;
        int env, code;
    };
    // For class 0 the code rises with the lowest frequency, and the cases sit on either side of
    // 0.36, 1.1, 2, 10 and 70 Hz. For classes 1 to 4, only one lowest frequency each is checked.
    const Case cases[] = {{0.0, 0, 0},  {0.35, 0, 0}, {0.36, 0, 1}, {1.09, 0, 1}, {1.1, 0, 2},  {2.0, 0, 3},
                          {9.9, 0, 3},  {10.0, 0, 5}, {69.9, 0, 5}, {70.0, 0, 7}, {500.0, 0, 7}, {5.0, 1, 4},
                          {5.0, 2, 6},  {5.0, 3, 8},  {0.1, 4, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(DlgDataAcq::ChooseHighPassFilter(c.fMin, c.env), c.code) << c.fMin << " class " << c.env;
}

TEST_F(DlgDataAcqPlanTest, TriaxialSequencesStorePositionsUnderTheirDirections)
{
    MakeSetup(true, 2);
    DlgDataAcq page(0, DlgDataAcq::k_nReturnToResults, nullptr);
    // expected[s][i] is the direction under which measuring position i of sequence s is stored.
    // Rows 3 to 5 are the second location, so 3 is added.
    const int expected[6][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0}, {0, 2, 1}, {1, 0, 2}};
    for (int s = 0; s < 6; ++s)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(page.GetTriaxMeasIndex(3 + i, s), 3 + expected[s][i]) << s << " " << i;
    QXTest::LogCapture log;
    // An unknown sequence is logged and the row comes back unchanged.
    EXPECT_EQ(page.GetTriaxMeasIndex(4, 6), 4);
    EXPECT_TRUE(log.Contains("Invalid triax sequence: 6"));
}

TEST_F(DlgDataAcqPlanTest, TriaxialLocationPlansEachAxisPerEnvelopeClass)
{
    MakeSetup(true, 2);
    Results().SetTriaxSequence(3);
    // Row 4 lies within rows 3 to 5, so the whole location is planned. Three axes times two
    // classes give 6 params, plain then envelope for each axis.
    DlgDataAcq page(4, DlgDataAcq::k_nReturnToResults, nullptr); // any row of location 2
    ASSERT_EQ(page.GetParams().GetNumElements(), 6);
    const int stored[3] = {5, 4, 3}; // sequence 3: positions 0, 1, 2 go to directions 2, 1, 0
    // Params 2·axis and 2·axis+1 are the plain and envelope acquisitions of the same axis and
    // share its stored row.
    for (int axis = 0; axis < 3; ++axis) {
        const KlvAcqParams& plain = At(page, 2 * axis);
        const KlvAcqParams& envelope = At(page, 2 * axis + 1);
        SCOPED_TRACE(axis);
        EXPECT_EQ(plain.GetLocationIndex(), stored[axis]);
        EXPECT_EQ(envelope.GetLocationIndex(), stored[axis]);
        EXPECT_EQ(plain.GetInput(0), axis);
        EXPECT_EQ(plain.GetEnvelopeBand(), 0);
        EXPECT_EQ(plain.GetMeasType(0), QXAqe::eMeasTypeBaseband);
        EXPECT_EQ(plain.GetNumAverages(), 6);
        EXPECT_EQ(plain.GetNumLines(), 800);
        EXPECT_EQ(plain.GetHighPassFilter(0), 5); // lowest edge 10 Hz
        EXPECT_EQ(plain.GetFMax(), 1000.0);
        EXPECT_EQ(envelope.GetEnvelopeBand(), 2);
        EXPECT_EQ(envelope.GetMeasType(0), QXAqe::eMeasTypeEnvelope);
        EXPECT_EQ(envelope.GetNumAverages(), 1);
        EXPECT_EQ(envelope.GetNumLines(), 1600);
        // 6 is the code that ChooseHighPassFilter gives for envelope class 2.
        EXPECT_EQ(envelope.GetHighPassFilter(0), 6);
        EXPECT_EQ(plain.GetNumChannels(), 1);
        EXPECT_EQ(plain.GetTriggerType(), 0); // no speed measurement set
    }
}

TEST_F(DlgDataAcqPlanTest, SingleDirectionAndProcessRows)
{
    MakeSetup(false, 0); // both bands plain: one acquisition
    // There is one row per location and direction. The last row gets a single acquisition on input
    // 0, since both bands are plain.
    const int rows = Results().GetNumLocations() * Results().GetNumDirections();
    DlgDataAcq one(rows - 1, DlgDataAcq::k_nReturnToResults, nullptr);
    ASSERT_EQ(one.GetParams().GetNumElements(), 1);
    EXPECT_EQ(At(one, 0).GetLocationIndex(), rows - 1);
    EXPECT_EQ(At(one, 0).GetInput(0), 0);

    // A row past the last location is still planned, with its index kept as given.
    DlgDataAcq beyond(rows + 2, DlgDataAcq::k_nReturnToResults, nullptr);
    ASSERT_EQ(beyond.GetParams().GetNumElements(), 1);
    EXPECT_EQ(At(beyond, 0).GetLocationIndex(), rows + 2);
}

TEST_F(DlgDataAcqPlanTest, SecondAxisTakesTwoChannelsOnPlatformFive)
{
    MakeSetup(true, 0);
    QXLib::Plat::Instance()->SetPlatformType(5);
    DlgDataAcq page(0, DlgDataAcq::k_nReturnToResults, nullptr);
    // Envelope class 0 adds no envelope acquisition, so three axes give three params.
    ASSERT_EQ(page.GetParams().GetNumElements(), 3);
    EXPECT_EQ(At(page, 0).GetNumChannels(), 1);
    EXPECT_EQ(At(page, 1).GetNumChannels(), 2);
    EXPECT_EQ(At(page, 1).GetInput(0), 1);
    EXPECT_EQ(At(page, 1).GetInput(1), 1);
}

TEST_F(DlgDataAcqPlanTest, IcpPoweringFollowsTheCommonSetting)
{
    MakeSetup(false, 0);
    struct Case {
        QXCommonSetup::IcpMode mode;
        bool required;
        int powering;
    };
    // In automatic mode the powering follows whether the results require ICP; Off and On override
    // that either way.
    for (const Case& c : {Case{QXCommonSetup::eIcpAutomatic, true, 1}, Case{QXCommonSetup::eIcpAutomatic, false, 2},
                          Case{QXCommonSetup::eIcpOff, true, 2}, Case{QXCommonSetup::eIcpOn, false, 1}}) {
        QXCommonSetup::Instance()->SetIcpMode(c.mode);
        c.required ? Results().SetIcpPowered() : Results().ClearIcpPowered();
        DlgDataAcq page(0, DlgDataAcq::k_nReturnToResults, nullptr);
        ASSERT_EQ(page.GetParams().GetNumElements(), 1);
        EXPECT_EQ(At(page, 0).GetIcpPowering(0), c.powering) << c.mode << " " << c.required;
    }
    // The common setup outlives the test, so its ICP mode is put back.
    QXCommonSetup::Instance()->SetIcpMode(QXCommonSetup::eIcpAutomatic);
}

TEST_F(DlgDataAcqPlanTest, NoBandsGivesNoPlan)
{
    QXKlv::Setup s;
    // With zero bands, no acquisition is planned.
    s.SetNumBands(0);
    Results().SetSetup(s);
    DlgDataAcq page(0, DlgDataAcq::k_nReturnToResults, nullptr);
    EXPECT_EQ(page.GetParams().GetNumElements(), 0);
}

} // namespace
