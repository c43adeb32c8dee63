/*
 * Tests QXFileMgr's static path and naming helpers without a window: folders by file type, storage
 * and platform; module folders and per-module last names; card names; sorted listings; time-stamp
 * names; data-file checks; and the default name. The fixture resets the singleton manager and the
 * platform before and after each test, selects the FRF module and clears the default name, so
 * every test starts from the same state. root supplies a temporary device tree whose cards can be
 * inserted and removed, and log captures log lines for the checks.
 */
#include "QXFileMgr.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "QXCommonSetup.h"
#include "QXLibClock.h"
#include "QXLibPlat.h"
#include "QXLibSingleton.h"
#include "QXLibTime.h"
#include "TestSupport.h"

using QXLib::Str;

namespace {

class QXFileMgrPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QXLib::SingletonManager::Instance()->Reset();
        QXLib::Plat::Instance()->Reset();
        QXFileMgr::SetModuleId(QXFileMgr::eModuleFRF);
        QXFileMgr::SetDefaultName(nullptr);
    }
    void TearDown() override
    {
        QXLib::Plat::Instance()->Reset();
        QXLib::SingletonManager::Instance()->Reset();
        QXFileMgr::SetDefaultName(nullptr);
    }
    // Casts a plain int to the storage enum, so the cases can use raw numbers, including ones the
    // enum may not name.
    static void SetActive(int storage)
    {
        QXCommonSetup::Instance()->SetActiveMemory(static_cast<QXCommonSetup::ActiveMemory>(storage));
    }
    // count starts at -1 so an untouched value would be visible. The names are copied in returned
    // order, and FreeFileList is called even when the list is empty.
    static std::vector<std::string> List(const Str& pattern)
    {
        int count = -1;
        WIN32_FIND_DATA* list = QXFileMgr::GetSortedFileList(pattern, count);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(Str(list[i].cFileName).ToUtf8());
        QXFileMgr::FreeFileList(list);
        return names;
    }

    QXTest::TempDeviceRoot root;
    QXTest::LogCapture log;
};

// Each case sets the platform, the inserted cards and the active storage, then checks
// GetPath(fileType, storage). Types 0 to 2 always resolve to the internal system folders. Type 3
// follows the active storage and falls back to the internal disk when that card is missing. Type 4
// uses the given storage; on platform 5, storage 2 maps to "Storage Card", and an unsupported
// platform or unknown storage falls back. Unknown type 9 logs and acts as type 3.
TEST_F(QXFileMgrPathsTest, FoldersByFileTypeStorageAndCard)
{
    struct Case {
        const char* what;
        int platform;
        std::vector<const wchar_t*> cards;
        int active;
        int fileType;
        int storage;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"program folder", 3, {L"Storage Card"}, 1, 0, 0, L"\\Internal Disk\\System\\Extensions\\FRF\\"},
        {"program data folder", 3, {}, 0, 1, 0, L"\\Internal Disk\\System\\Extensions\\FRF\\"},
        {"setups whatever the storage", 3, {L"Storage Card"}, 1, 2, 1, L"\\Internal Disk\\System\\Extensions\\FRF\\Setups\\"},
        {"active card missing", 3, {}, 1, 3, 0, L"\\Internal Disk\\FRF\\"},
        {"active card present", 3, {L"Storage Card"}, 1, 3, 0, L"\\Storage Card\\FRF\\"},
        {"active SD card", 3, {L"SD Card"}, 2, 3, 0, L"\\SD Card\\FRF\\"},
        {"given storage, not the active", 3, {L"SD Card"}, 0, 4, 2, L"\\SD Card\\FRF\\"},
        {"SD card of the one-slot platform", 5, {L"Storage Card"}, 0, 4, 2, L"\\Storage Card\\FRF\\"},
        {"unsupported platform has no SD card", 9, {L"SD Card"}, 0, 4, 2, L"\\Internal Disk\\FRF\\"},
        {"unknown storage", 3, {L"Storage Card"}, 0, 4, 7, L"\\Internal Disk\\FRF\\"},
        {"unknown file type is the data folder", 3, {L"Storage Card"}, 1, 9, 0, L"\\Storage Card\\FRF\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QXLib::Plat::Instance()->SetPlatformType(c.platform);
        // Both cards are removed without checking the result, since a card may not be in from the
        // previous case.
        for (const wchar_t* card : {L"Storage Card", L"SD Card"})
            root.RemoveCard(card);
        for (const wchar_t* card : c.cards)
            ASSERT_TRUE(root.InsertCard(card));
        SetActive(c.active);
        EXPECT_EQ(Str(c.expected), QXFileMgr::GetPath(c.fileType, c.storage));
    }
    EXPECT_TRUE(log.Contains("Unknown active memory 7"));
    EXPECT_TRUE(log.Contains("Unknown file type for GetPath(): 9"));
}

TEST_F(QXFileMgrPathsTest, ModuleFoldersAndRegistryKeyFollowTheModule)
{
    // Module ids 6, 8 and 10 map to their folder names, both from GetModuleFolder and inside
    // GetPath's data folder. An unknown id gives an empty name and a log line.
    const std::pair<int, const wchar_t*> modules[] = {{6, L"FRF"}, {8, L"Kalv"}, {10, L"Rotavik"}};
    for (const auto& [id, folder] : modules) {
        QXFileMgr::SetModuleId(id);
        EXPECT_EQ(Str(folder), QXFileMgr::GetModuleFolder(3));
        EXPECT_EQ(Str(L"\\Internal Disk\\") + folder + L"\\", QXFileMgr::GetPath(3));
    }
    QXFileMgr::SetModuleId(42);
    EXPECT_EQ(Str(), QXFileMgr::GetModuleFolder(3));
    EXPECT_TRUE(log.Contains("Invalid eModuleId: 42"));

    // Each tool keeps its own last name.
    QXFileMgr::SetModuleId(6);
    Str name;
    EXPECT_FALSE(QXFileMgr::GetLastName(name));
    ASSERT_TRUE(QXFileMgr::SetLastName(L"Pump 3"));
    QXFileMgr::SetModuleId(8);
    EXPECT_FALSE(QXFileMgr::GetLastName(name));
    QXFileMgr::SetModuleId(6);
    ASSERT_TRUE(QXFileMgr::GetLastName(name));
    EXPECT_EQ(Str(L"Pump 3"), name);
}

TEST_F(QXFileMgrPathsTest, CardNamesByPlatform)
{
    QXLib::Plat* plat = QXLib::Plat::Instance();
    plat->SetPlatformType(3);
    EXPECT_EQ(Str(L"Storage Card"), QXFileMgr::GetStorageCardName());
    EXPECT_EQ(Str(L"SD Card"), QXFileMgr::GetSdCardName());
    // Alternative hardware changes only the storage card's name on platform 3.
    plat->SetAlternativeHardware(true);
    EXPECT_EQ(Str(L"Storage Kard"), QXFileMgr::GetStorageCardName());
    // Platform 5 has no storage card name, and its single slot is reported as the SD card under
    // the name "Storage Card", without logging errors.
    plat->SetPlatformType(5);
    EXPECT_EQ(Str(), QXFileMgr::GetStorageCardName());
    EXPECT_EQ(Str(L"Storage Card"), QXFileMgr::GetSdCardName());
    EXPECT_EQ(0, log.CountErrors());
    plat->SetPlatformType(6);
    EXPECT_EQ(Str(), QXFileMgr::GetStorageCardName());
    EXPECT_EQ(Str(), QXFileMgr::GetSdCardName());
    // Unsupported platform 6 logs once for each of the two calls.
    EXPECT_EQ(2, log.Count("Platform not supported: 6"));
    // An empty name is never a present card, even though the root folder exists.
    EXPECT_FALSE(QXFileMgr::IsCardPresent(Str()));
}

// Folders come first. Then come names that parse as time stamps, in time order: 1 Mar 2008 < 31
// Jan 2009 < 10 Feb 2009, although text order would differ. Other names follow, compared without
// case: "01 Xyz..." has no known month and sorts before "alpha" because '0' < 'a', and "alpha"
// before "Zeta". A pattern matching nothing and a missing folder both give an empty list.
TEST_F(QXFileMgrPathsTest, ListingPutsFoldersFirstThenTimeStampsByTimeThenNamesIgnoringCase)
{
    const Str folder = L"\\Internal Disk\\FRF";
    for (const wchar_t* name : {L"10 Feb 2009 08.00.00.csv", L"01 Mar 2008 12.00.00.csv", L"Zeta.csv", L"alpha.csv",
                                L"01 Xyz 2008 12.00.00.csv", L"31 Jan 2009 23.59.59.csv"})
        ASSERT_TRUE(root.WriteFile(folder + L"\\" + name, "x"));
    ASSERT_TRUE(root.WriteFile(folder + L"\\sub\\inner.csv", "x"));

    const std::vector<std::string> expected = {"sub",
                                               "01 Mar 2008 12.00.00.csv",
                                               "31 Jan 2009 23.59.59.csv",
                                               "10 Feb 2009 08.00.00.csv",
                                               "01 Xyz 2008 12.00.00.csv",
                                               "alpha.csv",
                                               "Zeta.csv"};
    EXPECT_EQ(expected, List(folder + L"\\*.*"));
    EXPECT_TRUE(List(folder + L"\\*.none").empty());
    EXPECT_TRUE(List(L"\\Internal Disk\\Missing\\*.*").empty());
}

TEST_F(QXFileMgrPathsTest, TimeStampNamesParseOnlyWithAllSixFieldsAndAKnownMonth)
{
    FILETIME a, b;
    // The month matches regardless of case, the day may have one digit and the extension is
    // optional. a is one second before b, so CompareFileTime gives -1.
    ASSERT_TRUE(QXFileMgr::ParseTimeStampName(L"05 mar 2009 14.07.09.csv", a));
    ASSERT_TRUE(QXFileMgr::ParseTimeStampName(L"5 Mar 2009 14.07.10", b));
    EXPECT_EQ(-1, CompareFileTime(&a, &b));
    // Rejected: missing seconds, an unknown month, no date at all, 31 February, and hour 25.
    for (const wchar_t* bad : {L"05 Mar 2009 14.07", L"05 Mxr 2009 14.07.09", L"alpha", L"31 Feb 2009 10.00.00",
                               L"05 Mar 2009 25.00.00"})
        EXPECT_FALSE(QXFileMgr::ParseTimeStampName(bad, a)) << Str(bad).ToUtf8();
}

TEST_F(QXFileMgrPathsTest, DataFilesAreLargerThan2048BytesAndCsvFilesMustBeMeasurements)
{
    std::string measurement;
    // 61 lines of 47 bytes each ("Label," plus 40 digits plus a newline) make 2867 bytes, above
    // the 2048 limit.
    for (int line = 0; line < 61; ++line)
        measurement += "Label," + std::string(40, '1') + "\n";
    std::string notMeasurement = std::string(2100, 'x');
    const Str folder = L"\\Internal Disk\\FRF";
    struct Case {
        const wchar_t* name;
        std::string bytes;
        bool bValid;
    };
    // Exactly 2048 bytes is not enough, since the size must be larger. A .txt file needs only the
    // size, while a .csv (in either case) must also hold measurement content, so 2100 bytes of 'x'
    // in plain.CSV fail.
    const Case cases[] = {
        {L"exact.CSV", std::string(2048, 'x'), false},
        {L"plain.CSV", notMeasurement, false},
        {L"meas.csv", measurement, true},
        {L"notes.txt", std::string(3000, 'x'), true},
        {L"small.txt", std::string(2048, 'x'), false},
    };
    ASSERT_GT(measurement.size(), 2048u);
    for (const Case& c : cases) {
        ASSERT_TRUE(root.WriteFile(folder + L"\\" + c.name, c.bytes));
        EXPECT_EQ(c.bValid, QXFileMgr::IsValidDataFile(folder, c.name)) << Str(c.name).ToUtf8();
    }
    EXPECT_FALSE(QXFileMgr::IsValidDataFile(folder, L"missing.txt"));
}

// Minimal concrete page with no parent window. It is never created; it is used only to reach
// members that need an instance.
class TestFileMgr : public QXFileMgr {
public:
    TestFileMgr() : QXFileMgr(2049, eModeSave, 1, L"*.csv", L"\\Internal Disk\\FRF", 3, nullptr, Str()) {}
    int DoFileAction(const Str&) override { return 1; }
    int GoBack() override { return 1; }
};

// Surrounding spaces are trimmed, and a 600-character name is cut to k_nDefaultNameChars - 1
// characters. nullptr clears the name back to empty.
TEST_F(QXFileMgrPathsTest, DefaultNameIsTrimmedAndBounded)
{
    TestFileMgr page;
    EXPECT_EQ(Str(), page.GetDefaultName());
    QXFileMgr::SetDefaultName(L"  Motor 1  ");
    EXPECT_EQ(Str(L"Motor 1"), page.GetDefaultName());
    QXFileMgr::SetDefaultName(Str(L'a', 600));
    EXPECT_EQ(QXFileMgr::k_nDefaultNameChars - 1, page.GetDefaultName().GetLength());
    QXFileMgr::SetDefaultName(nullptr);
    EXPECT_EQ(Str(), page.GetDefaultName());
}

TEST_F(QXFileMgrPathsTest, TimeStampNameFromTheLocalTime)
{
    QXTest::VirtualClock clock;
    QXLib::Clock::SetVirtualLocalOffsetMinutes(60);
    // The wall time 13:07:09 with a +60-minute local offset gives local 14:07:09, formatted as "05
    // Mar 2009 14.07.09". The offset is reset afterward so later tests see no shift.
    QXLib::Clock::SetVirtualWallTime(QXLib::Time::FromFields(2009, 3, 5, 13, 7, 9).ToMs());
    TestFileMgr page;
    EXPECT_EQ(Str(L"05 Mar 2009 14.07.09"), page.MakeTimeStampName());
    QXLib::Clock::SetVirtualLocalOffsetMinutes(0);
}

} // namespace
