/*
 * Tests SensorDefinitionHelper's unit tables with their fallback, the ICP power choice,
 * copy-to-all across channels, and the translation of sensitivities between unit systems. Each
 * test gets a temporary device root with an Internal Disk System folder and reset singletons both
 * before and after. This way QXCommonSetup settings made in one test cannot reach the next.
 */
#include <gtest/gtest.h>

#include "QXCommonSetup.h"
#include "SensorDefinitionHelper.h"
#include "TestSupport.h"

#include <filesystem>

namespace {

class SensorUnitsTest : public ::testing::Test {
protected:
    SensorUnitsTest()
    {
        // The body runs after m_root and m_helper are constructed, so the folder and the singleton
        // reset come before any test code but after the helper exists.
        std::filesystem::create_directories(m_root.HostPath(L"\\Internal Disk\\System"));
        QXLib::SingletonManager::Instance()->Reset();
    }
    ~SensorUnitsTest() override { QXLib::SingletonManager::Instance()->Reset(); }
    QXTest::TempDeviceRoot m_root;
    SensorDefinitionHelper m_helper;
};

} // namespace

// Unit 17 still has a row (11006). The values 24 and -1 get name 11000 and eXducerAcc, each call
// logging "use fallback": 2 values times 2 calls makes 4.
TEST_F(SensorUnitsTest, UnitRowsWithProcessUnitsAsEUAndAFallback)
{
    EXPECT_EQ(11002u, m_helper.GetUnitNameId(SensorDefinition::eUnitsMMS));
    EXPECT_EQ(DataAcquisition::eDisplayMS2, m_helper.GetDisplayUnits(SensorDefinition::eUnitsMS2));
    EXPECT_EQ(11006u, m_helper.GetUnitNameId(static_cast<SensorDefinition::SensorUnits>(17)));
    // Capturing starts after the valid lookups, so only the loop's fallbacks are counted.
    QXTest::LogCapture log;
    for (int units : {24, -1}) {
        EXPECT_EQ(11000u, m_helper.GetUnitNameId(static_cast<SensorDefinition::SensorUnits>(units)));
        EXPECT_EQ(DataAcquisition::eXducerAcc, m_helper.GetXducerUnits(static_cast<SensorDefinition::SensorUnits>(units)));
    }
    EXPECT_EQ(4, log.Count("use fallback"));
}

TEST_F(SensorUnitsTest, IcpPowerFollowsTheCommonModeAndCopyToAll)
{
    QXCommonSetup::Instance()->SetIcpMode(QXCommonSetup::eIcpOn);
    // With the common ICP mode on, power is on whatever the sensor says. In automatic mode the
    // sensor's own off is kept.
    EXPECT_EQ(SensorDefinition::eIcpOn, m_helper.GetIcpPower(SensorDefinition::eIcpOff));
    QXCommonSetup::Instance()->SetIcpMode(QXCommonSetup::eIcpAutomatic);
    EXPECT_EQ(SensorDefinition::eIcpOff, m_helper.GetIcpPower(SensorDefinition::eIcpOff));

    QXLib::Array<SensorDefinition> sensors;
    // Only channel 2 is set; the other three keep default-constructed sensors.
    sensors.SetNumElements(4);
    sensors[2] = SensorDefinition(L"Two", SensorDefinition::eTypeVibration, SensorDefinition::eUnitsINS, 50.0);
    QXCommonSetup::Instance()->SetChannelSetup(QXCommonSetup::eIndependent);
    // In independent mode the copy changes nothing, so channel 0 still differs. After switching to
    // copy-to-all, channels 0, 1 and 3 all equal channel 2.
    m_helper.CopySensorToAllChannels(sensors, 2);
    EXPECT_FALSE(sensors[0] == sensors[2]);
    QXCommonSetup::Instance()->SetChannelSetup(QXCommonSetup::eCopyToAll);
    m_helper.CopySensorToAllChannels(sensors, 2);
    for (int i : {0, 1, 3})
        EXPECT_TRUE(sensors[i] == sensors[2]) << i;
}

TEST_F(SensorUnitsTest, SensitivityFollowsTheUnitSystemForTheRightOrigins)
{
    using S = SensorDefinition;
    QXCommonSetup::Instance()->SetUnitType(QXCommonSetup::eMetric);
    S user(L"U", S::eTypeVibration, S::eUnitsINS, 100.0, S::eIcpOn, S::eOriginUser);
    S::SensorUnits units{};
    double sensitivity = 0.0;
    // A user sensor in in/s under metric units becomes mm/s, and its 100 per in/s becomes 100 /
    // 25.4 per mm/s.
    EXPECT_TRUE(SensorDefinitionHelper::TranslateSensorUnits(user, units, sensitivity));
    EXPECT_EQ(S::eUnitsMMS, units);
    EXPECT_DOUBLE_EQ(100.0 / 25.4, sensitivity);
    S library = user;
    library.SetDefOrigin(S::eOriginLibrary);
    // A library sensor is not translated: the call returns false and hands back the sensor's own
    // INS and 100.
    EXPECT_FALSE(SensorDefinitionHelper::TranslateSensorUnits(library, units, sensitivity));
    EXPECT_EQ(S::eUnitsINS, units);
    EXPECT_EQ(100.0, sensitivity);

    QXCommonSetup::Instance()->SetUnitType(QXCommonSetup::eEnglish);
    S metric(L"M", S::eTypeVibration, S::eUnitsMS2, 10.0, S::eIcpOn, S::eOriginUser);
    // Under English units, 10 per m/s² becomes 10 × 9.81 = 98.1 per g.
    EXPECT_TRUE(SensorDefinitionHelper::TranslateSensorUnits(metric, units, sensitivity));
    EXPECT_EQ(S::eUnitsG, units);
    EXPECT_NEAR(98.1, sensitivity, 1e-9);
    // GetTranslatedSensitivity is expected to leave this m/s² sensor at 10, while the factory mm/s
    // sensor below is converted to 4 × 25.4 = 101.6.
    EXPECT_EQ(10.0, SensorDefinitionHelper::GetTranslatedSensitivity(metric));
    S mms(L"V", S::eTypeVibration, S::eUnitsMMS, 4.0, S::eIcpOn, S::eOriginFactory);
    EXPECT_NEAR(4.0 * 25.4, SensorDefinitionHelper::GetTranslatedSensitivity(mms), 1e-9);
}
