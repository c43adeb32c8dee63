/*
 * Checks that the block analyser turns a rendered signal into scaled spectrum lines and refuses
 * plans it cannot run, and that the simulated machine renders deterministically. A renderer is a
 * function of sample rate, sample count and start time. Sine evaluates its tone at t0 + i / fs, so
 * a block starting where another ended continues the same wave. BandOverall folds a group of lines
 * back into one amplitude, so a tone spread into neighbouring lines still reads whole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "QXAqeMachine.h"
#include "QXAqeScaling.h"
#include "QXAqeBlockAnalyser.h"

using namespace QXAqe;

namespace {

constexpr double k_dG = 9.80665;

BlockAnalyser::Renderer Sine(double f, double peak)
{
    return [f, peak](double fs, int n, double t0) {
        std::vector<double> x(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            x[i] = peak * std::sin(2 * std::numbers::pi * f * (t0 + i / fs));
        return x;
    };
}

// Root-sum-square of lines lo .. hi over the window's divisor: the band overall.
double BandOverall(const std::vector<double>& lines, int lo, int hi, int window)
{
    double s = 0.0;
    for (int k = lo; k <= hi; ++k)
        s += lines[k] * lines[k];
    // Squares are summed over lines lo to hi to gather a tone the window has spread, then the
    // window's overall scaling is divided out.
    return std::sqrt(s) / GetFFTOverallScaling(window);
}

} // namespace

TEST(AqeSpectrum, OneGAt100HzReadsItsVelocityInEveryDetection)
{
    struct Case { int detection; double expect; };
    // A 1 g peak tone at 100 Hz has a velocity of 9.80665 / (2π × 100) = 15.61 mm/s peak, 15.61 /
    // √2 = 11.04 RMS, and twice the peak, 31.22, peak to peak.
    const Case cases[] = {{eDetPeak, 15.61}, {eDetRms, 11.04}, {eDetPkPk, 31.22}};
    for (const auto& c : cases) {
        ChannelPlan plan;
        plan.dFMax = 1000.0; // 800 lines: 1.25 Hz, 100 Hz on line 80
        plan.nAverages = 3;
        plan.nOverlap = 50;
        plan.nMeasUnits = eUnitsMmPerS;
        plan.nDetection = c.detection;
        plan.nHighPass = 3;
        std::vector<double> lines;
        double duration = 0.0;
        ASSERT_TRUE(BlockAnalyser::Make(plan, Sine(100.0, k_dG), 0.0, lines, duration));
        ASSERT_EQ(lines.size(), 801u);
        EXPECT_NEAR(lines[80], c.expect, 0.01) << c.detection;
        EXPECT_NEAR(BandOverall(lines, 70, 90, plan.nWindow), c.expect, 0.01) << c.detection;
        // Each frame lasts 800 / 1000 = 0.8 s, and each later frame adds half of that, so 0.8 + 2
        // × 0.4 = 1.6 s.
        EXPECT_NEAR(duration, 0.8 * 2, 1e-9); // three frames at 50 % overlap
    }
}

TEST(AqeSpectrum, ToneBetweenLinesKeepsItsBandOverall)
{
    for (int window : {eWinHanning, eWinHamming, eWinFlatTop}) {
        ChannelPlan plan;
        plan.nWindow = window;
        plan.nDetection = eDetPeak;
        std::vector<double> lines;
        double duration = 0.0;
        // A 100.6 Hz tone of 2 g peak sits off a line centre, so the window spreads it over
        // neighbours; the band overall must still read 2.0 for every window.
        ASSERT_TRUE(BlockAnalyser::Make(plan, Sine(100.6, 2 * k_dG), 0.0, lines, duration));
        EXPECT_NEAR(BandOverall(lines, 70, 90, window), 2.0, 0.02) << window;
    }
}

TEST(AqeSpectrum, RefusesPlansItCannotRun)
{
    std::vector<double> lines;
    double duration = 0.0;
    const auto r = Sine(10, 1);
    ChannelPlan p;
    // A plan with zero lines cannot be run.
    p.nLines = 0;
    EXPECT_FALSE(BlockAnalyser::Make(p, r, 0, lines, duration));
    p = {};
    p.dFMax = 1.0;
    EXPECT_FALSE(BlockAnalyser::Make(p, r, 0, lines, duration));
    p = {};
    p.nMeasType = eMeasTypeEnvelope;
    p.nHighPass = 5; // not an envelope band
    EXPECT_FALSE(BlockAnalyser::Make(p, r, 0, lines, duration));
}

TEST(AqeSpectrum, EnvelopeShowsTheDefectRateNotTheResonance)
{
    Machine m;
    m.dRpm = 1500.0;         // 25 Hz
    m.dDefectOrder = 3.5;    // 87.5 Hz impacts
    m.astInputs[0].dImpactPeak = 2.0 * k_dG;
    ChannelPlan plan;
    plan.dFMax = 1000.0;
    plan.nLines = 1600;      // 0.625 Hz lines: 87.5 Hz on line 140
    plan.nMeasType = eMeasTypeEnvelope;
    plan.nHighPass = 8;      // gE3 holds the 3 kHz resonance
    plan.nDetection = eDetPeak;
    const auto render = [&](double fs, int n, double t0) { return m.Render(0, fs, n, t0); };
    std::vector<double> lines;
    double duration = 0.0;
    ASSERT_TRUE(BlockAnalyser::Make(plan, render, 0.0, lines, duration));
    const int defect = 140;
    double elsewhere = 0.0;
    // Finds the largest line away from the defect rate and its multiples up to 11 × 140 = 1540,
    // skipping 3 lines either side and the lowest five lines.
    for (int k = 5; k < 1600; ++k)
        if (std::abs(k - defect) > 3 && std::abs(k - 2 * defect) > 3 && std::abs(k - 3 * defect) > 3
            && std::abs(k - 4 * defect) > 3 && std::abs(k - 5 * defect) > 3 && std::abs(k - 6 * defect) > 3
            && std::abs(k - 7 * defect) > 3 && std::abs(k - 8 * defect) > 3 && std::abs(k - 9 * defect) > 3
            && std::abs(k - 10 * defect) > 3 && std::abs(k - 11 * defect) > 3)
            elsewhere = std::max(elsewhere, lines[k]);
    EXPECT_GT(lines[defect], 0.05);
    // The defect line must stand more than 20 times above everything else.
    EXPECT_GT(lines[defect], 20 * elsewhere);

    // gE1 (5-100 Hz) misses the resonance: almost nothing to see.
    plan.nHighPass = 4;
    // With the band below the resonance, the defect line drops under 0.01.
    ASSERT_TRUE(BlockAnalyser::Make(plan, render, 0.0, lines, duration));
    EXPECT_LT(lines[defect], 0.01);
}

TEST(AqeMachine, SameInstantRendersTheSameValue)
{
    const Machine m = Machine::Default();
    // Harmonics and impacts are functions of time; the noise is seeded per block start,
    // so compare a noiseless copy.
    Machine quiet = m;
    // With the noise off, only the time-dependent parts remain.
    for (auto& in : quiet.astInputs)
        in.dNoiseRms = 0.0;
    const auto a = quiet.Render(0, 2560.0, 512, 1.0);
    // The second block starts 256 samples later, at 1.0 + 256 / 2560 = 1.1 s, so its samples must
    // equal the second half of the first block.
    const auto b = quiet.Render(0, 2560.0, 256, 1.0 + 256 / 2560.0);
    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(a[256 + i], b[i], 1e-9);
    // Even with noise, two calls with the same start must match.
    EXPECT_EQ(m.Render(0, 2560.0, 512, 1.0), m.Render(0, 2560.0, 512, 1.0));
}
