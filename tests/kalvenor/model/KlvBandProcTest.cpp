/*
 * Tests KlvBandProc, which turns a stored spectrum into band levels. The fixture fills the
 * processor in one of two ways: raw bins scaled by 0.001, or a simulated 1 g tone at 100 Hz passed
 * through the block analyser and Data scaling. Band definitions are written into a QXKlv::Setup
 * whose address the processor was given, so later changes to m_setup reach Calc without rebuilding
 * the processor. The cases cover fractional edge weights, overall and peak levels, integration,
 * order bands, missing levels, reversed edges, A/B/C weighting, unit and detection conversion, dB
 * levels and copying.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "KlvBandProc.h"
#include "QXAqeData.h"
#include "QXAqeScaling.h"
#include "QXAqeBlockAnalyser.h"
#include "QXKlvSetup.h"
#include "TestSupport.h"

using namespace QXAqe;

namespace {

// Standard gravity in m/s², used to turn g into m/s².
constexpr double k_dG = 9.80665;

// A band processor over N bins 0 .. FMax of given values, without weighting.
class BandProcFixture : public ::testing::Test {
protected:
    // Bins are stored as integer counts of 1/1000 with scaling 0.001, so values round-trip to
    // three decimals. llround keeps 0.9999999 at 1000 rather than truncating it to 999.
    void Load(const std::vector<double>& bins, double fMax, Detection det = eDetPeak)
    {
        QXLib::Array<unsigned long> raw;
        // An ASSERT in a void helper only returns from Load, so a failure leaves m_proc with its
        // previous spectrum while the test goes on.
        ASSERT_TRUE(raw.SetNumElements(static_cast<int>(bins.size())));
        for (int i = 0; i < raw.GetNumElements(); ++i)
            raw[i] = static_cast<unsigned long>(std::llround(bins[i] * 1000.0));
        // fMax is the frequency of the last bin, so N bins are fMax/(N-1) apart: 401 bins to 400
        // Hz are 1 Hz apart, and 11 bins to 1000 Hz are 100 Hz apart.
        m_proc.AddSpectrum(raw, 0.001, fMax, det);
    }

    // A 1 g peak tone at 100 Hz as the engine delivers it: 800 lines to 1 kHz, Hanning.
    void LoadTone(Detection det)
    {
        ChannelPlan plan;
        plan.nMeasUnits = eUnitsG;
        plan.nDetection = det;
        std::vector<double> lines;
        double duration = 0.0;
        // The generator gives k_dG m/s² peak, which is 1 g, at 100 Hz, sampled at fs from time t0.
        const auto sine = [](double fs, int n, double t0) {
            std::vector<double> x(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                x[i] = k_dG * std::sin(2 * std::numbers::pi * 100.0 * (t0 + i / fs));
            return x;
        };
        ASSERT_TRUE(BlockAnalyser::Make(plan, sine, 0.0, lines, duration));
        Data d;
        ASSERT_TRUE(d.SetSpectrum(0, lines));
        m_proc.AddSpectrum(d.Spectrum(0), d.SpectrumScaling(0), 1000.0, det);
    }

    void Band(int b, double fMin, double fMax, int units, int det, bool peak = false)
    {
        m_setup.SetBandFMin(b, fMin);
        m_setup.SetBandFMax(b, fMax);
        m_setup.SetBandUnits(b, units);
        m_setup.SetBandDetection(b, det);
        // The peak flag is only ever set, never cleared here, which is why the detection test
        // starts each case from a fresh Setup.
        if (peak)
            m_setup.SetBandPeak(b);
    }

    QXKlv::Setup m_setup;
    // Declared after m_setup, so the setup is constructed before the processor that receives its
    // address.
    KlvBandProc m_proc{&m_setup};
};

} // namespace

TEST_F(BandProcFixture, FractionalEdgesTakePartialBins)
{
    Load(std::vector<double>(401, 1.0), 400.0); // 1 Hz per bin
    // An edge weight is 1 minus the fraction past the bin. For 10.3 to 20.6, bin 10 takes 0.7 and
    // bin 21 takes 0.6, making 12 bins. For 15.3 to 15.3, bins 15 and 16 take 0.7 and 0.3. A band
    // from 390.5 is cut at bin 400, giving 11 bins with a full last weight.
    struct Case { double fMin, fMax; int first, count; double wL, wU; };
    const Case cases[] = {
        {10.0, 20.0, 10, 11, 1.0, 1.0},  // on bin centres
        {10.3, 20.6, 10, 12, 0.7, 0.6},
        {15.0, 15.0, 15, 1, 1.0, 1.0},   // one bin takes both weights
        {15.3, 15.3, 15, 2, 0.7, 0.3},   // two bins adding up to one
        {390.5, 450.0, 390, 11, 0.5, 1.0}, // clamped at FMax
    };
    for (const auto& c : cases) {
        QXLib::Array<double> out;
        ASSERT_TRUE(m_proc.ExtractBand(out, 0, c.fMin, c.fMax)) << c.fMin;
        ASSERT_EQ(out.GetNumElements(), c.count) << c.fMin;
        // A single bin carries the product of both edge weights; otherwise the first bin holds wL
        // and the last holds wU.
        EXPECT_NEAR(out[0], c.count == 1 ? c.wL * c.wU : c.wL, 1e-12) << c.fMin;
        EXPECT_NEAR(out[c.count - 1], c.count == 1 ? c.wL * c.wU : c.wU, 1e-12) << c.fMin;
    }
}

TEST_F(BandProcFixture, LevelsAreTheExtractedBandsSumOfSquaresAndLargestBin)
{
    // Levels are taken from the spectrum without extracting the band: the same bins, weights
    // and order of summing, so the same bits.
    std::vector<double> bins(401);
    // fmod(i*7.31, 5) gives values in [1, 6) that vary from bin to bin, so both the sum and the
    // peak depend on exactly which bins and weights are taken.
    for (std::size_t i = 0; i < bins.size(); ++i)
        bins[i] = 1.0 + std::fmod(i * 7.31, 5.0);
    Load(bins, 400.0);
    struct Case { double fMin, fMax; int integrations; };
    const Case cases[] = {
        {10.3, 20.6, 0}, {15.3, 15.3, 0}, {15.0, 15.0, 1}, {0.0, 30.7, 1}, {0.4, 250.2, 2}, {390.5, 450.0, 1},
    };
    // The overall is the root of the sum of squared extracted bins divided by the window's overall
    // FFT scaling. EXPECT_EQ demands bit-identical results, hence the same summing order.
    const double scale = GetFFTOverallScaling(m_setup.GetWindow());
    for (const auto& c : cases) {
        QXLib::Array<double> band;
        ASSERT_TRUE(m_proc.ExtractBand(band, c.integrations, c.fMin, c.fMax)) << c.fMin;
        // peak starts from the first bin rather than 0, as a largest-bin search over the band
        // does.
        double sum = 0.0, peak = band[0];
        for (int k = 0; k < band.GetNumElements(); ++k) {
            sum += band[k] * band[k];
            peak = band[k] > peak ? band[k] : peak;
        }
        EXPECT_EQ(m_proc.GetOverall(c.fMin, c.fMax, c.integrations), std::sqrt(sum) / scale) << c.fMin;
        EXPECT_EQ(m_proc.GetPeak(c.fMin, c.fMax, c.integrations), peak) << c.fMin;
    }
}

TEST_F(BandProcFixture, IntegrationDividesByTwoPiFAndDropsTheFirstTwoBins)
{
    Load(std::vector<double>(401, 1.0), 400.0);
    QXLib::Array<double> out;
    // One integration divides each bin by 2πf, so bin 5 at 5 Hz becomes 1/(2π·5) ≈ 0.0318. Bins 0
    // and 1 come out as 0.
    ASSERT_TRUE(m_proc.ExtractBand(out, 1, 0.0, 10.0));
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_NEAR(out[5], 1.0 / (2 * std::numbers::pi * 5.0), 1e-12);
    // Two integrations divide twice: the 4 Hz bin becomes 1/(2π·4)² ≈ 0.00158.
    ASSERT_TRUE(m_proc.ExtractBand(out, 2, 4.0, 4.0));
    EXPECT_NEAR(out[0], 1.0 / std::pow(2 * std::numbers::pi * 4.0, 2), 1e-12);
}

TEST_F(BandProcFixture, OrderBandsFollowTheRunningSpeed)
{
    Load(std::vector<double>(401, 1.0), 400.0);
    // Negative edges are orders of the running speed. 1500 rpm is 25 Hz, so -1 to -2 means 25 to
    // 50 Hz, which is 26 bins at 1 Hz.
    m_setup.SetRunningSpeed(1500.0);
    QXLib::Array<double> out;
    ASSERT_TRUE(m_proc.ExtractBand(out, 0, -1.0, -2.0)); // 25 .. 50 Hz
    EXPECT_EQ(out.GetNumElements(), 26);

    // Without a running speed an order band has no level: no grade, not the best one.
    m_setup.SetRunningSpeed(0.0);
    // With running speed 0 the order band cannot be placed, so extraction fails and Calc grades it
    // NaN.
    Band(0, -1.0, -2.0, eUnitsG, eDetPeak);
    EXPECT_FALSE(m_proc.ExtractBand(out, 0, -1.0, -2.0));
    EXPECT_TRUE(std::isnan(m_proc.Calc(0)));
}

TEST_F(BandProcFixture, BandsWithoutBinsGiveTheMissingNumber)
{
    QXTest::LogCapture log;
    // Before any AddSpectrum there are no bins, so GetOverall gives NaN.
    EXPECT_TRUE(std::isnan(m_proc.GetOverall(10, 20, 0))); // no spectrum yet
    Load(std::vector<double>(401, 1.0), 400.0);
    EXPECT_TRUE(std::isnan(m_proc.GetOverall(500, 600, 0))); // wholly above FMax
    EXPECT_TRUE(std::isnan(m_proc.GetPeak(500, 600, 0)));
    // A failed extraction logs the call together with its arguments.
    EXPECT_TRUE(log.Contains("Error ExtractBand(arrBand, 0, 500, 600)"));
    // With one bin there is no spacing to place frequencies on, so even the full range has no
    // level.
    Load({1.0}, 400.0); // one bin: no frequency axis
    EXPECT_TRUE(std::isnan(m_proc.GetOverall(0, 400, 0)));
}

TEST_F(BandProcFixture, ReversedEdgesGiveTheLevelOfTheBandTheSetupPlansFor)
{
    std::vector<double> ramp(401);
    // A ramp makes every bin different, so swapped edges only match if the same bins and weights
    // are used.
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.01 * static_cast<double>(i);
    Load(ramp, 400.0);
    m_setup.SetRunningSpeed(1500.0);
    struct Case { double lo, hi; };
    // Each band is tried forward and swapped, in Hz and in orders; overall and peak must agree
    // either way.
    for (const Case c : {Case{10.3, 20.6}, Case{-1.0, -2.0}}) { // in Hz; in orders (25 .. 50 Hz)
        const double forward = m_proc.GetOverall(c.lo, c.hi, 0);
        ASSERT_FALSE(std::isnan(forward)) << c.lo;
        EXPECT_DOUBLE_EQ(m_proc.GetOverall(c.hi, c.lo, 0), forward) << c.lo;
        EXPECT_DOUBLE_EQ(m_proc.GetPeak(c.hi, c.lo, 0), m_proc.GetPeak(c.lo, c.hi, 0)) << c.lo;
    }
    // A setup band with reversed edges: the range the acquisition is planned on and the graded
    // level are those of the forward band.
    Band(0, 10.3, 20.6, eUnitsG, eDetPeak);
    const double forward = m_proc.Calc(0);
    ASSERT_FALSE(std::isnan(forward));
    Band(0, 20.6, 10.3, eUnitsG, eDetPeak);
    double fMin = 0.0, fMax = 0.0;
    // The setup hands out the range in ascending order even though it holds the edges reversed.
    ASSERT_TRUE(m_setup.GetBandFreqRange(0, m_setup.GetBandEnvBand(0), fMin, fMax));
    EXPECT_DOUBLE_EQ(fMin, 10.3);
    EXPECT_DOUBLE_EQ(fMax, 20.6);
    EXPECT_DOUBLE_EQ(m_proc.Calc(0), forward);
}

TEST(KlvWeighting, AmplitudeFactorsMatchIec61672)
{
    // Frequencies are the exact base-ten values behind the nominal ones.
    struct Case { double f; double a, b, c; };
    // Expected gains are in dB at one decimal; the 0.06 dB tolerance covers that rounding.
    const Case cases[] = {
        {31.623, -39.4, -17.1, -3.0}, {63.096, -26.2, -9.3, -0.8}, {100.0, -19.1, -5.6, -0.3},
        {125.89, -16.1, -4.2, -0.2},  {251.19, -8.6, -1.3, 0.0},   {501.19, -3.2, -0.3, 0.0},
        {1000.0, 0.0, 0.0, 0.0},      {1995.3, 1.2, -0.1, -0.2},   {3981.1, 1.0, -0.7, -0.8},
        {7943.3, -1.1, -2.9, -3.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(20 * std::log10(KlvBandProc::WeightingA(c.f)), c.a, 0.06) << c.f;
        EXPECT_NEAR(20 * std::log10(KlvBandProc::WeightingB(c.f)), c.b, 0.06) << c.f;
        EXPECT_NEAR(20 * std::log10(KlvBandProc::WeightingC(c.f)), c.c, 0.06) << c.f;
    }
    // At 100 Hz the A curve is checked to 0.01 dB, finer than the table's rounding.
    EXPECT_NEAR(20 * std::log10(KlvBandProc::WeightingA(100.0)), -19.14, 0.01);
    // All three curves are normalised to unit gain at 1 kHz.
    for (auto* w : {&KlvBandProc::WeightingA, &KlvBandProc::WeightingB, &KlvBandProc::WeightingC})
        EXPECT_NEAR(w(1000.0), 1.0, 1e-6);
}

TEST_F(BandProcFixture, WeightingAppliesToTheStoredBins)
{
    // Weighting acts on bins as AddSpectrum stores them, so it is set before Load. Weighting 1
    // gives -19.14 dB at 100 Hz, the A value checked above.
    m_setup.SetWeighting(1);
    Load(std::vector<double>(11, 1.0), 1000.0); // 100 Hz per bin
    // Bin 0 sits at 0 Hz, where the weight is 0.
    EXPECT_EQ(m_proc.GetBin(0), 0.0);
    EXPECT_NEAR(20 * std::log10(m_proc.GetBin(1)), -19.14, 0.01);
    EXPECT_NEAR(m_proc.GetBin(10), 1.0, 1e-6);

    QXTest::LogCapture log;
    // Unknown weighting 7 is logged and leaves the bins unweighted.
    m_setup.SetWeighting(7);
    Load(std::vector<double>(11, 1.0), 1000.0);
    EXPECT_TRUE(log.Contains("Bad weighting: 7"));
    EXPECT_EQ(m_proc.GetBin(1), 1.0);
}

TEST_F(BandProcFixture, OneGAt100HzIsItsVelocityInEachDetection)
{
    // 1 g peak at 100 Hz is 9.80665/(2π·100) m/s, which is 15.61 mm/s peak, 11.04 mm/s RMS
    // (divided by √2) and 31.22 mm/s peak-to-peak.
    LoadTone(eDetPeak);
    struct Case { int det; bool peak; double expect; };
    const Case cases[] = {
        {eDetPeak, false, 15.61}, {eDetRms, false, 11.04}, {eDetPkPk, false, 31.22},
        {eDetPeak, true, 15.61},  {eDetRms, true, 11.04},
    };
    for (const auto& c : cases) {
        // A fresh setup per case, because the peak flag set in one case would otherwise carry
        // over.
        QXKlv::Setup fresh;
        m_setup = fresh;
        Band(0, 90.0, 110.0, eUnitsMmPerS, c.det, c.peak);
        EXPECT_NEAR(m_proc.Calc(0), c.expect, 0.01) << c.det << c.peak;
    }
    // The acceleration itself, and a unit it cannot be converted to.
    Band(1, 90.0, 110.0, eUnitsG, eDetPeak);
    EXPECT_NEAR(m_proc.Calc(1), 1.0, 1e-3);
    // Newtons cannot be derived from acceleration, so this band has no level.
    Band(2, 90.0, 110.0, eUnitsNewton, eDetPeak);
    EXPECT_TRUE(std::isnan(m_proc.Calc(2)));
}

TEST_F(BandProcFixture, DbLevelsUseTheIntegrationRowOfTheBandUnits)
{
    LoadTone(eDetRms);
    m_setup.SetDbScale();
    m_setup.SetIntegUnits(1, eUnitsMmPerS);
    m_setup.SetIntegDetection(1, eDetRms);
    Band(0, 90.0, 110.0, eUnitsMmPerS, eDetPeak); // the row's detection wins in dB mode
    // A reference equal to the level gives 0 dB; 1e-6 gives 20·log10(11.04e6) ≈ 140.9 dB.
    m_setup.SetDbReference(1, 11.04);
    EXPECT_NEAR(m_proc.Calc(0), 0.0, 0.01);
    m_setup.SetDbReference(1, 1e-6);
    EXPECT_NEAR(m_proc.Calc(0), 20 * std::log10(11.04 / 1e-6), 0.01);

    QXTest::LogCapture log;
    Band(1, 90.0, 110.0, eUnitsMPerS, eDetPeak); // m/s is in no row
    // A unit in no integration row falls back to reference 1 and detection scaling 1, and trips a
    // logged check.
    EXPECT_DOUBLE_EQ(m_proc.GetBandDbReference(1), 1.0);
    EXPECT_DOUBLE_EQ(m_proc.GetDetectionScaling(1), 1.0); // target RMS = the spectrum's
    EXPECT_TRUE(log.Contains("VERIFY"));

    // A band with an envelope band takes its reference and detection from the envelope settings.
    // Peak-to-peak over the spectrum's RMS is 2√2.
    m_setup.SetBandEnvBand(2, 3);
    m_setup.SetEnvDbReference(0.5);
    m_setup.SetEnvDetection(eDetPkPk);
    EXPECT_DOUBLE_EQ(m_proc.GetBandDbReference(2), 0.5);
    EXPECT_NEAR(m_proc.GetDetectionScaling(2), 2 * std::sqrt(2.0), 1e-12);
}

TEST_F(BandProcFixture, WholeSpectrumInOtherUnits)
{
    LoadTone(eDetPeak);
    QXLib::Array<double> out;
    double overall = -1.0;
    ASSERT_TRUE(m_proc.GetSpectrumOverall(eUnitsMmPerS, out, overall));
    EXPECT_EQ(out.GetNumElements(), 801);
    EXPECT_NEAR(out[80], 15.61, 0.01);
    EXPECT_NEAR(overall, 15.61, 0.01);

    KlvBandProc empty(&m_setup);
    out.RemoveAll();
    overall = -1.0;
    // Without a spectrum the call returns false and leaves both outputs untouched.
    EXPECT_FALSE(empty.GetSpectrumOverall(eUnitsMmPerS, out, overall));
    EXPECT_EQ(overall, -1.0);
    EXPECT_EQ(out.GetNumElements(), 0);
}

TEST_F(BandProcFixture, CopiesCarryTheSpectrum)
{
    Load({1.0, 2.0, 3.0}, 10.0, eDetRms);
    // A copy carries the bins and FMax, not just the setup pointer.
    KlvBandProc copy(m_proc);
    EXPECT_EQ(copy.GetNumBins(), 3);
    EXPECT_DOUBLE_EQ(copy.GetBin(2), 3.0);
    EXPECT_DOUBLE_EQ(copy.GetFMax(), 10.0);
}
