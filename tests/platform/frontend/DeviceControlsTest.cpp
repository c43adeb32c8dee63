// Cards, battery, clock, free space and power cycles as the front ends drive them.

#include <gtest/gtest.h>

#include <fstream>

#include "CeFiles.h"
#include "CeKernel.h"
#include "DeviceControls.h"
#include "QXLibBattery.h"
#include "QXLibClock.h"
#include "QXLibDevicePath.h"
#include "QXLibFileFind.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

using QXFrontend::DeviceControls;

namespace {

// Each test gets its own temporary device root and a scripted power source shared with
// DeviceControls, so the test can read what PowerCycle queues.
class DeviceControlsTest : public ::testing::Test {
protected:
    // The battery is one process-wide instance; resetting it keeps one test's SetBattery from
    // reaching the next.
    void TearDown() override { QXLib::Battery::Instance()->Reset(); }

    // Declared before device, so it is built first and destroyed last.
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
    // While the card is out, its files are not visible at its device path.
    EXPECT_FALSE(QXLib::FileSys::Exists(L"\\Storage Card\\FRF\\hit.csv"));

    ASSERT_TRUE(device.InsertCard("Storage Card", error)) << error;
    EXPECT_EQ("data", root.ReadFile(L"\\Storage Card\\FRF\\hit.csv"));
}

// The card's files stay inside the device root while it is out, where no device path, listing
// or name typed by a user reaches them.
TEST_F(DeviceControlsTest, ARemovedCardWaitsInsideTheRootOutOfReachOfDevicePaths)
{
    std::string error;
    ASSERT_TRUE(device.InsertCard("SD Card", error)) << error;
    ASSERT_TRUE(root.WriteFile(L"\\SD Card\\hit.csv", "data"));
    ASSERT_TRUE(device.RemoveCard("SD Card", error)) << error;

    // A removed card's files are held in a host folder named "<removed cards>" inside the root.
    const std::filesystem::path kept = root.Host() / "<removed cards>" / "SD Card" / "hit.csv";
    EXPECT_TRUE(std::filesystem::is_regular_file(kept)) << "kept inside the root";
    std::error_code ec;
    // No sibling named after the root with a suffix may have been made to hold the card.
    for (const auto& entry : std::filesystem::directory_iterator(root.Host().parent_path(), ec))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(root.Host().filename().string() + "."))
            << "nothing beside the root: " << entry.path();

    std::filesystem::path host;
    // The holding folder's device path is refused in upper case and with a trailing separator as
    // well.
    for (const wchar_t* path : {L"\\<removed cards>\\SD Card\\hit.csv", L"\\<REMOVED CARDS>", L"\\<removed cards>\\"}) {
        SCOPED_TRACE(QXLib::Str(path).ToUtf8());
        EXPECT_FALSE(QXLib::ToHostPath(path, host));
        EXPECT_FALSE(QXLib::FileSys::Exists(path));
    }
    const auto listed = QXLib::FileFind::Find(L"\\*");
    for (int i = 0; i < listed.GetNumElements(); ++i)
        EXPECT_EQ(std::wstring::npos, listed[i].m_strName.W().find(L"removed")) << "not in the root's listing";
    WIN32_FIND_DATA data;
    HANDLE search = ::FindFirstFile(L"\\*", &data);
    // The loop starts only when FindFirstFile found an entry, and stops when FindNextFile fails.
    for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFile(search, &data))
        EXPECT_EQ(std::wstring::npos, std::wstring(data.cFileName).find(L"removed")) << "nor in the system's";
    if (search != INVALID_HANDLE_VALUE)
        ::FindClose(search);

    ASSERT_TRUE(device.InsertCard("SD Card", error)) << error;
    EXPECT_EQ("data", root.ReadFile(L"\\SD Card\\hit.csv"));
    // Inserting again moves the files back and leaves nothing in the holding folder.
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST_F(DeviceControlsTest, CardsInAndOutTwiceAreErrors)
{
    std::string error;
    EXPECT_FALSE(device.RemoveCard("SD Card", error));
    // The error text says which case failed: the card is not in, or it is in already.
    EXPECT_NE(std::string::npos, error.find("not in"));
    ASSERT_TRUE(device.InsertCard("SD Card", error));
    EXPECT_FALSE(device.InsertCard("SD Card", error));
    EXPECT_NE(std::string::npos, error.find("in already"));
    // Inserting one card does not make another present.
    EXPECT_FALSE(device.IsCardPresent("Storage Card"));
}

TEST_F(DeviceControlsTest, BatteryFreeSpaceAndPower)
{
    device.SetBattery(20, 1);
    EXPECT_EQ(20, QXLib::Battery::Instance()->GetLevel(0));
    EXPECT_EQ(1, QXLib::Battery::Instance()->GetState(0));
    // A state of -1 changes only the level.
    device.SetBattery(5, -1); // state unchanged
    EXPECT_EQ(5, QXLib::Battery::Instance()->GetLevel(0));
    EXPECT_EQ(1, QXLib::Battery::Instance()->GetState(0));

    device.SetFreeSpace("Internal Disk", 4096);
    // The free space set for a volume is reported for any path on that volume.
    EXPECT_EQ(4096u, QXLib::FileSys::GetFreeBytes(L"\\Internal Disk\\x"));

    EXPECT_FALSE(device.HasPendingPowerNotification());
    device.PowerCycle();
    EXPECT_TRUE(device.HasPendingPowerNotification());
    Ce::PowerNotification n;
    ASSERT_TRUE(power->Read(n, 0));
    EXPECT_EQ(2u, n.message); // one resume record
    // Reading the one record drains the queue.
    EXPECT_FALSE(device.HasPendingPowerNotification());
}

TEST_F(DeviceControlsTest, OnlyTheVirtualClockCanBeSet)
{
    std::string error;
    // Without a virtual clock SetClock refuses, and its error mentions running headless.
    EXPECT_FALSE(device.SetClock(1748781005000LL, error));
    EXPECT_NE(std::string::npos, error.find("headless"));

    // With a QXTest::VirtualClock in scope the same call succeeds, and wall time follows Advance:
    // 1000 ms later it reads one second more.
    QXTest::VirtualClock clock;
    ASSERT_TRUE(device.SetClock(1748781005000LL, error)) << error;
    EXPECT_EQ(1748781005000LL, QXLib::Clock::GetWallTimeMs());
    clock.Advance(1000);
    EXPECT_EQ(1748781006000LL, QXLib::Clock::GetWallTimeMs());
}
