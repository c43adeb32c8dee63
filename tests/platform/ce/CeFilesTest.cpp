// File system calls on device paths.

#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "CeFiles.h"
#include "CeKernel.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

namespace {

// Collects the names that FindFirstFile/FindNextFile return for the pattern, in the order they
// come back. Each directory name gets a trailing "/" so the expected lists can tell folders from
// files. No match gives an empty vector. A match also checks that the search ended normally and
// closes the handle.
std::vector<std::wstring> List(const wchar_t* pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile(pattern, &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.emplace_back(std::wstring(data.cFileName) + ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? L"/" : L""));
    } while (FindNextFile(h, &data));
    // FindNextFile returns FALSE both at the end of the listing and on an error, so the last-error
    // code is what shows the search ran to its end.
    EXPECT_EQ(ERROR_NO_MORE_FILES, GetLastError());
    EXPECT_TRUE(FindClose(h));
    return names;
}

} // namespace

TEST(CeFiles, SearchesMatchIgnoringCaseAndSkipLinks)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\b.CSV", "12345"));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\a.csv", "1"));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\notes.txt", ""));
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\FRF\\Setups\\s.csv", ""));
    // The link is made in the host folder behind \Internal Disk\FRF and points at a.csv. It must
    // appear in neither listing below.
    std::filesystem::create_symlink(root.HostPath(L"\\Internal Disk\\FRF\\a.csv"), root.Host() / "Internal Disk" / "FRF" / "link.csv");

    // The pattern's "frf" finds folder FRF, and "*.csv" matches b.CSV, so both folder and
    // extension match ignoring case.
    EXPECT_EQ((std::vector<std::wstring>{L"a.csv", L"b.CSV"}), List(L"\\Internal Disk\\frf\\*.csv"));
    // The search is not recursive: Setups/s.csv is not listed. The expected order puts "Setups/"
    // before "a.csv", as an ordinal comparison of the characters would.
    EXPECT_EQ((std::vector<std::wstring>{L"Setups/", L"a.csv", L"b.CSV", L"notes.txt"}), List(L"\\Internal Disk\\FRF\\*.*"));
    WIN32_FIND_DATA data;
    EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile(L"\\Internal Disk\\FRF\\*.wav", &data));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    // A pattern that climbs out of a folder with ".." finds nothing.
    EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile(L"\\Internal Disk\\..\\*.*", &data));
    // An exact name in another case finds b.CSV, and its size is the 5 bytes of "12345".
    HANDLE h = FindFirstFile(L"\\Internal Disk\\FRF\\b.csv", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(5u, data.nFileSizeLow);
    FindClose(h);
}

TEST(CeFiles, CopyDeleteFoldersAttributesAndSizes)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\a.csv", "abc"));
    // With the fail-if-exists flag TRUE, the first copy succeeds because b.csv is new. The repeat
    // must then fail with ERROR_FILE_EXISTS.
    EXPECT_TRUE(CopyFile(L"\\Internal Disk\\a.csv", L"\\Internal Disk\\b.csv", TRUE));
    EXPECT_FALSE(CopyFile(L"\\Internal Disk\\a.csv", L"\\Internal Disk\\b.csv", TRUE));
    EXPECT_EQ(ERROR_FILE_EXISTS, GetLastError());
    // Copying from a missing source fails even with overwriting allowed.
    EXPECT_FALSE(CopyFile(L"\\Internal Disk\\none.csv", L"\\Internal Disk\\c.csv", FALSE));
    EXPECT_EQ("abc", root.ReadFile(L"\\Internal Disk\\b.csv"));

    HANDLE f = CreateFile(L"\\Internal Disk\\b.csv", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f);
    // high starts non-zero so the test proves GetFileSize writes 0 into it for a 3-byte file.
    DWORD high = 9;
    EXPECT_EQ(3u, GetFileSize(f, &high));
    EXPECT_EQ(0u, high);
    EXPECT_TRUE(CloseHandle(f));

    EXPECT_FALSE(CreateDirectory(L"\\Internal Disk\\x\\y", nullptr)); // no parent
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    EXPECT_TRUE(CreateDirectory(L"\\Internal Disk\\x", nullptr));
    EXPECT_FALSE(CreateDirectory(L"\\Internal Disk\\x", nullptr));
    // "X" finds the folder created as "x": attribute lookups ignore case too.
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributes(L"\\Internal Disk\\X"));
    // A plain file reports exactly FILE_ATTRIBUTE_ARCHIVE, with no other bits set.
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes(L"\\Internal Disk\\a.csv"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(L"\\Internal Disk\\none"));
    ASSERT_TRUE(CopyFile(L"\\Internal Disk\\a.csv", L"\\Internal Disk\\x\\a.csv", FALSE));
    EXPECT_FALSE(RemoveDirectory(L"\\Internal Disk\\x")); // not empty
    EXPECT_TRUE(DeleteFile(L"\\Internal Disk\\x\\a.csv"));
    // A second delete of the same file fails. Only after it is gone can the folder be removed.
    EXPECT_FALSE(DeleteFile(L"\\Internal Disk\\x\\a.csv"));
    EXPECT_TRUE(RemoveDirectory(L"\\Internal Disk\\x"));
}

TEST(CeFiles, FreeSpaceFollowsTheOverride)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(root.InsertCard(L"Storage Card"));
    // 5000000000 is above 32 bits, so the check reads the full QuadPart rather than a low word.
    QXLib::FileSys::SetFreeBytesOverride(L"Storage Card", 5000000000LL);
    ULARGE_INTEGER freeBytes, total, all;
    ASSERT_TRUE(GetDiskFreeSpaceEx(L"\\Storage Card", &freeBytes, &total, &all));
    EXPECT_EQ(5000000000ULL, freeBytes.QuadPart);
    EXPECT_GE(total.QuadPart, freeBytes.QuadPart);
    // Only "Storage Card" was inserted, so a query on another card name fails.
    EXPECT_FALSE(GetDiskFreeSpaceEx(L"\\SD Card", &freeBytes, &total, &all)); // no card
}
