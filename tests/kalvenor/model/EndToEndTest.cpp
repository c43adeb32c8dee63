// A whole acceptance-check job on the simulated instrument: a setup with bands in Hz and in
// orders, an envelope band and grades; per location and direction the engine measures the
// simulated machine, KlvStreamer collects, KlvBandProc reduces, CalcGrade grades, SetResult
// stores; the ".ccr" is saved and loaded back equal, and the temporary spectra are exported
// under their names.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "KlvAcqParams.h"
#include "KlvBandProc.h"
#include "KlvLedStrategy.h"
#include "KlvStreamer.h"
#include "QXAqeEngine.h"
#include "QXKlvResults.h"
#include "QXLibFileFind.h"
#include "QXLibFileSys.h"
#include "QXLibPlat.h"
#include "QXLibSmartPtr.h"
#include "QXMtCsv.h"
#include "TestSupport.h"

using namespace QXAqe;

namespace {

constexpr double k_dG = 9.80665;
constexpr double k_dRpm = 1500.0; // 25 Hz

enum Bands { eBand1x, eBandBroad, eBandHarmonicsPeak, eBandGE3 };

void MakeSetup(QXKlv::Setup& s)
{
    s.SetTriaxial();
    s.SetNumLocations(2);
    s.SetNumGrades(3);
    s.SetNumBands(4);
    s.SetMeasUnits(eUnitsG);
    s.SetNumLines(800);
    s.SetEnvNumLines(1600);
    s.SetNumAverages(4);
    s.SetOverlap(50);
    s.SetSpectrumStoreGrade(0); // keep every spectrum
    s.SetSpectrumUnits(eUnitsMmPerS);

    s.SetBandLabel(eBand1x, L"1x");
    s.SetBandFMin(eBand1x, -0.5); // orders of the running speed
    s.SetBandFMax(eBand1x, -1.5);
    s.SetBandUnits(eBand1x, eUnitsMmPerS);
    s.SetBandDetection(eBand1x, eDetRms);

    s.SetBandLabel(eBandBroad, L"10-1000 Hz");
    s.SetBandFMin(eBandBroad, 10.0);
    s.SetBandFMax(eBandBroad, 1000.0);
    s.SetBandUnits(eBandBroad, eUnitsMmPerS);
    s.SetBandDetection(eBandBroad, eDetRms);

    s.SetBandLabel(eBandHarmonicsPeak, L"2x-3x peak");
    s.SetBandFMin(eBandHarmonicsPeak, -1.5);
    s.SetBandFMax(eBandHarmonicsPeak, -3.5);
    s.SetBandUnits(eBandHarmonicsPeak, eUnitsG);
    s.SetBandDetection(eBandHarmonicsPeak, eDetPeak);
    s.SetBandPeak(eBandHarmonicsPeak);

    s.SetBandLabel(eBandGE3, L"gE3");
    s.SetBandEnvBand(eBandGE3, 3);
    s.SetBandFMin(eBandGE3, 5.0);
    s.SetBandFMax(eBandGE3, 500.0);
    s.SetBandDetection(eBandGE3, eDetPkPk);

    // Rising limits: velocity 4.5 / 11.2 mm/s, acceleration and envelope 0.5 / 2.
    for (int row = 0; row < 2; ++row) {
        for (int dir = 0; dir < 3; ++dir) {
            for (int band = 0; band < 4; ++band) {
                const bool velocity = band == eBand1x || band == eBandBroad;
                s.SetLimit(row, dir, 0, band, velocity ? 4.5 : 0.5);
                s.SetLimit(row, dir, 1, band, velocity ? 11.2 : 2.0);
            }
        }
    }
}

Machine MakeMachine()
{
    Machine m;
    m.dRpm = k_dRpm;
    m.dDefectOrder = 3.5;
    m.dResonanceHz = 3000.0;
    m.astInputs[0] = {{0.30 * k_dG, 0.05 * k_dG, 0.02 * k_dG}, 1.0 * k_dG, 0.002 * k_dG}; // 1x: 19 mm/s pk
    m.astInputs[1] = {{0.10 * k_dG, 0.20 * k_dG}, 0.5 * k_dG, 0.002 * k_dG};
    m.astInputs[2] = {{0.02 * k_dG}, 0.0, 0.002 * k_dG};
    return m;
}

// The acquisition plan of one location: per direction one baseband and one gE3 measurement.
QXLib::Array<QXLib::SmartPtr<Params>> PlanLocation(const QXKlv::Setup& s, int location)
{
    QXLib::Array<QXLib::SmartPtr<Params>> list;
    for (int dir = 0; dir < 3; ++dir) {
        for (int env : {0, 3}) {
            double fMax = 0.0, fMin = 0.0;
            if (!s.GetBandsFMax(env, fMax) || !s.GetBandsFMin(env, fMin))
                continue;
            auto* p = new KlvAcqParams;
            p->SetNumChannels(1);
            p->SetMeasUnits(0, s.GetMeasUnits());
            p->SetDisplayUnits(0, s.GetMeasUnits());
            p->SetMeasType(0, env == 0 ? eMeasTypeBaseband : eMeasTypeEnvelope);
            p->SetSensitivity(0, s.GetSensitivity(dir));
            p->SetHighPassFilter(0, env == 0 ? 3 : 8);
            p->SetDetection(0, eDetRms);
            p->SetWindow(0, s.GetWindow());
            p->SetInput(0, dir);
            p->SetLocationIndex(location * 3 + dir);
            p->SetEnvelopeBand(env);
            p->SetFMax(fMax);
            p->SetNumAverages(env == 0 ? s.GetNumAverages() : 1);
            p->SetOverlap(s.GetOverlap());
            p->SetNumLines(env == 0 ? s.GetNumLines() : s.GetEnvNumLines());
            p->SetAvgType(s.GetAvgType());
            p->SetBinZeroing(1);
            p->SetRpm(s.GetRunningSpeed());
            list.Append(QXLib::SmartPtr<Params>(p));
        }
    }
    return list;
}

bool WriteSpectrumCsv(KlvAcqParams& params, const QXLib::Str& path, const QXLib::Array<double>& spectrum, double overall)
{
    QXMtCsv csv;
    params.WriteCsvParams(csv, 0);
    QXMtCsv::Trace* x = nullptr;
    if (!csv.AddTrace(QXMtCsv::Param("X-Axis", QXLib::Str(L"Overall")), &x))
        return false;
    const int n = params.GetNumLines() + 1;
    for (int i = 0; i < n; ++i)
        x->AddSample(i * params.GetFMax() / (n - 1));
    QXMtCsv::Trace* y = nullptr;
    if (!csv.AddTrace(QXMtCsv::Param("Y-Axis", overall), &y) || !y->SetSamples(spectrum))
        return false;
    return csv.Write(path);
}

// What the measurement page does with one location's blocks.
void Evaluate(QXKlv::Results& r, KlvStreamer& streamer)
{
    for (int i = 0; i < streamer.GetNumBlocks(); ++i) {
        Data& block = streamer.GetBlock(i);
        auto* p = dynamic_cast<KlvAcqParams*>(block.GetParams().Get());
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(block.Spectrum(0).IsValid());
        const int meas = p->GetLocationIndex();
        KlvBandProc proc(&r);
        proc.AddSpectrum(block.Spectrum(0), block.SpectrumScaling(0), p->GetFMax(), p->GetDetection(0));
        for (int b = 0; b < r.GetNumBands(); ++b) {
            if (r.GetBandEnvBand(b) != p->GetEnvelopeBand())
                continue;
            const double value = proc.Calc(b);
            r.SetResult(meas, b, value, r.CalcGrade(meas, b, value));
        }
        const int units = p->GetEnvelopeBand() == 0 ? r.GetSpectrumUnits() : p->GetMeasUnits(0);
        QXLib::Array<double> spectrum;
        double overall = 0.0;
        ASSERT_TRUE(proc.GetSpectrumOverall(static_cast<MeasUnits>(units), spectrum, overall));
        KlvAcqParams copy(*p);
        copy.SetMeasUnits(0, units);
        copy.SetDisplayUnits(0, units);
        const QXLib::Str tmp = r.GetTempFileName(p->GetEnvelopeBand(), meas);
        ASSERT_TRUE(tmp.IsValid());
        ASSERT_TRUE(WriteSpectrumCsv(copy, tmp, spectrum, overall));
    }
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::Instance()->ResetSimulation();
        Engine::Instance()->SetMachine(MakeMachine());
    }
    void TearDown() override
    {
        Engine::Instance()->ResetSimulation();
        Engine::Instance()->SetLedStrategy(nullptr);
        QXLib::Plat::Instance()->Reset();
    }

    QXTest::TempDeviceRoot m_root;
    QXTest::VirtualClock m_clock;
};

} // namespace

TEST_F(EndToEnd, MeasureGradeSaveLoadAndExport)
{
    const QXLib::Str folder = L"\\Internal Disk\\Kalv\\Results";
    QXLib::SmartPtr<QXKlv::Results> results(new QXKlv::Results(folder));
    QXKlv::Results& r = *results;
    const QXLib::Str setupPath = L"\\Internal Disk\\Kalv\\Machine.ccs";
    QXKlv::Setup setup;
    MakeSetup(setup);
    ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Kalv"));
    ASSERT_TRUE(setup.SaveToFile(setupPath));
    // As the setups page does: the job runs on the setup as its file holds it.
    QXKlv::Setup job;
    ASSERT_EQ(job.LoadFromFile(setupPath), 0);
    r.SetSetup(job);
    r.SetRunningSpeed(k_dRpm); // typed in: the setup has order bands
    QXKlv::Results::DeleteTempFiles(folder);

    Engine* engine = Engine::Instance();
    engine->SetLedStrategy(QXLib::SmartPtr<LedStrategy>(new KlvLedStrategy));
    for (int location = 0; location < 2; ++location) {
        QXLib::SmartPtr<KlvStreamer> streamer(new KlvStreamer);
        const auto plan = PlanLocation(r, location);
        ASSERT_EQ(plan.GetNumElements(), 6);
        ASSERT_TRUE(engine->SetParams(plan));
        ASSERT_TRUE(engine->SetStreamer(QXLib::SmartPtr<Streamer>(streamer.Get())));
        ASSERT_TRUE(engine->Start(1));
        ASSERT_TRUE(QXTest::RunUntil([&] { return streamer->IsStreamerDone(); }));
        engine->Stop();
        engine->Release();
        ASSERT_EQ(streamer->GetNumBlocks(), 6);
        // The LEDs followed the run: six blocks turned LED 3 over six times, all are out now.
        int ledThree = 0;
        for (const auto& sw : QXLib::Plat::Instance()->GetSwitches())
            ledThree += sw.eKind == QXLib::Plat::eLed && sw.nWhich == 3 && sw.nValue == 1;
        EXPECT_EQ(ledThree, 3);
        for (int led = 1; led <= 3; ++led)
            EXPECT_EQ(QXLib::Plat::Instance()->GetLed(led), 0) << led;
        QXLib::Plat::Instance()->ClearSwitches();
        Evaluate(r, *streamer);
    }
    EXPECT_TRUE(r.AreAllMeasurementsDone());

    // Physics: direction H's 1x is 0.3 g peak at 25 Hz = 18.73 mm/s peak = 13.24 mm/s RMS.
    int grade = -9;
    const double oneX = r.GetResult(0, eBand1x, &grade);
    EXPECT_NEAR(oneX, 0.3 * k_dG * 1000 / (2 * std::numbers::pi * 25) / std::sqrt(2.0), 0.1);
    EXPECT_EQ(grade, 2);
    // Direction A: 0.02 g at 25 Hz = 0.88 mm/s RMS: the best grade.
    EXPECT_NEAR(r.GetResult(2, eBand1x, &grade), 0.02 * k_dG * 1000 / (2 * std::numbers::pi * 25) / std::sqrt(2.0), 0.05);
    EXPECT_EQ(grade, 0);
    // Direction V: the peak of 2x .. 3x is its 0.2 g second harmonic.
    EXPECT_NEAR(r.GetResult(1, eBandHarmonicsPeak, &grade), 0.2, 0.01);
    EXPECT_EQ(grade, 0);
    // The defect shows in gE3 on H and V, not on A (no impacts there).
    const double geH = r.GetResult(0, eBandGE3, &grade);
    EXPECT_GT(geH, 0.3);
    EXPECT_GT(r.GetResult(1, eBandGE3, &grade), 0.2);
    EXPECT_LT(r.GetResult(2, eBandGE3, &grade), 0.1 * geH);
    // Location 2 sees the same machine.
    EXPECT_NEAR(r.GetResult(3, eBand1x, &grade), oneX, 0.05);

    // Save, then load back as a review does. The ".ccr" holds only the part of the setup the
    // results need; the load takes that part from the file alone.
    const QXLib::Str path = L"\\Internal Disk\\Kalv\\Job1.ccr";
    ASSERT_TRUE(r.SaveToFile(path, nullptr));
    QXLib::SmartPtr<QXKlv::Results> loaded(new QXKlv::Results(folder));
    QXKlv::Setup reloaded;
    ASSERT_EQ(reloaded.LoadFromFile(r.GetSetupLocation()), 0);
    loaded->SetSetup(reloaded);
    ASSERT_EQ(loaded->LoadFromFile(path), 0);
    EXPECT_EQ(loaded->GetSetupLocation(), setupPath);
    const QXLib::Str again = L"\\Internal Disk\\Kalv\\Job1again.ccr";
    ASSERT_TRUE(loaded->SaveToFile(again, nullptr));
    EXPECT_EQ(m_root.ReadFile(again), m_root.ReadFile(path)); // all of that part came back
    for (int meas = 0; meas < 6; ++meas) {
        EXPECT_TRUE(loaded->IsTaken(meas));
        for (int b = 0; b < 4; ++b) {
            int g1 = -9, g2 = -9;
            // The file keeps values at single precision.
            EXPECT_FLOAT_EQ(loaded->GetResult(meas, b, &g1), r.GetResult(meas, b, &g2)) << meas << " " << b;
            EXPECT_EQ(g1, g2) << meas << " " << b;
        }
    }

    // Export the temporary spectra under their names: 2 locations x 3 directions x 2 kinds.
    ASSERT_TRUE(r.ExportTempFiles(path));
    const QXLib::Str exportFolder = r.GetExportFolder(path);
    const QXLib::Array<QXLib::FileInf> files = QXLib::FileFind::Find(QXLib::FileSys::Join(exportFolder, L"*.csv"));
    EXPECT_EQ(files.GetNumElements(), 12);
    QXMtCsv csv;
    const QXLib::Str one = QXLib::FileSys::Join(exportFolder, L"Job1_Loc1_Horizontal_gE3.csv");
    ASSERT_TRUE(csv.Read(one, false)) << one.ToUtf8();
    EXPECT_EQ(csv.GetText("RPM"), QXLib::Str(L"1500"));
    EXPECT_EQ(csv.GetText("Application"), QXLib::Str(L"KlV"));
    EXPECT_EQ(csv.GetNumTraces(), 2);
}
