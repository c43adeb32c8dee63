// The measurement page end to end on the simulated machine: a triaxial location is planned,
// acquired, reduced to band levels that match the machine's known vibration, graded by the
// setup's limits and stored; spectra of the save grade and worse are kept as temporary files.
// Faults: a refused start, a block without a spectrum, and a power cycle while measuring.

#include <cmath>
#include <memory>
#include <numbers>

#include "TestSupport.h"
#include "CWinApp.h"
#include "DataAcquisition.h"
#include "DlgDataAcq.h"
#include "KlvApp.h"
#include "KlvIds.h"
#include "model/KlvMeasurementSetups.h"
#include "QXAqeEngine.h"
#include "QXCommonSetup.h"
#include "QXLibFileSys.h"
#include "KlvPageTest.h"
#include "QueryAnswerer.h"

using namespace Kalvenor;

namespace {

constexpr double k_dG = 9.80665;
constexpr double k_dRpm = 1500.0; // 25 Hz
const wchar_t* const kTempFolder = L"\\Internal Disk\\Analyser\\Kalv";

// Velocity RMS in mm/s of an acceleration sine of the given peak (g) and frequency.
double VelocityRms(double peakG, double hz) { return peakG * k_dG * 1000.0 / (2.0 * std::numbers::pi * hz) / std::sqrt(2.0); }

class DlgDataAcqPageTest : public KlvTest::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Start(L"Kalvenor");
        QXAqe::Engine::Instance()->ResetSimulation();
        QXAqe::Engine::Instance()->SetMachine(Machine());
        MakeSetup();
        answerer = std::make_shared<QueryAnswerer>(QueryDlg::eKeyOk);
        Ce::SetInputSource(answerer);
    }
    void TearDown() override
    {
        DestroyPage();
        QXAqe::Engine::Instance()->ResetSimulation();
        DataAcquisition::Simulated().ResetForTests();
        QXCommonSetup::Instance()->SetSpeedMeas(QXCommonSetup::eSpeedMeasInactive);
        QXCommonSetup::Instance()->SetTriggerSetup(QXCommonSetup::eTriggerFixed);
        PageTest::TearDown();
    }
    static QXAqe::Machine Machine()
    {
        QXAqe::Machine m;
        m.dRpm = k_dRpm;
        m.astInputs[0] = {{0.05 * k_dG, 0.02 * k_dG}, 0.0, 0.0005 * k_dG};
        m.astInputs[1] = {{0.10 * k_dG, 0.03 * k_dG}, 0.3 * k_dG, 0.0005 * k_dG};
        m.astInputs[2] = {{0.25 * k_dG}, 2.0 * k_dG, 0.001 * k_dG};
        return m;
    }
    // One triaxial location: velocity 10 .. 1000 Hz (limits 2.8 / 7.1 mm/s) and gE3.
    void MakeSetup()
    {
        QXKlv::Setup s;
        KlvTest::MakeGradedTriaxialSetup(s, 1);
        app->GetResults()->SetSetup(s);
    }
    void Open(int row)
    {
        page = new DlgDataAcq(row, DlgDataAcq::k_nReturnToResults, &host);
        ASSERT_TRUE(page->CreateModeless());
        hPage = page->m_hWnd;
        Pump();
    }
    // Lets the engine and the page's timer run until the page has evaluated and left.
    bool RunUntil(const std::function<bool()>& done)
    {
        return QXTest::RunUntil([&] {
            Pump();
            return done();
        });
    }
    QXKlv::Results& Results() { return *app->GetResults(); }

    std::shared_ptr<QueryAnswerer> answerer;
    DlgDataAcq* page = nullptr;
    QXTest::VirtualClock clock;
};

TEST_F(DlgDataAcqPageTest, LocationIsMeasuredGradedAndItsWorstSpectraKept)
{
    Open(1);
    ASSERT_EQ(page->GetParams().GetNumElements(), 6);
    ASSERT_TRUE(RunUntil([&] { return !page->IsMeasuring(); }));
    EXPECT_EQ(answerer->asked, 0);

    // The velocity of each axis against its known harmonics; the grade is the limits' one.
    struct Axis {
        double expected;
        int grade;
    };
    const Axis axes[3] = {{std::hypot(VelocityRms(0.05, 25), VelocityRms(0.02, 50)), 0},
                          {std::hypot(VelocityRms(0.10, 25), VelocityRms(0.03, 50)), 1},
                          {VelocityRms(0.25, 25), 2}};
    for (int dir = 0; dir < 3; ++dir) {
        int grade = -9;
        const double value = Results().GetResult(dir, 0, &grade);
        EXPECT_NEAR(value, axes[dir].expected, 0.06 * axes[dir].expected) << dir;
        EXPECT_EQ(grade, axes[dir].grade) << dir;
        EXPECT_TRUE(Results().IsTaken(dir));
    }
    // The defect rings on Y and Z only.
    int grade = -9;
    EXPECT_LT(Results().GetResult(0, 1, &grade), 0.01);
    EXPECT_EQ(grade, 0);
    EXPECT_GT(Results().GetResult(2, 1, &grade), 0.5);
    EXPECT_EQ(grade, 2);
    EXPECT_NEAR(Results().GetRunningSpeed(), k_dRpm, 1.0);

    // Spectra of grade 1 and worse stay as temporary files: none of X.
    const auto temp = [](const wchar_t* name) { return QXLib::FileSys::IsFile(QXLib::FileSys::Join(kTempFolder, name)); };
    EXPECT_FALSE(temp(L"010000.tmp"));
    EXPECT_FALSE(temp(L"010003.tmp"));
    EXPECT_TRUE(temp(L"010100.tmp"));
    EXPECT_TRUE(temp(L"010200.tmp"));
    EXPECT_TRUE(temp(L"010203.tmp"));
}

TEST_F(DlgDataAcqPageTest, RefusedStartShowsAMessageAndMeasuresNothing)
{
    QXAqe::Engine::Faults faults;
    faults.bRefuseStart = true;
    QXAqe::Engine::Instance()->SetFaults(faults);
    Open(0);
    Pump();
    EXPECT_EQ(answerer->texts, std::vector<std::string>{"The measurement could not be taken."});
    EXPECT_FALSE(Results().IsAnyMeasurementDone());
    EXPECT_FALSE(page->IsMeasuring());
}

TEST_F(DlgDataAcqPageTest, BlockWithoutSpectrumKeepsTheBlocksBefore)
{
    QXAqe::Engine::Faults faults;
    faults.nEmptySpectrumBlock = 2; // the second axis' baseband block
    QXAqe::Engine::Instance()->SetFaults(faults);
    QXTest::LogCapture log;
    Open(0);
    ASSERT_TRUE(RunUntil([&] { return !page->IsMeasuring() && answerer->asked > 0; }));
    EXPECT_TRUE(log.Contains("No spectrum!"));
    EXPECT_EQ(answerer->texts, std::vector<std::string>{"The measurement could not be taken."});
    EXPECT_TRUE(Results().IsTaken(0));
    EXPECT_TRUE(Results().IsNotTaken(1));
    EXPECT_TRUE(Results().IsNotTaken(2));
}

TEST_F(DlgDataAcqPageTest, PowerCycleWhileMeasuringStopsAndStoresNothingMore)
{
    Open(0);
    ASSERT_TRUE(RunUntil([&] { return page->GetProgressText().Find(L"Acquiring") == 0; }));
    EXPECT_TRUE(page->IsMeasuring());
    page->OnPowerCycled();
    Pump();
    EXPECT_FALSE(page->IsMeasuring());
    EXPECT_FALSE(Results().IsAnyMeasurementDone());
    EXPECT_EQ(QXAqe::Engine::Instance()->GetState(0), QXAqe::eStateIdle);
    for (int led = 1; led <= 3; ++led)
        EXPECT_EQ(QXLib::Plat::Instance()->GetLed(led), 0);
}

TEST_F(DlgDataAcqPageTest, SensorFaultNamesTheAxisBeingMeasured)
{
    // Y's sensor is faulty; the run ends after X's two acquisitions and Y's first. The third
    // entry (block count 2) is Y's, which a block count read as an axis would call Z.
    QXAqe::Engine::Faults faults;
    faults.nSensorFaultInput = 1;
    faults.nStopAfterBlocks = 3;
    QXAqe::Engine::Instance()->SetFaults(faults);
    Open(0);
    ASSERT_TRUE(RunUntil([&] { return page->GetProgressText().Find(L"Sensor fault") == 0; }));
    EXPECT_EQ(page->GetProgressText(), QXLib::Str(L"Sensor fault on axis Y"));
}

TEST_F(DlgDataAcqPageTest, AutomaticTriggerTakesTheTachometersMidpointOrTheFixedLevelWithoutIt)
{
    QXCommonSetup::Instance()->SetSpeedMeas(QXCommonSetup::eSpeedMeasHz);
    QXCommonSetup::Instance()->SetTriggerSetup(QXCommonSetup::eTriggerAutomatic);
    struct Case {
        bool tacho;
        double level; // the tachometer swings 0 .. 5 V; the fixed level is 2.0 V
    };
    for (const Case& c : {Case{true, 2.5}, Case{false, 2.0}}) {
        DaqSimulation sim = DaqSimulation::Default();
        sim.stFaults.bNoTacho = !c.tacho;
        DataAcquisition::Simulated().SetSimulation(sim);
        DlgDataAcq plan(0, DlgDataAcq::k_nReturnToResults, nullptr);
        ASSERT_EQ(plan.GetParams().GetNumElements(), 6) << c.tacho;
        for (int i = 0; i < 6; ++i) {
            const QXAqe::Params& p = *plan.GetParams()[i];
            EXPECT_EQ(p.GetTriggerType(), 2) << c.tacho << " " << i;
            EXPECT_NEAR(p.GetTriggerLevel(), c.level, 0.05) << c.tacho << " " << i;
            EXPECT_EQ(p.GetTriggerHysteresis(), 1.25);
            EXPECT_EQ(p.GetTriggerSlope(), 0);
        }
    }
    // The location is measured with that trigger.
    DataAcquisition::Simulated().SetSimulation(DaqSimulation::Default());
    Open(0);
    ASSERT_TRUE(RunUntil([&] { return !page->IsMeasuring(); }));
    EXPECT_TRUE(Results().IsTaken(0) && Results().IsTaken(1) && Results().IsTaken(2));
}

} // namespace
