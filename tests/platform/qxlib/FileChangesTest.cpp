// What makes a change to a file last and tell the truth: the atomic write syncs its file, then
// renames, then syncs the folder; temporaries that an ended run left are removed when the
// folder is written next, or at start, never one that is being written; a full volume fails a
// write as "disk full" and keeps the old file; a run that ends mid-way leaves what a kill does.

#include "QXHostErrors.h"
#include "QXLibFile.h"
#include "QXLibFileChanges.h"
#include "QXLibFileFind.h"
#include "QXLibFileSys.h"
#include "QXWinTypes.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using QXLib::FileSys;
using QXLib::Str;
namespace FileChanges = QXLib::FileChanges;

namespace {

class FileChangesTest : public ::testing::Test {
protected:
    std::vector<std::string> Names(const Str& folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_root.HostPath(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void Plant(const std::string& name, const std::string& bytes = "half")
    {
        std::ofstream(m_root.HostPath(L"\\Internal Disk\\Jobs") / name) << bytes;
    }

    QXTest::TempDeviceRoot m_root;
};

std::string Partial(const std::string& target, long pid, int n)
{
    return target + ".~" + std::to_string(pid) + "_" + std::to_string(n) + ".partial";
}

// A process number that no process has.
long GonePid()
{
    for (long pid = 4194000; pid > 1000; --pid)
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            return pid;
    return 0;
}

} // namespace

TEST_F(FileChangesTest, AtomicWriteSyncsTheFileThenRenamesThenSyncsTheFolder)
{
    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\Jobs\\a.ccr", "old"));
    const std::filesystem::path target = m_root.HostPath(L"\\Internal Disk\\Jobs\\a.ccr");
    std::vector<std::pair<std::string, bool>> syncs;
    std::string contentAtFolderSync;
    FileChanges::SetSyncObserver([&](const std::filesystem::path& path, bool folder) {
        syncs.emplace_back(path.filename().string(), folder);
        if (folder)
            contentAtFolderSync = m_root.ReadFile(L"\\Internal Disk\\Jobs\\a.ccr");
    });
    ASSERT_TRUE(QXLib::WriteFileAtomically(L"\\Internal Disk\\Jobs\\a.ccr", "new", 3));
    ASSERT_EQ(2u, syncs.size());
    EXPECT_FALSE(syncs[0].second);
    EXPECT_NE(std::string::npos, syncs[0].first.find(".partial")); // the temporary, before its rename
    EXPECT_EQ(std::make_pair(std::string("Jobs"), true), syncs[1]);
    EXPECT_EQ("new", contentAtFolderSync); // the folder is synced after the rename
    EXPECT_EQ("Jobs", target.parent_path().filename().string());

    // Copies are made the same way.
    syncs.clear();
    ASSERT_TRUE(FileSys::Copy(L"\\Internal Disk\\Jobs\\a.ccr", L"\\Internal Disk\\Jobs\\b.ccr", 0, 0));
    EXPECT_EQ(2u, syncs.size());
    EXPECT_EQ("new", m_root.ReadFile(L"\\Internal Disk\\Jobs\\b.ccr"));
}

TEST_F(FileChangesTest, StaleTemporariesGoWhenTheFolderIsWrittenOrAtStartNeverLiveOnes)
{
    ASSERT_TRUE(FileSys::CreateFolder(L"\\Internal Disk\\Jobs\\Old"));
    const long me = static_cast<long>(::getpid());
    const long gone = GonePid();
    ASSERT_NE(0, gone);
    Plant(Partial("a.ccr", me, 900));    // ours, from a write that is not running: stale
    Plant(Partial("b.csv", gone, 3));    // of a run that has ended: stale
    Plant(Partial("c.csv", 1, 3));       // of a process that still runs: left alone
    Plant("notes.partial");               // not one of ours
    Plant("d.csv.~12x_3.partial");        // not one of ours either
    std::ofstream(m_root.HostPath(L"\\Internal Disk\\Jobs\\Old") / Partial("e.ccr", gone, 1)) << "half";

    ASSERT_TRUE(QXLib::WriteFileAtomically(L"\\Internal Disk\\Jobs\\new.ccr", "x", 1));
    EXPECT_EQ((std::vector<std::string>{"Old", Partial("c.csv", 1, 3), "d.csv.~12x_3.partial", "new.ccr", "notes.partial"}),
              Names(L"\\Internal Disk\\Jobs"));
    EXPECT_EQ(1u, Names(L"\\Internal Disk\\Jobs\\Old").size()); // only the folder written is swept

    // At start the whole tree is swept.
    EXPECT_EQ(1, FileSys::RemoveStaleTemporaries(L"\\Internal Disk", true));
    EXPECT_TRUE(Names(L"\\Internal Disk\\Jobs\\Old").empty());
}

TEST_F(FileChangesTest, AFullVolumeFailsAWriteAsDiskFullAndKeepsTheOldFile)
{
    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\a.csv", "0123456789"));
    FileSys::SetFreeBytesOverride(L"Internal Disk", 15);

    ::SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(QXLib::WriteFileAtomically(L"\\Internal Disk\\a.csv", "0123456789abcdef", 16));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), ::GetLastError());
    EXPECT_EQ("0123456789", m_root.ReadFile(L"\\Internal Disk\\a.csv"));
    EXPECT_EQ(std::vector<std::string>{"a.csv"}, Names(L"\\Internal Disk")); // no temporary left
    EXPECT_TRUE(FileSys::Copy(L"\\Internal Disk\\a.csv", L"\\Internal Disk\\b.csv", 0, 0));
    EXPECT_EQ(5u, FileSys::GetFreeBytes(L"\\Internal Disk")); // the copy took 10
    EXPECT_FALSE(FileSys::Copy(L"\\Internal Disk\\a.csv", L"\\Internal Disk\\c.csv", 0, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), ::GetLastError());
    EXPECT_FALSE(FileSys::Exists(L"\\Internal Disk\\c.csv"));

    // Replacing a file needs room for both until the rename; what is deleted is room again.
    EXPECT_FALSE(QXLib::WriteFileAtomically(L"\\Internal Disk\\a.csv", "0123456789", 10));
    ASSERT_TRUE(FileSys::DeleteFile(L"\\Internal Disk\\b.csv"));
    EXPECT_EQ(15u, FileSys::GetFreeBytes(L"\\Internal Disk"));
    EXPECT_TRUE(QXLib::WriteFileAtomically(L"\\Internal Disk\\a.csv", "01234", 5));
    EXPECT_EQ(20u, FileSys::GetFreeBytes(L"\\Internal Disk"));

    // Appending through an open file is held to the same room.
    QXLib::File file;
    ASSERT_TRUE(file.Open(L"\\Internal Disk\\a.csv", QXLib::File::k_nOpenAlways, QXLib::File::k_nReadWrite));
    std::uint32_t written = 0;
    const std::string more(21, 'x');
    EXPECT_FALSE(file.Write(more.data(), 21, &written));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), ::GetLastError());
    EXPECT_TRUE(file.Write(more.data(), 20, &written));
}

TEST_F(FileChangesTest, SystemErrorsOfHostErrors)
{
    const std::pair<int, DWORD> cases[] = {
        {ENOSPC, ERROR_DISK_FULL},    {EDQUOT, ERROR_DISK_FULL},         {EROFS, ERROR_WRITE_PROTECT},
        {EACCES, ERROR_ACCESS_DENIED}, {ENOENT, ERROR_FILE_NOT_FOUND},    {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EEXIST, ERROR_FILE_EXISTS},  {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE}, {EIO, ERROR_GEN_FAILURE},
    };
    for (const auto& [error, system] : cases)
        EXPECT_EQ(system, QXLib::SystemErrorFromHost(error)) << error;
}

// The seam for kill tests: after N changes the run ends; the change it ends in leaves its
// temporary, half written, and nothing changes afterwards.
TEST_F(FileChangesTest, ARunThatEndsLeavesWhatAKillLeaves)
{
    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\Jobs\\a.ccr", "old a"));
    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\Jobs\\b.csv", "old b"));
    FileChanges::EndRunAfter(1);
    EXPECT_TRUE(QXLib::WriteFileAtomically(L"\\Internal Disk\\Jobs\\a.ccr", "new a", 5));
    EXPECT_FALSE(QXLib::WriteFileAtomically(L"\\Internal Disk\\Jobs\\b.csv", "new b!", 6));
    EXPECT_TRUE(FileChanges::HasRunEnded());
    EXPECT_FALSE(FileSys::DeleteFile(L"\\Internal Disk\\Jobs\\a.ccr"));
    EXPECT_FALSE(FileSys::Copy(L"\\Internal Disk\\Jobs\\a.ccr", L"\\Internal Disk\\Jobs\\c.ccr", 0, 0));
    EXPECT_EQ("new a", m_root.ReadFile(L"\\Internal Disk\\Jobs\\a.ccr"));
    EXPECT_EQ("old b", m_root.ReadFile(L"\\Internal Disk\\Jobs\\b.csv"));
    const std::vector<std::string> left = Names(L"\\Internal Disk\\Jobs");
    ASSERT_EQ(3u, left.size());
    EXPECT_NE(std::string::npos, left[2].find("b.csv.~")); // the killed write's temporary
    std::string half;
    std::getline(std::ifstream(m_root.HostPath(L"\\Internal Disk\\Jobs") / left[2]), half);
    EXPECT_EQ("new", half);

    // The next run's first write there removes it.
    FileChanges::EndRunAfter(-1);
    EXPECT_TRUE(QXLib::WriteFileAtomically(L"\\Internal Disk\\Jobs\\b.csv", "new b!", 6));
    EXPECT_EQ((std::vector<std::string>{"a.ccr", "b.csv"}), Names(L"\\Internal Disk\\Jobs"));
}
