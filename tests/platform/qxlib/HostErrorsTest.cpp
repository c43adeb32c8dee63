// Host errors reach the last error as the system's named codes, never as errno values that
// happen to share a number with an unrelated system code.

#include "QXHostErrors.h"
#include "QXLibFile.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(HostErrors, MapOntoTheNamedSystemCodes)
{
    const struct {
        int host;
        SystemError expected;
    } cases[] = {
        {ENOENT, ERROR_FILE_NOT_FOUND},      {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},       {EPERM, ERROR_ACCESS_DENIED},
        {EROFS, ERROR_WRITE_PROTECT},        {EISDIR, ERROR_ACCESS_DENIED},
        {EEXIST, ERROR_FILE_EXISTS},      {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE}, {ENOSPC, ERROR_DISK_FULL},
        {EDQUOT, ERROR_DISK_FULL},           {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EBADF, ERROR_INVALID_HANDLE},       {EINVAL, ERROR_INVALID_PARAMETER},
        {EBUSY, ERROR_ACCESS_DENIED},       {ETXTBSY, ERROR_BUSY},
        {EFBIG, ERROR_DISK_FULL}, {ETIMEDOUT, ERROR_TIMEOUT},
        {ENOSYS, ERROR_NOT_SUPPORTED},       {EIO, ERROR_GEN_FAILURE},
        {0, ERROR_GEN_FAILURE}, // a failure that left no host error is still a failure
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, QXLib::SystemErrorFromHost(c.host)) << "errno " << c.host;
        SetLastError(ERROR_SUCCESS);
        QXLib::SetLastErrorFromHost(c.host);
        EXPECT_EQ(static_cast<DWORD>(c.expected), GetLastError()) << "errno " << c.host;
    }
}

TEST(HostErrors, AFailedFileCallLeavesTheSystemCode)
{
    QXTest::TempDeviceRoot root;
    ASSERT_TRUE(root.WriteFile(L"\\Internal Disk\\plain.txt", "x"));
    // A file used as a folder: the host says ENOTDIR (20), which as a system code would read
    // as "the drive cannot be found".
    QXLib::File file;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(file.Open(L"\\Internal Disk\\plain.txt\\inner.txt", QXLib::File::k_nCreateAlways,
                           QXLib::File::k_nWrite, -1));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(QXLib::WriteFileAtomically(L"\\Internal Disk\\plain.txt\\inner.txt", "y", 1));
    EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());
}

} // namespace
