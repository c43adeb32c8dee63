/*
 * Checks that Window::NoiseBandwidthBins agrees with n·Σw² / (Σw)² over Window::Coefficients;
 * all-ones coefficients give n·n / n² = 1. Codes outside 0 to 3 are unknown and give the
 * rectangle's ones.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "QXDspWindow.h"

using QXDsp::Window;

TEST(DspWindow, NoiseBandwidthMatchesCoefficients)
{
    // The closed form must agree with the coefficients it describes.
    for (int code : {0, 1, 2, 3}) {
        const int n = 4096;
        const auto w = Window::Coefficients(code, n);
        const double sum = std::accumulate(w.begin(), w.end(), 0.0);
        double sumSq = 0.0;
        for (double v : w)
            sumSq += v * v;
        EXPECT_NEAR(Window::NoiseBandwidthBins(code), n * sumSq / (sum * sum), 1e-9) << code;
    }
    EXPECT_DOUBLE_EQ(Window::NoiseBandwidthBins(0), 1.5);
    EXPECT_DOUBLE_EQ(Window::NoiseBandwidthBins(3), 1.0);
}

TEST(DspWindow, UnknownCodeIsRectangle)
{
    EXPECT_FALSE(Window::IsKnown(4));
    EXPECT_FALSE(Window::IsKnown(-1));
    const auto w = Window::Coefficients(7, 8);
    for (double v : w)
        EXPECT_EQ(v, 1.0);
}
