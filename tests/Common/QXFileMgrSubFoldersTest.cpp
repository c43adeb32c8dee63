// The sub-folders of a folder, sorted (the acceptance-check main menu's setup groups), and the
// free-space check on the active storage's tool folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXFileMgr.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

namespace {

// count starts at -1. When no folders are found, the list must be null with count 0, and
// FreeFileList must then accept null.
std::vector<std::string> SubFolders(const QXLib::Str& path)
{
    int count = -1;
    WIN32_FIND_DATA* list = QXFileMgr::GetSortedSubFolders(path, count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(QXLib::Str(list[i].cFileName).ToUtf8());
    if (count == 0) {
        EXPECT_EQ(list, nullptr);
    }
    QXFileMgr::FreeFileList(list);
    return names;
}

// Only folders are returned: the file Alpha.txt and the dot-named folder are left out. They are
// sorted by name without regard to case ("fans" before "Pumps"), and the trailing separator on the
// path makes no difference.
TEST(QXFileMgrSubFolders, FoldersOnlySortedByNameWithOrWithoutTheTrailingSeparator)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Kalv\\Pumps\\P1.ccs", "x"));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Kalv\\fans\\F1.ccs", "x"));
    ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Kalv\\Saved"));
    ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Kalv\\.hidden"));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Kalv\\Alpha.txt", "file"));
    const std::vector<std::string> expected{"fans", "Pumps", "Saved"};
    EXPECT_EQ(SubFolders(L"\\Internal Disk\\Kalv"), expected);
    EXPECT_EQ(SubFolders(L"\\Internal Disk\\Kalv\\"), expected);
}

// A folder holding only files and a missing folder both give no entries.
TEST(QXFileMgrSubFolders, NoneGivesNullAndCountZero)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\Only\\a.txt", "file"));
    EXPECT_TRUE(SubFolders(L"\\Internal Disk\\Only").empty());
    EXPECT_TRUE(SubFolders(L"\\Internal Disk\\Missing").empty());
}

// 0x100000 free bytes on the internal disk fail even with no addition, while 0x10000000 passes
// with 1000 more. The overrides are cleared at the end so later tests see real free space.
TEST(QXFileMgrSubFolders, DataDiskSpaceIsCheckedOnTheToolFolder)
{
    QXTest::TempDeviceRoot root;
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", 0x100000);
    EXPECT_FALSE(QXFileMgr::CheckDataDiskSpace(QXFileMgr::eStopSilently, 0));
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", 0x10000000);
    EXPECT_TRUE(QXFileMgr::CheckDataDiskSpace(QXFileMgr::eStopSilently, 1000));
    QXLib::FileSys::ClearFreeBytesOverrides();
}

} // namespace
