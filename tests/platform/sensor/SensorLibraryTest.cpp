/*
 * Tests the text conversions of sensor definitions and the handler that merges a sensor file into
 * the bundled sensor list. Each file line has semicolon-separated fields. A sensor from the file
 * replaces a bundled sensor of the same name. Parse reports the 1-based number of the bad line. A
 * file with a bad line is rejected as a whole, leaving only the bundled sensors, and a missing
 * file also gives the bundled list.
 */
#include <gtest/gtest.h>

#include "SensorDefinition.h"
#include "SensorHandler.h"
#include "TestSupport.h"

TEST(SensorDefinition, TextFormsReadBackWhatTheyWrite)
{
    // Every unit value must turn into text and back into itself.
    for (int u = 0; u < SensorDefinition::eNumSensorUnits; ++u) {
        SensorDefinition::SensorUnits back{};
        ASSERT_TRUE(SensorDefinition::StrToUnits(SensorDefinition::UnitsToStr(u), back)) << u;
        EXPECT_EQ(u, back);
    }
    // NumberToStr keeps enough digits that values such as 1/3 and 98.1 read back exactly.
    for (double v : {100.0, 2.25, 1.0 / 3.0, 98.1, -0.5, 1e-7}) {
        double back = 0.0;
        ASSERT_TRUE(SensorDefinition::StrToNumber(SensorDefinition::NumberToStr(v), back));
        EXPECT_EQ(v, back);
    }
    SensorDefinition::ICPPower icp{};
    EXPECT_TRUE(SensorDefinition::StrToIcpPower(SensorDefinition::IcpPowerToStr(SensorDefinition::eIcpOff), icp));
    EXPECT_EQ(SensorDefinition::eIcpOff, icp);
    double unchanged = 7.0;
    // Empty text, trailing characters and non-finite values are refused, and the output keeps its
    // 7.0.
    for (const wchar_t* bad : {L"", L"abc", L"1.5x", L"nan", L"inf"})
        EXPECT_FALSE(SensorDefinition::StrToNumber(bad, unchanged)) << QXLib::Str(bad).ToUtf8();
    EXPECT_EQ(7.0, unchanged);
}

TEST(SensorHandler, FileAddsAndReplacesSensorsAndABadLineChangesNothing)
{
    QXTest::TempDeviceRoot root;
    // The handler is one shared instance, so each Initialise replaces the list that later calls
    // see.
    SensorHandler* handler = SensorHandler::GetInstance();
    const int bundled = static_cast<int>(SensorHandler::Bundled().size());

    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Sensors.txt",
                               "# shop sensors\n"
                               "Shop hammer; 2; N; 2.5; 0; On; 2\n"
                               "Accelerometer 100 mV/g; 0; g; 101.5; 0; Off; 2\n"));
    ASSERT_TRUE(handler->Initialise(L"\\Internal Disk\\Sensors.txt"));
    EXPECT_EQ(bundled + 1, handler->GetList().GetNumElements());
    SensorDefinition s;
    // Lookup by name ignores case.
    ASSERT_TRUE(s.LoadBySensorName(L"shop HAMMER"));
    EXPECT_EQ(SensorDefinition::eUnitsNewton, s.GetUnits());
    EXPECT_EQ(2.5, s.GetSensitivity());
    EXPECT_EQ(SensorDefinition::eOriginUser, s.GetDefOrigin());
    EXPECT_TRUE(s.HasProcessUnits());
    ASSERT_TRUE(s.LoadBySensorName(L"Accelerometer 100 mV/g"));
    EXPECT_EQ(101.5, s.GetSensitivity()) << "a file sensor replaces the bundled one of its name";
    EXPECT_TRUE(s.HasVibrationUnits());
    // A failed lookup leaves the previously loaded definition unchanged.
    EXPECT_FALSE(s.LoadBySensorName(L"no such sensor"));
    EXPECT_EQ(101.5, s.GetSensitivity());

    struct Case { const char* text; int line; };
    for (const Case& c : {Case{"A; 0; g; 100; 0; On; 2\nB; 0; furlongs; 1; 0; On; 2\n", 2},
                          Case{"A; 0; g; -3; 0; On; 2\n", 1}, Case{"A; 0; g; 100; 0; Maybe; 2\n", 1},
                          Case{"A; 0; g; 100; 0; On\n", 1}, Case{"\n\nA; 9; g; 100; 0; On; 2\n", 3}}) {
        std::vector<SensorDefinition> out;
        int bad = 0;
        EXPECT_FALSE(SensorHandler::Parse(QXLib::Str(c.text), out, bad)) << c.text;
        EXPECT_EQ(c.line, bad) << c.text;
    }
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Bad.txt", "Broken; 0; g\n"));
    // The bad file is refused and the list drops back to the bundled sensors alone, losing the
    // shop hammer added earlier.
    EXPECT_FALSE(handler->Initialise(L"\\Internal Disk\\Bad.txt"));
    EXPECT_EQ(bundled, handler->GetList().GetNumElements());
    EXPECT_TRUE(handler->Initialise(L"\\Internal Disk\\Missing.txt")) << "no file: the bundled sensors";
}
