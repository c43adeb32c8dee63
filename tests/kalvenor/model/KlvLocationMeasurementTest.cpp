// The measurement of one location without a page: the plan a setup asks for, a run on the
// simulated machine polled as the page's timer does, graded results, kept spectra by the save
// grade, and a block without a spectrum that stops the evaluation.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "KlvAcqParams.h"
#include "KlvBlockEvaluation.h"
#include "KlvLocationMeasurement.h"
#include "KlvMeasurementSetups.h"
#include "KlvTachoTrigger.h"
#include "QXAqeEngine.h"
#include "QXCommonSetup.h"
#include "QXKlvResults.h"
#include "QXLibFileSys.h"
#include "QXLibPlat.h"
#include "QXMtCsv.h"
#include "TestSupport.h"

namespace {

constexpr double k_dG = 9.80665;
constexpr double k_dRpm = 1500.0; // 25 Hz
const wchar_t* const kResultsFolder = L"\\Internal Disk\\Analyser\\Kalv";

// RMS velocity in mm/s of a sine of peakG at hz: 0.05 g at 25 Hz gives
// 0.05·9.80665·1000/(2π·25)/√2 ≈ 2.21 mm/s.
double VelocityRms(double peakG, double hz) { return peakG * k_dG * 1000.0 / (2.0 * std::numbers::pi * hz) / std::sqrt(2.0); }

class FakeTachoTrigger : public KlvTachoTrigger {
public:
    // Records each call's arguments and returns 2.7, so the test can see that level reach every
    // acquisition's trigger.
    double FindLevel(double fFixedLevel, int nSource, int nEdge, int nMode, double, double) override
    {
        ++calls;
        fixed = fFixedLevel;
        source = nSource;
        edge = nEdge;
        mode = nMode;
        return 2.7;
    }
    int calls = 0, source = -1, edge = -1, mode = -1;
    double fixed = 0.0;
};

// What the page hears and does: once done it has the blocks evaluated; a second poll from
// there stands for the timer ticks a message box lets through.
class Recorder : public KlvLocationMeasurement::Listener {
public:
    void OnMeasurementStage(KlvLocationMeasurement::Stage stage) override { stages.push_back(stage); }
    // complete keeps Evaluate's result. The Poll right after it checks that a poll following
    // completion does not report done a second time.
    void OnMeasurementDone() override
    {
        ++done;
        complete = measurement->Evaluate();
        measurement->Poll();
    }
    KlvLocationMeasurement* measurement = nullptr;
    std::vector<KlvLocationMeasurement::Stage> stages;
    int done = 0;
    bool complete = false;
};

class KlvLocationMeasurementTest : public ::testing::Test {
protected:
    KlvLocationMeasurementTest() : results(kResultsFolder) {}
    void SetUp() override
    {
        // The results object writes kept spectra into these folders, so they must exist before a
        // run.
        QXLib::Plat::Instance()->Reset();
        ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Analyser"));
        ASSERT_TRUE(QXLib::FileSys::CreateFolder(kResultsFolder));
        QXAqe::Engine::Instance()->ResetSimulation();
        QXAqe::Machine m;
        m.dRpm = k_dRpm;
        // The first list holds tone peaks at running speed and its second order, as the expected
        // results at 25 and 50 Hz show: input 0 carries 0.05 g and 0.02 g.
        m.astInputs[0] = {{0.05 * k_dG, 0.02 * k_dG}, 0.0, 0.0005 * k_dG};
        m.astInputs[1] = {{0.10 * k_dG, 0.03 * k_dG}, 0.3 * k_dG, 0.0005 * k_dG};
        m.astInputs[2] = {{0.25 * k_dG}, 2.0 * k_dG, 0.001 * k_dG};
        QXAqe::Engine::Instance()->SetMachine(m);
    }
    void TearDown() override
    {
        // QXCommonSetup is a singleton that one test changes, so its speed and trigger settings
        // are put back here.
        QXAqe::Engine::Instance()->ResetSimulation();
        QXCommonSetup* common = QXCommonSetup::Instance();
        common->SetSpeedMeas(QXCommonSetup::eSpeedMeasInactive);
        common->SetTriggerSetup(QXCommonSetup::eTriggerFixed);
        common->SetTriggerSlope(QXCommonSetup::eSlopePositive);
        QXLib::Plat::Instance()->Reset();
    }
    void MakePlanSetup(bool triaxial, int envClass, int sequence)
    {
        QXKlv::Setup s;
        KlvTest::MakePlanSetup(s, triaxial, envClass);
        s.SetTriaxSequence(sequence);
        results.SetSetup(s);
    }
    // X grades 0, Y 1, Z 2 on the machine above.
    void MakeRunSetup(int saveGrade)
    {
        QXKlv::Setup s;
        KlvTest::MakeGradedTriaxialSetup(s, saveGrade);
        results.SetSetup(s);
        // Old temp files are removed, so Kept sees only this run's spectra.
        QXKlv::Results::DeleteTempFiles(kResultsFolder);
    }
    // Starts the location and polls every 10 ms, as the page's timer does, until evaluated.
    void Run(KlvLocationMeasurement& m, Recorder& heard)
    {
        heard.measurement = &m;
        m.SetListener(&heard);
        ASSERT_TRUE(m.Plan(0));
        ASSERT_TRUE(m.Start());
        // RunUntil polls until the listener has heard done. Stop follows, so the idle stage and
        // dark LEDs can be checked afterwards.
        ASSERT_TRUE(QXTest::RunUntil([&] {
            m.Poll();
            return heard.done > 0;
        }));
        m.Stop();
    }
    static const KlvAcqParams& At(const KlvLocationMeasurement& m, int i)
    {
        // GetParams holds base-class pointers; the cast reaches the Klv-specific fields.
        return *dynamic_cast<const KlvAcqParams*>(m.GetParams()[i].Get());
    }
    static bool Kept(const wchar_t* name) { return QXLib::FileSys::IsFile(QXLib::FileSys::Join(kResultsFolder, name)); }

    QXTest::TempDeviceRoot root;
    QXTest::VirtualClock clock;
    QXKlv::Results results;
};

TEST_F(KlvLocationMeasurementTest, PlanHoldsOneAcquisitionPerDirectionAndEnvelopeClass)
{
    struct Acq {
        int stored, env, filter, lines, averages, input;
    };
    struct Case {
        const char* name;
        bool triaxial;
        int envClass, sequence, measIdx;
        std::vector<Acq> expected;
    };
    // A plain band needs one baseband acquisition. An envelope class adds an envelope acquisition
    // with its own filter, lines and averages. A triaxial location repeats the pair for each of
    // the three inputs.
    const Case cases[] = {
        // Both bands plain: one acquisition from the lowest edge, 5 Hz.
        {"plain", false, 0, 0, 1, {{1, 0, 3, 800, 6, 0}}},
        {"plain and gE2", false, 2, 0, 1, {{1, 0, 5, 800, 6, 0}, {1, 2, 6, 1600, 1, 0}}},
        // Sequence 3 stores positions 0, 1, 2 of location 2 under directions 2, 1, 0.
        {"triaxial gE4",
         true,
         4,
         3,
         4,
         {{5, 0, 5, 800, 6, 0}, {5, 4, 12, 1600, 1, 0}, {4, 0, 5, 800, 6, 1}, {4, 4, 12, 1600, 1, 1},
          {3, 0, 5, 800, 6, 2}, {3, 4, 12, 1600, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakePlanSetup(c.triaxial, c.envClass, c.sequence);
        KlvLocationMeasurement m(results, nullptr);
        ASSERT_TRUE(m.Plan(c.measIdx));
        ASSERT_EQ(m.GetNumAcquisitions(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < m.GetNumAcquisitions(); ++i) {
            const KlvAcqParams& p = At(m, i);
            const Acq& e = c.expected[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(p.GetLocationIndex(), e.stored);
            EXPECT_EQ(p.GetEnvelopeBand(), e.env);
            EXPECT_EQ(p.GetMeasType(0), e.env == 0 ? QXAqe::eMeasTypeBaseband : QXAqe::eMeasTypeEnvelope);
            EXPECT_EQ(p.GetHighPassFilter(0), e.filter);
            EXPECT_EQ(p.GetNumLines(), e.lines);
            EXPECT_EQ(p.GetNumAverages(), e.averages);
            EXPECT_EQ(p.GetInput(0), e.input);
            // For a triaxial setup the direction is the stored index modulo 3; otherwise it is 0.
            EXPECT_EQ(m.GetDirectionOfAcquisition(i), c.triaxial ? e.stored % 3 : 0);
            EXPECT_EQ(p.GetTriggerType(), 0); // no speed measurement
        }
        // An index past the last acquisition gives -1.
        EXPECT_EQ(m.GetDirectionOfAcquisition(m.GetNumAcquisitions()), -1);
    }
}

TEST_F(KlvLocationMeasurementTest, RowsBeyondTheLocationsAndSetupsWithoutBands)
{
    MakePlanSetup(false, 0, 0);
    const int rows = results.GetNumLocations() * results.GetNumDirections();
    KlvLocationMeasurement process(results, nullptr);
    // A row beyond locations × directions still plans, and keeps its index as the stored one.
    ASSERT_TRUE(process.Plan(rows + 1));
    ASSERT_EQ(process.GetNumAcquisitions(), 1);
    EXPECT_EQ(At(process, 0).GetLocationIndex(), rows + 1);

    QXKlv::Setup none;
    none.SetNumBands(0);
    results.SetSetup(none);
    KlvLocationMeasurement empty(results, nullptr);
    // A setup without bands plans nothing, and Plan reports failure.
    EXPECT_FALSE(empty.Plan(0));
    EXPECT_EQ(empty.GetNumAcquisitions(), 0);
}

TEST_F(KlvLocationMeasurementTest, SpeedMeasurementAsksTheProgramForTheTachoLevel)
{
    MakePlanSetup(false, 2, 0);
    QXCommonSetup* common = QXCommonSetup::Instance();
    common->SetSpeedMeas(QXCommonSetup::eSpeedMeasHz);
    common->SetTriggerSetup(QXCommonSetup::eTriggerAutomatic);
    common->SetTriggerSlope(QXCommonSetup::eSlopeNegative);
    FakeTachoTrigger tacho;
    KlvLocationMeasurement m(results, &tacho);
    ASSERT_TRUE(m.Plan(0));
    ASSERT_EQ(m.GetNumAcquisitions(), 2);
    // FindLevel is asked once per acquisition, with the negative slope passed as edge 2.
    EXPECT_EQ(tacho.calls, 2); // once per acquisition
    EXPECT_EQ(tacho.source, 2);
    EXPECT_EQ(tacho.edge, 2); // negative slope
    EXPECT_EQ(tacho.mode, KlvTachoTrigger::k_nModeAutomatic);
    EXPECT_EQ(tacho.fixed, common->GetFixedTriggerLevel());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(At(m, i).GetTriggerType(), 2);
        EXPECT_EQ(At(m, i).GetTriggerSlope(), 1);
        EXPECT_EQ(At(m, i).GetTriggerLevel(), 2.7);
        EXPECT_EQ(At(m, i).GetTriggerHysteresis(), 1.25);
    }
    // Without the program's trigger set-up the fixed level stands.
    KlvLocationMeasurement alone(results, nullptr);
    ASSERT_TRUE(alone.Plan(0));
    EXPECT_EQ(At(alone, 0).GetTriggerLevel(), common->GetFixedTriggerLevel());
}

TEST_F(KlvLocationMeasurementTest, SpectrumIsKeptAtOrAboveTheSaveGrade)
{
    struct Case {
        int saveGrade, grade;
        bool kept;
    };
    // Save grade -1 keeps nothing. Otherwise a spectrum is kept when its grade reaches the save
    // grade, and grade -1 counts as reaching 0 but not 1.
    const Case cases[] = {{-1, 2, false}, {-1, -1, false}, {0, -1, true}, {0, 0, true}, {1, -1, false},
                          {1, 0, false},  {1, 1, true},    {1, 2, true},  {2, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(KlvBlockEvaluation::IsKept(c.saveGrade, c.grade), c.kept) << c.saveGrade << " " << c.grade;
}

TEST_F(KlvLocationMeasurementTest, PolledRunGradesEveryAxisAndKeepsItsWorstSpectra)
{
    MakeRunSetup(1);
    KlvLocationMeasurement m(results, nullptr);
    Recorder heard;
    Run(m, heard);

    EXPECT_TRUE(heard.complete);
    EXPECT_EQ(heard.done, 1); // the poll from the end did not tell it again
    EXPECT_NE(std::find(heard.stages.begin(), heard.stages.end(), KlvLocationMeasurement::eStageAcquiring),
              heard.stages.end());
    // Six blocks arrive, two for each of the three axes.
    EXPECT_EQ(m.GetNumBlocksReceived(), 6);

    // Each axis' result is the root-sum-square of its tones' RMS velocities. For X that is
    // hypot(2.21, 0.44) ≈ 2.25 mm/s, checked to within 6%.
    const double expected[3] = {std::hypot(VelocityRms(0.05, 25), VelocityRms(0.02, 50)),
                                std::hypot(VelocityRms(0.10, 25), VelocityRms(0.03, 50)), VelocityRms(0.25, 25)};
    for (int dir = 0; dir < 3; ++dir) {
        int grade = -9;
        EXPECT_NEAR(results.GetResult(dir, 0, &grade), expected[dir], 0.06 * expected[dir]) << dir;
        EXPECT_EQ(grade, dir) << dir;
        EXPECT_TRUE(results.IsTaken(dir));
    }
    // The running speed found for the location is within 1 rpm of the simulated machine's.
    EXPECT_NEAR(results.GetLocationRunningSpeed(0), k_dRpm, 1.0);
    // Save grade 1: X (grade 0 in both bands) keeps nothing; Y and Z keep what reached it.
    EXPECT_FALSE(Kept(L"010000.tmp"));
    EXPECT_FALSE(Kept(L"010003.tmp"));
    EXPECT_TRUE(Kept(L"010100.tmp"));
    EXPECT_TRUE(Kept(L"010200.tmp"));
    EXPECT_TRUE(Kept(L"010203.tmp"));
    // The envelope spectrum is kept at the export's detection, in envelope display units; the
    // baseband one keeps the acquisition's detection.
    KlvAcqParams envelope;
    // This one-channel object only produces the expected Detection and Display Units text.
    envelope.SetNumChannels(1);
    envelope.SetDetection(0, 2);
    envelope.SetDisplayUnits(0, 29);
    QXMtCsv kept;
    ASSERT_TRUE(kept.Read(QXLib::FileSys::Join(kResultsFolder, L"010203.tmp"), false));
    EXPECT_EQ(kept.GetText("Detection"), envelope.DetectionToStr(0));
    EXPECT_EQ(kept.GetText("Display Units"), envelope.DisplayUnitsToStr(0, QXAqe::Params::eStrShort));
    QXMtCsv plain;
    ASSERT_TRUE(plain.Read(QXLib::FileSys::Join(kResultsFolder, L"010200.tmp"), false));
    EXPECT_NE(plain.GetText("Detection"), envelope.DetectionToStr(0));

    // Stopped: the engine idles and the LEDs are out.
    EXPECT_EQ(m.GetStage(), KlvLocationMeasurement::eStageIdle);
    for (int led = 1; led <= 3; ++led)
        EXPECT_EQ(QXLib::Plat::Instance()->GetLed(led), 0) << led;
}

TEST_F(KlvLocationMeasurementTest, NoSaveGradeKeepsNoSpectrum)
{
    MakeRunSetup(-1);
    KlvLocationMeasurement m(results, nullptr);
    Recorder heard;
    Run(m, heard);
    ASSERT_TRUE(heard.complete);
    EXPECT_TRUE(results.IsTaken(2));
    // With save grade -1 no spectrum file is written for any axis, whatever its grade.
    for (const wchar_t* name : {L"010000.tmp", L"010100.tmp", L"010200.tmp", L"010203.tmp"})
        EXPECT_FALSE(Kept(name));
}

TEST_F(KlvLocationMeasurementTest, BlockWithoutSpectrumStopsTheEvaluationAfterTheBlocksBefore)
{
    QXAqe::Engine::Faults faults;
    faults.nEmptySpectrumBlock = 2; // the second axis' baseband block
    QXAqe::Engine::Instance()->SetFaults(faults);
    MakeRunSetup(1);
    QXTest::LogCapture log;
    KlvLocationMeasurement m(results, nullptr);
    Recorder heard;
    Run(m, heard);
    // Evaluate reports failure: axes evaluated before the empty block are taken, and those after
    // it are not.
    EXPECT_FALSE(heard.complete);
    EXPECT_TRUE(log.Contains("No spectrum!"));
    EXPECT_TRUE(results.IsTaken(0));
    EXPECT_TRUE(results.IsNotTaken(1));
    EXPECT_TRUE(results.IsNotTaken(2));
}

} // namespace
