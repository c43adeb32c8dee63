/*
 * Drives FRFHitChain with simulated hammer hits. Half-sine force pulses go through a model
 * structure of damped modes, which gives responses with a known exact FRF. ProcessHit takes one
 * force block and one block per response, and either averages the hit or returns the reason it was
 * refused. The results must match the exact FRF within one stored count, and coherence must fall
 * as noise grows. Refused hits must leave the averages alone. The file also checks the exponential
 * window's coefficient, how FRFScaled stores results as counts, and that FRFFastMath::Atan2 agrees
 * with the library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "FRFFastMath.h"
#include "FRFHitChain.h"
#include "FRFHitDetection.h"
#include "FRFScaledResult.h"
#include "FRFTestSignals.h"

namespace {

constexpr int kLines = 800;
constexpr double kSpan = 1000.0;
constexpr double kFs = kSpan * 2.56;

// Two well-damped modes that have rung out long before the end of the block.
FRFTest::Structure Beam()
{
    return FRFTest::Structure({{180.0, 0.03, 4.0e5}, {520.0, 0.02, 6.0e5}}, kFs);
}

FRFChainSettings Settings(int windowMode)
{
    // Every chain here has one response and a trigger level of 10, which is far below the hit
    // amplitudes used.
    FRFChainSettings s;
    s.nLines = kLines;
    s.nResponses = 1;
    s.nWindowMode = windowMode;
    s.dTriggerLevel = 10.0;
    return s;
}

struct Hit {
    std::vector<double> force, response;
};

Hit MakeHit(const FRFTest::Structure& beam, int pre, double amplitude, double noise, unsigned seed)
{
    Hit h;
    // The block length comes from the line count, so hits always fit the chain's blocks.
    const int n = FRFHit::BlockSamples(kLines);
    h.force = FRFTest::HalfSine(n, pre, 3, amplitude);
    h.response = beam.Respond(h.force);
    if (noise > 0.0)
        FRFTest::AddNoise(h.response, noise, seed);
    return h;
}

// The hit is taken by value because ProcessHit is given pointers into its vectors. The one-element
// response array matches nResponses of 1.
FRFHitChain::HitStatus HitOnce(FRFHitChain& chain, Hit h)
{
    double* responses[] = {h.response.data()};
    return chain.ProcessHit(h.force.data(), responses);
}

// Wraps the difference into -180 to 180 degrees before taking its size. For example, 179 and -179
// differ by 358, which wraps to -2 and gives 2.
double PhaseError(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return std::fabs(d);
}

} // namespace

TEST(FRFHitChain, FiveCleanHitsGiveTheStructuresExactFrfWithinTheStoredResolution)
{
    const FRFTest::Structure beam = Beam();
    FRFHitChain chain;
    ASSERT_TRUE(chain.Setup(Settings(0)));
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(HitOnce(chain, MakeHit(beam, chain.GetPreTrigger(), 100.0 + 10.0 * i, 0.0, 0)), FRFHitChain::eAccepted);
    EXPECT_EQ(chain.GetAverages(), 5);

    const FRFHitChain::Result& res = chain.GetResult(0);
    ASSERT_EQ(static_cast<int>(res.storedMagnitude.size()), kLines + 1);
    // At and around both resonances, and between them.
    for (int line : {100, 140, 144, 150, 300, 410, 416, 420, 600}) {
        const std::complex<double> h = beam.FRF(line * kSpan / kLines);
        // The magnitude and phase limits allow just over one count of their stored scales.
        const double mag = res.storedMagnitude[line] * res.magnitudeScale;
        const double phase = res.storedPhase[line] * FRFScaled::k_dPhaseScale;
        EXPECT_NEAR(mag, std::abs(h), 1.01 * res.magnitudeScale) << "line " << line;
        EXPECT_LE(PhaseError(phase, std::arg(h) * 180.0 / std::numbers::pi), 1.01 * FRFScaled::k_dPhaseScale)
            << "line " << line;
        // 2e-7 is a little under two counts of the 1 / 8388607 coherence scale.
        EXPECT_NEAR(res.storedCoherence[line] * FRFScaled::k_dCoherenceScale, 1.0, 2e-7) << "line " << line;
    }
    // The magnitude's full scale is the 1-2-5 step above its peak.
    const double peak = *std::max_element(res.magnitude.begin(), res.magnitude.end());
    // Full scale may not clip the peak and stays below five times it, the widest gap a 1-2-5 step
    // can leave.
    EXPECT_GE(8388607.0 * res.magnitudeScale, peak);
    EXPECT_LT(8388607.0 * res.magnitudeScale, 5.0 * peak);
}

TEST(FRFHitChain, CoherenceDropsAsResponseNoiseGrows)
{
    const FRFTest::Structure beam = Beam();
    // Starting at 2.0, above any coherence, lets the first noise level pass the falling check.
    double previous = 2.0;
    for (double noise : {1e-4, 3e-2, 3e-1}) {
        FRFHitChain chain;
        ASSERT_TRUE(chain.Setup(Settings(0)));
        for (unsigned i = 0; i < 5; ++i)
            ASSERT_EQ(HitOnce(chain, MakeHit(beam, chain.GetPreTrigger(), 100.0, noise, 17 + i)), FRFHitChain::eAccepted);
        const std::vector<double>& coh = chain.GetResult(0).coherence;
        double mean = 0.0;
        for (int line = 20; line < kLines; ++line)
            mean += coh[line];
        mean /= kLines - 20;
        if (noise < 1e-3) {
            EXPECT_GT(mean, 0.999);
        }
        EXPECT_LT(mean, previous) << noise;
        EXPECT_GE(*std::min_element(coh.begin(), coh.end()), 0.0);
        EXPECT_LE(*std::max_element(coh.begin(), coh.end()), 1.0 + 1e-12);
        previous = mean;
    }
    EXPECT_LT(previous, 0.9);
}

TEST(FRFHitChain, RejectedHitsLeaveTheAveragesUnchanged)
{
    const FRFTest::Structure beam = Beam();
    // Window mode 1 with a force limit of 150. The response limit of 1e6 is too high for any
    // response here to reach.
    FRFChainSettings s = Settings(1);
    s.dForceLimit = 150.0;
    s.adResponseLimits[0] = 1e6;
    FRFHitChain chain;
    ASSERT_TRUE(chain.Setup(s));
    const int pre = chain.GetPreTrigger();
    ASSERT_EQ(HitOnce(chain, MakeHit(beam, pre, 100.0, 1e-3, 1)), FRFHitChain::eAccepted);
    const std::vector<long> before = chain.GetResult(0).storedMagnitude;

    // A force beyond its range, either way.
    EXPECT_EQ(HitOnce(chain, MakeHit(beam, pre, 160.0, 1e-3, 2)), FRFHitChain::eForceOverRange);
    EXPECT_EQ(HitOnce(chain, MakeHit(beam, pre, -160.0, 1e-3, 2)), FRFHitChain::eForceOverRange);
    // A response beyond its range.
    {
        FRFChainSettings tight = s;
        // A separate chain with a response limit of 1e-3 that any real response exceeds. Response
        // 0 is reported as the culprit.
        tight.adResponseLimits[0] = 1e-3;
        FRFHitChain c2;
        ASSERT_TRUE(c2.Setup(tight));
        EXPECT_EQ(HitOnce(c2, MakeHit(beam, pre, 100.0, 0.0, 0)), FRFHitChain::eResponseOverRange);
        EXPECT_EQ(c2.GetLastOverRangeResponse(), 0);
    }
    // A second blow: a later force peak above 5 % of the way from the trigger level to the peak.
    Hit twice = MakeHit(beam, pre, 100.0, 1e-3, 3);
    // The second pulse of 30 starts 200 samples later. With a trigger of 10 and a first blow of
    // 100, 5 % of the way is 10 + 0.05 × 90 = 14.5, so 30 counts as a second blow.
    const std::vector<double> second = FRFTest::HalfSine(static_cast<int>(twice.force.size()), pre + 200, 3, 30.0);
    for (std::size_t i = 0; i < second.size(); ++i)
        twice.force[i] += second[i];
    twice.response = beam.Respond(twice.force);
    EXPECT_EQ(HitOnce(chain, twice), FRFHitChain::eDoubleHit);

    // Only the first hit was accepted. The three refused hits must not change the count or a
    // single stored magnitude.
    EXPECT_EQ(chain.GetAverages(), 1);
    EXPECT_EQ(chain.GetResult(0).storedMagnitude, before);
}

TEST(FRFHitChain, IdenticalHitsAverageToTheSameFrfAsOne)
{
    const FRFTest::Structure beam = Beam();
    // Averaging the same hit twice must give the FRF of one hit, with coherence 1 on every line.
    FRFHitChain one, two;
    ASSERT_TRUE(one.Setup(Settings(0)));
    ASSERT_TRUE(two.Setup(Settings(0)));
    const Hit h = MakeHit(beam, one.GetPreTrigger(), 100.0, 1e-3, 5);
    HitOnce(one, h);
    HitOnce(two, h);
    HitOnce(two, h);
    for (int line = 1; line <= kLines; line += 37) {
        EXPECT_NEAR(two.GetResult(0).magnitude[line], one.GetResult(0).magnitude[line],
                    1e-12 * one.GetResult(0).magnitude[line]);
        EXPECT_NEAR(two.GetResult(0).coherence[line], 1.0, 1e-12);
    }
}

TEST(FRFHitChain, ForceOverMotionTypesKeepTheRatioAndNegateThePhase)
{
    const FRFTest::Structure beam = Beam();
    FRFChainSettings s = Settings(0);
    s.bPhaseInverted = false;
    FRFHitChain chain;
    ASSERT_TRUE(chain.Setup(s));
    HitOnce(chain, MakeHit(beam, chain.GetPreTrigger(), 100.0, 0.0, 0));
    const int line = 144;
    const std::complex<double> h = beam.FRF(line * kSpan / kLines);
    EXPECT_NEAR(chain.GetResult(0).magnitude[line], 1.0 / std::abs(h), 1e-9 / std::abs(h));
    EXPECT_LE(PhaseError(chain.GetResult(0).phase[line], -std::arg(h) * 180.0 / std::numbers::pi), 1e-9);
}

TEST(FRFHitChain, SilentInputsGiveZerosNotNonFiniteValues)
{
    FRFHitChain chain;
    ASSERT_TRUE(chain.Setup(Settings(1)));
    const int n = chain.GetBlockSamples();
    std::vector<double> force(n, 0.0), response(n, 0.0);
    double* responses[] = {response.data()};
    // An all-zero hit is still accepted, and it must store zeros rather than non-finite values,
    // with a positive magnitude scale.
    ASSERT_EQ(chain.ProcessHit(force.data(), responses), FRFHitChain::eAccepted);
    EXPECT_TRUE(std::isfinite(chain.GetExpCoefficient()));
    const FRFHitChain::Result& res = chain.GetResult(0);
    for (int i = 0; i <= kLines; ++i) {
        ASSERT_EQ(res.storedMagnitude[i], 0);
        ASSERT_EQ(res.storedPhase[i], 0);
        ASSERT_EQ(res.storedCoherence[i], 0);
    }
    EXPECT_GT(res.magnitudeScale, 0.0);
}

TEST(FRFHitChain, ForceExpWindowCoefficientIsFoundOnTheFirstHitAndKept)
{
    // A lightly damped mode still ringing at the end of the block.
    const FRFTest::Structure ringing({{200.0, 0.0005, 4.0e5}}, kFs);
    FRFHitChain chain;
    ASSERT_TRUE(chain.Setup(Settings(1)));
    HitOnce(chain, MakeHit(ringing, chain.GetPreTrigger(), 100.0, 1e-3, 9));
    const double c = chain.GetExpCoefficient();
    // A 0.0005 damping ratio still rings at the end of the block, so the automatic window needs a
    // coefficient above 1.
    EXPECT_GT(c, 1.0);
    EXPECT_TRUE(std::isfinite(c));
    HitOnce(chain, MakeHit(ringing, chain.GetPreTrigger(), 100.0, 1e-3, 10));
    EXPECT_EQ(chain.GetExpCoefficient(), c);
    // Restart clears both the averages and the found coefficient, so the next hit finds a new one.
    chain.Restart();
    EXPECT_EQ(chain.GetAverages(), 0);
    EXPECT_EQ(chain.GetExpCoefficient(), 0.0);
}

TEST(FRFHitChain, ExponentialWindowAddsDampingWithoutScalingTheFrf)
{
    // One mode that has rung out before the end of the block, so the only difference from its
    // exact FRF is the damping the window adds: exp(-c / (n - 1)) per sample. A window on the
    // responses alone would read low by the window's value at the hit, exp(-0.1 c): 2.7 dB at
    // c = 3.1, 4.9 dB at 5.7, 0.87 dB at the automatic window's least coefficient of 1.
    const FRFTest::Structure mode({{200.0, 0.01, 4.0e5}}, kFs);
    struct Case {
        int windowMode;
        double coefficient; // 0: found by the chain from the hit
    };
    // Two fixed coefficients in mode 0, plus mode 1 with 0, which leaves the chain to find its
    // own.
    for (const Case& c : {Case{0, 3.1}, Case{0, 5.7}, Case{1, 0.0}}) {
        FRFHitChain chain;
        ASSERT_TRUE(chain.Setup(Settings(c.windowMode)));
        chain.SetExpCoefficient(c.coefficient);
        ASSERT_EQ(HitOnce(chain, MakeHit(mode, chain.GetPreTrigger(), 100.0, 0.0, 0)), FRFHitChain::eAccepted);
        const double coefficient = chain.GetExpCoefficient();
        if (c.windowMode == 1) {
            EXPECT_EQ(coefficient, 1.0); // a decayed response
        }
        // The per-sample decay the window adds. The exact FRF is computed with this extra decay,
        // so any scaling error would show in dB.
        const double step = std::exp(-coefficient / (chain.GetBlockSamples() - 1));
        // Below, at and above the resonance (line 160).
        for (int line : {80, 155, 160, 163, 400}) {
            const std::complex<double> h = mode.FRF(line * kSpan / kLines, step);
            const double mag = chain.GetResult(0).magnitude[line];
            EXPECT_NEAR(20.0 * std::log10(mag / std::abs(h)), 0.0, 1e-3)
                << "c " << coefficient << ", line " << line;
            EXPECT_LE(PhaseError(chain.GetResult(0).phase[line], std::arg(h) * 180.0 / std::numbers::pi), 0.01)
                << "c " << coefficient << ", line " << line;
        }
    }
}

TEST(FRFScaled, GoodCoherenceMagnitudeTakesOnlyLinesAboveTheLimit)
{
    const long mag[] = {10, 20, 30, 40};
    // 0.8 × 8388607 is 6710885.6, and the cast truncates it to 6710885, which reads back just
    // under 0.8.
    const long coh[] = {8388607, static_cast<long>(0.8 / (1.0 / 8388607.0)), 0, 8000000};
    long out[4];
    FRFScaled::GoodCoherenceMagnitude(mag, coh, 1.0 / 8388607.0, 4, 80, out);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 0); // 0.8 as the page stores it counts as poor
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 40);
}

TEST(FRFScaled, MagnitudeScaleIsTheNext125StepOverFullScale)
{
    const double mag[] = {0.5, 2.0, 1.0};
    const double phase[] = {-180.0, 90.0, 0.0};
    const double coh[] = {1.0, 0.5, 0.0};
    long m[3], p[3], c[3], good[3];
    double scale = 0.0;
    FRFScaled::Store(mag, phase, coh, 3, 80, m, p, c, good, scale);
    EXPECT_DOUBLE_EQ(scale, 2.0 / 8388607.0);
    EXPECT_EQ(m[1], 8388607);
    EXPECT_EQ(p[0], -8388607);
    EXPECT_EQ(c[0], 8388607);
    EXPECT_EQ(good[0], m[0]);
    EXPECT_EQ(good[1], 0);
}

TEST(FRFFastMath, Atan2MatchesTheLibraryInEveryQuadrant)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < 200000; ++i) {
        // Random signs and magnitudes over twelve decades, with a fixed seed. After that, exact
        // agreement is required for signed zeros and unit values in every quadrant.
        const double y = u(rng) * std::pow(10.0, 6 * u(rng)), x = u(rng) * std::pow(10.0, 6 * u(rng));
        ASSERT_NEAR(FRFFastMath::Atan2(y, x), std::atan2(y, x), 1e-15) << y << "," << x;
    }
    for (double y : {0.0, -0.0, 1.0, -1.0})
        for (double x : {0.0, -0.0, 1.0, -1.0})
            EXPECT_DOUBLE_EQ(FRFFastMath::Atan2(y, x), std::atan2(y, x)) << y << "," << x;
}
