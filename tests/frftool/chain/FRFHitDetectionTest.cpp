#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "FRFHitDetection.h"

using namespace FRFHit;

TEST(FRFHitDetection, BlockAndPreTriggerSamples)
{
    EXPECT_EQ(BlockSamples(400), 1024);
    EXPECT_EQ(PreTrigger(1024), 102);
    EXPECT_EQ(BlockSamples(6400), 16384);
}

TEST(FRFHitDetection, TriggerIsTheFirstSampleAtOrAboveThreshold)
{
    const std::vector<double> x = {0.0, -5.0, 0.9, 1.0, 3.0};
    EXPECT_EQ(FindTrigger(x.data(), 5, 1.0), 3);
    EXPECT_EQ(FindTrigger(x.data(), 5, 4.0), -1);
}

TEST(FRFHitDetection, TargetStartInTheRing)
{
    const int B = 2048, T = 1024, P = 102, R = 3;
    struct Case {
        int t, c;
        bool wrapped;
        int zeroFill, startBlock, startOffset, post;
    } cases[] = {
        {500, 1, false, 0, 1, 500 - P, 0},          // enough pre-trigger in this block
        {P, 1, false, 0, 1, 0, 0},                  // exactly the pre-trigger: no earlier block
        {50, 1, false, 0, 0, B - (P - 50), 0},      // pre-trigger from the previous block
        {50, 0, true, 0, 2, B - (P - 50), 0},       // from the last block of a wrapped ring
        {50, 0, false, P - 50, 0, 0, 0},            // before the oldest block: zeros first
        {2000, 0, false, 0, 0, 2000 - P, 1},        // the hit needs one more block
    };
    for (const Case& k : cases) {
        const TargetStart s = CalcPostTrigger(k.t, B, T, k.c, R, k.wrapped);
        EXPECT_EQ(s.zeroFill, k.zeroFill) << k.t << "," << k.c;
        EXPECT_EQ(s.startBlock, k.startBlock) << k.t << "," << k.c;
        EXPECT_EQ(s.startOffset, k.startOffset) << k.t << "," << k.c;
        EXPECT_EQ(s.postTriggerBlocks, k.post) << k.t << "," << k.c;
    }
    // A hit in ring block 2 that has not wrapped, needing more than it holds before: zeros,
    // then block 0 from its start, so the trigger still lands on the pre-trigger sample.
    const TargetStart s = CalcPostTrigger(10, 40, T, 2, 30, false);
    EXPECT_EQ(s.startBlock, 0);
    EXPECT_EQ(s.startOffset, 0);
    EXPECT_EQ(s.zeroFill + 2 * 40 + 10, P);
}

TEST(FRFHitDetection, DoubleHitNeedsAPeakStrictlyAboveTheThreshold)
{
    // Trigger level 10, peak 110: threshold (110 - 10) * 0.05 + 10 = 15.
    std::vector<double> x = {0, 50, 110, 40, 0, 3, 15, 2, 0, 0};
    int i = 0;
    double v = 0;
    ASSERT_TRUE(FindNextPeak(x.data(), 10, i, v));
    EXPECT_EQ(i, 2);
    EXPECT_EQ(v, 110);
    EXPECT_FALSE(IsDoubleHitDetected(x.data(), 10, 110, 2, 10.0));
    x[6] = 15.5;
    EXPECT_TRUE(IsDoubleHitDetected(x.data(), 10, 110, 2, 10.0));
    EXPECT_TRUE(IsDoubleHitDetected(x.data(), 10, 110, 10, 10.0)); // invalid peak position
}

TEST(FRFHitDetection, DoubleHitCountsOnlyPeaksTheWalkReports)
{
    // Threshold 15 again, over a long block. Above it but no later peak: the fall from the hit's
    // peak, and a rise that ends at the last sample.
    std::vector<double> x(1000, 0.0);
    x[1] = 50;
    x[2] = 110;
    x[3] = 100;
    x[4] = 60;
    x[998] = 14;
    x[999] = 30;
    EXPECT_FALSE(IsDoubleHitDetected(x.data(), 1000, 110, 2, 10.0));
    // A peak far down the block, above the threshold or just at it.
    x[700] = 16;
    EXPECT_TRUE(IsDoubleHitDetected(x.data(), 1000, 110, 2, 10.0));
    x[700] = 15;
    EXPECT_FALSE(IsDoubleHitDetected(x.data(), 1000, 110, 2, 10.0));
}

TEST(FRFHitDetection, FlatRunsAfterTheHitAreWalkedLikeSampleBySample)
{
    // The walk from the hit's peak over a force that stays flat, with a later sample (a second
    // peak, a dip, NaN) at either side of the 64-sample runs the walk skips in one test: the
    // same valley and peak as a plain sample-by-sample walk, and the double-hit answer with them.
    const auto plainWalk = [](const std::vector<double>& x, int& i, double& v) {
        const int last = static_cast<int>(x.size()) - 1;
        v = x[i];
        if (i >= last)
            return false;
        while (i < last && x[i] >= x[i + 1])
            ++i;
        while (i < last && x[i] <= x[i + 1])
            ++i;
        v = x[i];
        return i < last;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int at;
        double value;
    };
    const Case cases[] = {{4, 16.0},    {66, 16.0},   {67, 16.0},  {68, 16.0}, {130, 16.0}, {131, 16.0},
                          {132, 16.0},  {297, 16.0},  {298, 16.0}, {299, 16.0}, {131, 15.0}, {131, -1.0},
                          {67, nan},    {200, nan},   {298, nan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.at << " = " << c.value);
        std::vector<double> x(300, 0.0);
        x[1] = 50;
        x[2] = 110;
        x[c.at] = c.value;
        int i = 3, want = 3;
        double v = 0, wantV = 0;
        const bool found = FindNextPeak(x.data(), 300, i, v);
        EXPECT_EQ(found, plainWalk(x, want, wantV));
        EXPECT_EQ(i, want);
        EXPECT_TRUE(v == wantV || (std::isnan(v) && std::isnan(wantV)));
        // Threshold 15: only a peak above it that the walk reports (not the last sample).
        EXPECT_EQ(IsDoubleHitDetected(x.data(), 300, 110, 2, 10.0), c.value > 15.0 && c.at < 299);
    }
}

TEST(FRFHitDetection, OverRangeCountsEitherSign)
{
    const std::vector<double> x = {0.0, 5.0, -12.0};
    EXPECT_TRUE(IsOutOfRange(x.data(), 3, 10.0));
    EXPECT_FALSE(IsOutOfRange(x.data(), 3, 12.0));
    EXPECT_EQ(GetBlockPeak(x.data(), 3), 12.0);
}

TEST(FRFHitDetection, ExpWindowCoefficient)
{
    const int n = 1024, p = 102;
    int decay = 0;
    // Without any noise before the hit: decayed, never a non-finite coefficient.
    std::vector<double> silent(n, 0.0);
    silent[500] = 1.0;
    EXPECT_EQ(CalcExpWindowCoeff(silent.data(), n, p, true, decay), 1.0);
    EXPECT_EQ(CalcExpWindowCoeff(silent.data(), n, p, false, decay), 0.0);
    EXPECT_EQ(CalcExpWindowCoeff(silent.data(), n, 0, true, decay), 1.0);

    // Noise 0.01 before, a response still at 1.0 at the end: coefficient brings the end peak to
    // three times the noise.
    std::vector<double> ringing(n);
    for (int i = 0; i < n; ++i)
        ringing[i] = i < p ? (i % 2 ? 0.01 : -0.01) : std::cos(0.3 * i);
    const double c = CalcExpWindowCoeff(ringing.data(), n, p, false, decay);
    EXPECT_EQ(decay, n - p);
    EXPECT_GT(c, 0.0);
    EXPECT_TRUE(std::isfinite(c));
    std::vector<double> windowed = ringing;
    ApplyExpWindow(windowed.data(), n, c);
    EXPECT_NEAR(windowed[n - 1], ringing[n - 1] * std::exp(-c), 1e-12);
    EXPECT_EQ(windowed[0], ringing[0]);
}

TEST(FRFHitDetection, ForceWindowZeroesFromTheFirstNegativeSample)
{
    std::vector<double> x = {-1.0, 2.0, 3.0, -0.5, 4.0};
    ApplyForceWindow(x.data(), 5, 1);
    EXPECT_EQ(x, (std::vector<double>{-1.0, 2.0, 3.0, 0.0, 0.0}));
    std::vector<double> y = {1.0, 2.0};
    ApplyForceWindow(y.data(), 2, 0);
    EXPECT_EQ(y, (std::vector<double>{1.0, 2.0}));
    // After long runs of zeros: the first negative sample, or a NaN, ends the force.
    std::vector<double> z(1000, 0.0);
    EXPECT_EQ(ForceWindowEnd(z.data(), 1000, 100), 1000);
    z[517] = -1e-9;
    z[800] = -1.0;
    EXPECT_EQ(ForceWindowEnd(z.data(), 1000, 100), 517);
    z[300] = std::nan("");
    EXPECT_EQ(ForceWindowEnd(z.data(), 1000, 100), 300);
    EXPECT_EQ(ForceWindowEnd(z.data(), 1000, 600), 800);
}
