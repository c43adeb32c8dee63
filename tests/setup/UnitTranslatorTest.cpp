// Unit translation towards the unit system of the common settings, with the unit tables of
// the FRF parameters and of the sensor units.

#include "QXCommonSetup.h"
#include "SettingsTestSupport.h"
#include "UnitTranslator.h"

namespace {

// English unit, metric unit, factor, offset.
constexpr UnitConversion k_frfTable[] = {{2, 0, 1.0, 0.0},   {2, 1, 9.81, 0.0}, {4, 3, 25.4, 0.0},
                                         {6, 5, 25.4, 0.0},  {9, 7, 1.0, 0.0},  {9, 8, 9.81, 0.0},
                                         {11, 10, 25.4, 0.0}, {13, 12, 25.4, 0.0}};
constexpr UnitConversion k_sensorTable[] = {{0, 0, 1.0, 0.0}, {0, 1, 9.81, 0.0}, {3, 2, 25.4, 0.0}, {5, 4, 25.4, 0.0}};
// A temperature-like pair with an offset, and a pair that cannot be inverted.
constexpr UnitConversion k_offsetTable[] = {{20, 21, 5.0 / 9.0, -160.0 / 9.0}, {30, 31, 0.0, 1.0}, {30, 32, 2.0, 0.0}};

struct Case {
    QXCommonSetup::UnitType system;
    int unit;
    double value;
    bool converted;
    int expectedUnit;
    double expectedValue;
};

class UnitTranslatorTest : public SettingsTest::SettingsFixture {
protected:
    static void Check(const UnitTranslator& translator, const Case& c)
    {
        QXCommonSetup::Instance()->SetUnitType(c.system);
        int unit = c.unit;
        double value = c.value;
        EXPECT_EQ(c.converted, translator.Translate(unit, value)) << "unit " << c.unit << " system " << c.system;
        EXPECT_EQ(c.expectedUnit, unit) << "unit " << c.unit << " system " << c.system;
        EXPECT_DOUBLE_EQ(c.expectedValue, value) << "unit " << c.unit << " system " << c.system;
    }
};

TEST_F(UnitTranslatorTest, FrfUnits)
{
    const UnitTranslator translator(k_frfTable, 8);
    const auto metric = QXCommonSetup::eMetric;
    const auto english = QXCommonSetup::eEnglish;
    const Case cases[] = {
        {metric, 2, 1.5, true, 0, 1.5},      // first row naming unit 2 decides
        {metric, 4, 2.0, true, 3, 50.8},     // in -> mm
        {metric, 13, 1.0, true, 12, 25.4},
        {metric, 0, 3.0, false, 0, 3.0},     // already metric
        {english, 1, 9.81, true, 2, 1.0},    // m/s2 -> g
        {english, 0, 3.0, true, 2, 3.0},
        {english, 3, 25.4, true, 4, 1.0},
        {english, 8, 19.62, true, 9, 2.0},
        {english, 2, 1.0, false, 2, 1.0},    // already English
        {english, 99, 1.0, false, 99, 1.0},  // no row
    };
    for (const Case& c : cases)
        Check(translator, c);
}

TEST_F(UnitTranslatorTest, SensorUnitsStopAtARowPairingAUnitWithItself)
{
    const UnitTranslator translator(k_sensorTable, 4);
    Check(translator, {QXCommonSetup::eMetric, 0, 2.0, false, 0, 2.0});
    Check(translator, {QXCommonSetup::eMetric, 3, 1.0, true, 2, 25.4});
    Check(translator, {QXCommonSetup::eEnglish, 1, 9.81, true, 0, 1.0});
    Check(translator, {QXCommonSetup::eEnglish, 0, 2.0, false, 0, 2.0});
}

TEST_F(UnitTranslatorTest, OffsetsAndFactorZero)
{
    const UnitTranslator translator(k_offsetTable, 3);
    Check(translator, {QXCommonSetup::eMetric, 20, 212.0, true, 21, 100.0});
    Check(translator, {QXCommonSetup::eEnglish, 21, 0.0, true, 20, 32.0});
    // Factor 0 cannot be inverted: the search ends there, without trying a later row.
    Check(translator, {QXCommonSetup::eEnglish, 31, 4.0, false, 31, 4.0});
    Check(translator, {QXCommonSetup::eMetric, 30, 4.0, true, 31, 1.0});
}

TEST_F(UnitTranslatorTest, EmptyTableChangesNothing)
{
    const UnitTranslator translator(nullptr, 0);
    int unit = 2;
    double value = 1.5;
    EXPECT_FALSE(translator.Translate(unit, value));
    EXPECT_EQ(2, unit);
    EXPECT_DOUBLE_EQ(1.5, value);
}

} // namespace
