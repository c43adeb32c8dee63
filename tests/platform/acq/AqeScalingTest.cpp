/*
 * Checks the unit and detection conversions against fixed tables. Each pair of units gives a scale
 * factor and a count of integrations, pairs with no conversion scale by NaN, and detection factors
 * follow a pure sine.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "QXAqeScaling.h"

using namespace QXAqe;

TEST(AqeScaling, UnitsAndIntegrationsByTable)
{
    struct Case { int from, to; double scale; int integ; };
    const Case cases[] = {
        {eUnitsG, eUnitsG, 1.0, 0},
        {eUnitsG, eUnitsMPerS2, 9.80665, 0},
        {eUnitsG, eUnitsMmPerS, 9806.65, 1},
        {eUnitsG, eUnitsMicron, 9.80665e6, 2},
        {eUnitsMmPerS, eUnitsInPerS, 1.0 / 25.4, 0},
        {eUnitsMmPerS, eUnitsMil, 1.0 / 0.0254, 1},
        {eUnitsLbf, eUnitsNewton, 4.4482216152605, 0},
        {eUnitsG, eUnitsGE, 1.0, 0},
    };
    for (const auto& c : cases) {
        // Comparing the ratio with 1 makes the tolerance relative, so factors near 1e7 and near
        // 0.04 are held to the same 1e-12. The pair is printed on failure.
        EXPECT_NEAR(GetUnitsScaling(c.from, c.to) / c.scale, 1.0, 1e-12) << c.from << "->" << c.to;
        EXPECT_EQ(GetNumIntegrations(c.from, c.to), c.integ) << c.from << "->" << c.to;
    }
}

TEST(AqeScaling, UnconvertiblePairsScaleByNaN)
{
    EXPECT_TRUE(std::isnan(GetUnitsScaling(eUnitsMmPerS, eUnitsG))); // would need differentiation
    EXPECT_TRUE(std::isnan(GetUnitsScaling(eUnitsG, eUnitsNewton)));
    EXPECT_TRUE(std::isnan(GetUnitsScaling(eUnitsG, 99)));
    // Velocity to acceleration scales by NaN yet reports zero integrations, so a caller has to
    // test the scale and not the count.
    EXPECT_EQ(GetNumIntegrations(eUnitsMmPerS, eUnitsG), 0);
    EXPECT_TRUE(std::isnan(DetectionScaling(eDetRms, 9)));
}

TEST(AqeScaling, DetectionsOfASine)
{
    // For a sine of peak 1, the rms is 0.707, the peak-to-peak is 2 and the mean of the rectified
    // wave is 2/pi, about 0.637.
    EXPECT_NEAR(DetectionScaling(eDetPeak, eDetRms), 1.0 / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(DetectionScaling(eDetRms, eDetPkPk), 2.0 * std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(DetectionScaling(eDetPeak, eDetAverage), 2.0 / M_PI, 1e-15);
    EXPECT_DOUBLE_EQ(DetectionScaling(eDetTruePeak, eDetPeak), 1.0);
    EXPECT_NEAR(GetFFTOverallScaling(eWinHanning), std::sqrt(1.5), 1e-15);
    EXPECT_DOUBLE_EQ(GetFFTOverallScaling(eWinRect), 1.0);
}
