// Cards, battery, clock, free space and power cycles as the front ends drive them.

#include <gtest/gtest.h>

#include <fstream>

#include "DeviceControls.h"
#include "QXLibBattery.h"
#include "QXLibClock.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

using QXFrontend::DeviceControls;

namespace {

class DeviceControlsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        QXLib::Battery::Instance()->Reset();
        std::error_code ec;
        std::filesystem::remove_all(root.Host().string() + ".cards-out", ec);
    }

    QXTest::TempDeviceRoot root;
    std::shared_ptr<Ce::ScriptedPowerSource> power = std::make_shared<Ce::ScriptedPowerSource>();
    DeviceControls device{power};
};

} // namespace

TEST_F(DeviceControlsTest, ARemovedCardKeepsItsFilesForTheNextInsert)
{
    std::string error;
    ASSERT_TRUE(device.InsertCard("Storage Card", error)) << error;
    EXPECT_TRUE(device.IsCardPresent("Storage Card"));
    ASSERT_TRUE(root.WriteFile(L"\\Storage Card\\FRF\\hit.csv", "data"));

    ASSERT_TRUE(device.RemoveCard("Storage Card", error)) << error;
    EXPECT_FALSE(device.IsCardPresent("Storage Card"));
    EXPECT_FALSE(QXLib::FileSys::Exists(L"\\Storage Card\\FRF\\hit.csv"));

    ASSERT_TRUE(device.InsertCard("Storage Card", error)) << error;
    EXPECT_EQ("data", root.ReadFile(L"\\Storage Card\\FRF\\hit.csv"));
}

TEST_F(DeviceControlsTest, CardsInAndOutTwiceAreErrors)
{
    std::string error;
    EXPECT_FALSE(device.RemoveCard("SD Card", error));
    EXPECT_NE(std::string::npos, error.find("not in"));
    ASSERT_TRUE(device.InsertCard("SD Card", error));
    EXPECT_FALSE(device.InsertCard("SD Card", error));
    EXPECT_NE(std::string::npos, error.find("in already"));
    EXPECT_FALSE(device.IsCardPresent("Storage Card"));
}

TEST_F(DeviceControlsTest, BatteryFreeSpaceAndPower)
{
    device.SetBattery(20, 1);
    EXPECT_EQ(20, QXLib::Battery::Instance()->GetLevel(0));
    EXPECT_EQ(1, QXLib::Battery::Instance()->GetState(0));
    device.SetBattery(5, -1); // state unchanged
    EXPECT_EQ(5, QXLib::Battery::Instance()->GetLevel(0));
    EXPECT_EQ(1, QXLib::Battery::Instance()->GetState(0));

    device.SetFreeSpace("Internal Disk", 4096);
    EXPECT_EQ(4096u, QXLib::FileSys::GetFreeBytes(L"\\Internal Disk\\x"));

    EXPECT_FALSE(device.HasPendingPowerNotification());
    device.PowerCycle();
    EXPECT_TRUE(device.HasPendingPowerNotification());
    Ce::PowerNotification n;
    ASSERT_TRUE(power->Read(n, 0));
    EXPECT_EQ(2u, n.message); // one resume record
    EXPECT_FALSE(device.HasPendingPowerNotification());
}

TEST_F(DeviceControlsTest, OnlyTheVirtualClockCanBeSet)
{
    std::string error;
    EXPECT_FALSE(device.SetClock(1748781005000LL, error));
    EXPECT_NE(std::string::npos, error.find("headless"));

    QXTest::VirtualClock clock;
    ASSERT_TRUE(device.SetClock(1748781005000LL, error)) << error;
    EXPECT_EQ(1748781005000LL, QXLib::Clock::GetWallTimeMs());
    clock.Advance(1000);
    EXPECT_EQ(1748781006000LL, QXLib::Clock::GetWallTimeMs());
}
