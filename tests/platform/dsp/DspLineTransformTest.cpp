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
    EXPECT_FALSE(t.IsReady());
    double x[4] = {};
    EXPECT_EQ(t.Transform(x), nullptr);
}
