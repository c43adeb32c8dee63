/*
 * Checks LineTransform. It is prepared once by Setup(n, window) and then turns each n-sample block
 * into complex lines. Transform returns a pointer to GetNumLines() + 1 lines, or null when setup
 * failed or the block holds a non-finite value. The lines must match FwdFFT::Compute: their abs
 * equals the magnitude and their arg in degrees equals the phase. WindowAndTransformInto
 * multiplies the caller's block in place by a given window up to an end index, zeroes the rest and
 * writes the bins to a caller array.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "QXDspFwdFFT.h"
#include "QXDspLineTransform.h"

using QXDsp::FwdFFT;
using QXDsp::LineTransform;

TEST(DspLineTransform, ReadsAsTheForwardFftInEveryWindow)
{
    const int n = 2048;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = 0.3 + 1.5 * std::cos(2.0 * std::numbers::pi * 37.0 * i / n + 0.4) + 0.2 * std::sin(0.01 * i * i);
    for (int window : {0, 1, 2, 3}) {
        LineTransform t;
        ASSERT_TRUE(t.Setup(n, window));
        const std::complex<double>* lines = t.Transform(x.data());
        ASSERT_NE(lines, nullptr);
        std::vector<double> mag, ph;
        ASSERT_TRUE(FwdFFT::Compute(x, window, n, mag, ph));
        ASSERT_EQ(static_cast<int>(mag.size()), t.GetNumLines() + 1);
        for (int k = 0; k <= t.GetNumLines(); ++k) {
            EXPECT_NEAR(std::abs(lines[k]), mag[k], 1e-12) << window << " line " << k;
            // Phase is compared only where the magnitude exceeds 1e-6, since the angle of a
            // near-zero line carries no meaning.
            if (mag[k] > 1e-6) {
                EXPECT_NEAR(std::arg(lines[k]) * 180.0 / std::numbers::pi, ph[k], 1e-6);
            }
        }
    }
}

TEST(DspLineTransform, RefusesSizesAndWindowsTheFftDoesNotTake)
{
    LineTransform t;
    EXPECT_FALSE(t.Setup(1000, 3));
    EXPECT_FALSE(t.Setup(32768, 3));
    EXPECT_FALSE(t.Setup(1024, 9));
    // Failed Setup calls leave the transform not ready, so Transform returns null.
    EXPECT_FALSE(t.IsReady());
    double x[4] = {};
    EXPECT_EQ(t.Transform(x), nullptr);
}

TEST(DspLineTransform, WindowsInPlaceInTheCopyAndRefusesBlocksThatAreNotFinite)
{
    const int n = 1024, end = 700;
    std::vector<double> x(n), window(n);
    for (int i = 0; i < n; ++i) {
        x[i] = std::sin(0.05 * i) + 0.1 * i / n;
        window[i] = std::exp(-3.0 * i / (n - 1));
    }
    std::vector<double> expected(x);
    // The expected block: samples before end weighted by the window, the rest zero.
    for (int i = 0; i < n; ++i)
        expected[i] = i < end ? x[i] * window[i] : 0.0;
    for (int code : {0, 3}) { // a window with its own weights, and the rectangle's one factor
        LineTransform t;
        ASSERT_TRUE(t.Setup(n, code));
        std::vector<double> block(x);
        QXDsp::AlignedArray<std::complex<double>> bins(static_cast<std::size_t>(t.GetNumBins()));
        ASSERT_TRUE(t.WindowAndTransformInto(block.data(), window.data(), end, bins.data()));
        EXPECT_EQ(block, expected) << code; // the caller keeps the block as it was transformed
        const std::complex<double>* lines = t.Transform(expected.data());
        ASSERT_NE(lines, nullptr);
        for (int k = 0; k <= t.GetNumLines(); ++k)
            ASSERT_EQ(bins[k], lines[k]) << code << " line " << k;

        for (double bad : {std::nan(""), HUGE_VAL}) {
            std::vector<double> y(x);
            // One NaN or infinite sample in the middle makes both calls refuse the block.
            y[n / 2] = bad;
            EXPECT_EQ(t.Transform(y.data()), nullptr) << code;
            EXPECT_FALSE(t.WindowAndTransformInto(y.data(), window.data(), end, bins.data())) << code;
        }
    }
}
