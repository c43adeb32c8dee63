// The measurement on its own, without a page: the simulated instrument's hammer (200 N every
// 2 s on input 0) strikes its structure (first mode at 85 Hz, read on input 1), and the test
// takes the engine's blocks on the virtual clock and hands them to the measurement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DaqTestSupport.h"
#include "FRFDoc.h"
#include "FRFMeasurement.h"
#include "FRFParams.h"
#include "QXLibMath.h"
#include "QXLibSingleton.h"
#include "TestSupport.h"

using namespace FRFTool;

namespace {

class FRFMeasurementTest : public ::testing::Test, public QXTest::DaqFixture {
protected:
    void SetUp() override
    {
        QXLib::SingletonManager::Instance()->Reset();
        DataAcquisitionIfc::SetAvailable(true);
        // The force on input 0 and the response on input 1, ranges set by hand.
        m_params.SetInputChannels(FRFParams::eCH2);
        m_params.m_eHammerInputMode = m_params.m_eResponseInputMode = m_params.m_eLinesMode = FRFParams::eFixed;
        m_params.m_dHammerRange = 500.0;
        m_params.m_adResponseRanges.FillWith(50.0);
        m_params.m_ePreview = FRFParams::eAutoAccept;
        m_params.m_nNumAverages = 3;
    }
    void TearDown() override { QXLib::SingletonManager::Instance()->Reset(); }

    // Sets the engine up for the measurement and starts it with the ranges of the run, or
    // with ranges so wide that nothing clips and only the measurement's own limits judge.
    void Start(FRFMeasurement& measurement, bool wideRanges = false)
    {
        ASSERT_EQ(FRFMeasurement::eChannelsSet, measurement.SetupChannels());
        const QXLib::Array<int> ranges = measurement.PrepareRun();
        for (int k = 0; k < ranges.GetNumElements(); ++k)
            Daq().SetInputRange(k, wideRanges ? DataAcquisition::k_nMaxRangeMv : ranges[k]);
        ASSERT_TRUE(Daq().Start());
    }

    // Blocks until one does more than wait for a hit.
    FRFBlockOutcome NextEvent(FRFMeasurement& measurement)
    {
        for (int block = 0; block < 40; ++block) {
            if (!NextBlock())
                break;
            const FRFBlockOutcome outcome = measurement.ProcessBlock();
            if (outcome.kind != FRFBlockOutcome::eNothing && outcome.kind != FRFBlockOutcome::eNoHit &&
                outcome.kind != FRFBlockOutcome::eCollecting)
                return outcome;
        }
        ADD_FAILURE() << "no hit came";
        return {};
    }

    QXTest::TempDeviceRoot m_root;
    FRFParams m_params;
};

// What the document holds is the chain's stored result, and that is the chain's result in
// doubles to within one step of its scale; the FRF peaks at the structure's first mode.
void ExpectDocumentHoldsTheChainsResult(FRFDoc& doc, const FRFMeasurement& measurement, double fmax)
{
    const FRFHitChain::Result& result = measurement.GetChain().GetResult(0);
    const QXLib::Array<long>& stored = doc.GetMagnitude(0);
    ASSERT_EQ(static_cast<int>(result.magnitude.size()), stored.GetNumElements());
    const double scale = doc.GetMagnitudeScale(0);
    int peak = 0;
    const double lineHz = fmax / measurement.GetFRFLines();
    for (int i = 0; i < stored.GetNumElements(); ++i) {
        ASSERT_EQ(result.storedMagnitude[static_cast<std::size_t>(i)], stored[i]) << i;
        ASSERT_NEAR(result.magnitude[static_cast<std::size_t>(i)], stored[i] * scale, scale) << i;
        if (i * lineHz > 50.0 && i * lineHz < 150.0 && stored[i] > stored[peak])
            peak = i;
    }
    EXPECT_NEAR(85.0, peak * lineHz, 5.0);
}

TEST_F(FRFMeasurementTest, AHitIsAveragedOnlyAsItsAcceptanceSays)
{
    struct Case {
        const char* name;
        FRFParams::PREVIEW acceptance;
        bool accept; // the user's answer under manual acceptance
        FRFBlockOutcome::Kind first;
        int averagesAfterFirst;
    };
    const Case cases[] = {
        {"automatic acceptance", FRFParams::eAutoAccept, true, FRFBlockOutcome::eHitAveraged, 1},
        {"manual, accepted", FRFParams::eManual, true, FRFBlockOutcome::eHitToAccept, 1},
        {"manual, rejected", FRFParams::eManual, false, FRFBlockOutcome::eHitToAccept, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Daq().ResetForTests();
        m_params.m_ePreview = c.acceptance;
        FRFDoc doc;
        FRFMeasurement measurement(m_params, &doc);
        Start(measurement);
        const FRFBlockOutcome first = NextEvent(measurement);
        ASSERT_EQ(c.first, first.kind);
        if (first.kind == FRFBlockOutcome::eHitToAccept) {
            EXPECT_EQ(0, measurement.GetAveragesDone()) << "nothing is averaged before the answer";
            // Under manual acceptance the FRF is shown only with the last average in.
            if (c.accept) {
                EXPECT_FALSE(measurement.AcceptHit());
            }
        } else {
            EXPECT_TRUE(first.bShowResults);
        }
        EXPECT_EQ(c.averagesAfterFirst, measurement.GetAveragesDone());
        // The next hit is prepared afresh whatever happened to this one.
        EXPECT_EQ(c.first, NextEvent(measurement).kind);
        if (c.averagesAfterFirst > 0) {
            measurement.StoreResults();
            ExpectDocumentHoldsTheChainsResult(doc, measurement, m_params.m_dFmax);
        }
        Daq().Stop();
    }
}

TEST_F(FRFMeasurementTest, AnOverRangeHitIsReportedWithItsInputAndNotAveraged)
{
    struct Case {
        const char* name;
        double hammerRange, responseRange;
        int input;
    };
    const Case cases[] = {
        {"the 200 N hit on a 100 N range", 100.0, 50.0, 0},
        {"the response on a range it exceeds", 500.0, 1e-6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Daq().ResetForTests();
        m_params.m_dHammerRange = c.hammerRange;
        m_params.m_adResponseRanges.FillWith(c.responseRange);
        FRFDoc doc;
        FRFMeasurement measurement(m_params, &doc);
        Start(measurement, true);
        const FRFBlockOutcome outcome = NextEvent(measurement);
        EXPECT_EQ(FRFBlockOutcome::eOverRange, outcome.kind);
        EXPECT_EQ(c.input, outcome.nInput);
        EXPECT_EQ(0, measurement.GetAveragesDone());
        Daq().Stop();
    }
}

TEST_F(FRFMeasurementTest, EveryContinuousBlockIsAveragedIntoTheContinuousChain)
{
    m_params.m_eAcqMode = FRFParams::eContinuous;
    m_params.m_adResponseRanges.FillWith(500.0); // the force input's range too: no block over it
    FRFDoc doc;
    FRFMeasurement measurement(m_params, &doc);
    Start(measurement, true);
    for (int block = 1; block <= 3; ++block) {
        ASSERT_EQ(FRFBlockOutcome::eContinuousAveraged, NextEvent(measurement).kind) << block;
        EXPECT_EQ(block, measurement.GetResultChain().GetAverages());
    }
    measurement.StoreResults();
    EXPECT_EQ(static_cast<int>(measurement.GetResultChain().GetResult(0).storedMagnitude.size()),
              doc.GetMagnitude(0).GetNumElements());
    EXPECT_GT(doc.GetMagnitude(0).GetNumElements(), 0);
    Daq().Stop();
}

TEST_F(FRFMeasurementTest, ThreePreviewHitsChooseTheRangesAndTheMeasurementGoesOn)
{
    m_params.m_eHammerInputMode = m_params.m_eResponseInputMode = FRFParams::eAutomatic;
    FRFDoc doc;
    FRFMeasurement measurement(m_params, &doc);
    ASSERT_TRUE(measurement.IsPreview());
    Start(measurement);
    EXPECT_EQ(FRFBlockOutcome::ePreviewHit, NextEvent(measurement).kind);
    EXPECT_EQ(FRFBlockOutcome::ePreviewHit, NextEvent(measurement).kind);
    const FRFBlockOutcome last = NextEvent(measurement);
    EXPECT_EQ(FRFBlockOutcome::ePreviewComplete, last.kind);
    EXPECT_TRUE(last.bPreview);
    EXPECT_EQ(3, measurement.GetPreviewHits());

    measurement.ApplyAutoSetup();
    // A 200 N peak and half as much again: the next 1-2-5 step is 500 N.
    EXPECT_EQ(500.0, m_params.m_dHammerRange);
    EXPECT_EQ(500.0, m_params.m_dAutoHammerRange) << "remembered for the next measurement";
    EXPECT_GT(m_params.m_adResponseRanges[1], 0.0);

    Daq().Stop();
    measurement.EndPreview();
    EXPECT_FALSE(measurement.IsPreview());
    EXPECT_EQ(0, measurement.GetAveragesDone());
    Start(measurement);
    EXPECT_EQ(FRFBlockOutcome::eHitAveraged, NextEvent(measurement).kind);
    EXPECT_EQ(1, measurement.GetAveragesDone());
    Daq().Stop();
}

} // namespace
