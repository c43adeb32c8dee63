/*
 * Checks how device paths (backslash-separated, starting with a volume name such as "Internal
 * Disk") resolve onto a temporary host folder, and how the file, folder, free-space and find
 * helpers behave on top of that mapping. Each test writes through the fixture's root or through
 * the library, then checks the result through the library or directly on host paths under
 * m_root.Host(). Lookups ignore case for names that already exist and refuse any path that would
 * leave the root. A card volume is absent until InsertCard adds it.
 */
#include "QXLibDevicePath.h"
#include "QXLibFile.h"
#include "QXLibFileFind.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using QXLib::File;
using QXLib::FileSys;
using QXLib::Str;

namespace {

// gtest builds a new fixture for every test, so each test gets its own m_root, and it is destroyed
// when the test ends.
class DevicePaths : public ::testing::Test {
protected:
    QXTest::TempDeviceRoot m_root;
};

} // namespace

TEST_F(DevicePaths, NamesMatchIgnoringCaseAndNewNamesKeepTheirSpelling)
{
    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\FRF\\Last.csv", "x"));
    std::filesystem::path host;
    // Both slash kinds are accepted, and each component that already exists takes its spelling
    // from disk ("internal disk" becomes "Internal Disk", "LAST.CSV" becomes "Last.csv").
    ASSERT_TRUE(QXLib::ToHostPath(L"internal disk/frf\\LAST.CSV", host));
    EXPECT_EQ(m_root.Host() / "Internal Disk" / "FRF" / "Last.csv", host);
    // The "." component is dropped, existing folders still take their disk spelling, and
    // "New.csv", which does not exist yet, keeps the spelling it was given.
    ASSERT_TRUE(QXLib::ToHostPath(L"\\INTERNAL DISK\\frf\\.\\New.csv", host));
    EXPECT_EQ(m_root.Host() / "Internal Disk" / "FRF" / "New.csv", host);
}

TEST_F(DevicePaths, NothingResolvesOutsideTheRoot)
{
    std::filesystem::create_directory(m_root.Host() / "Internal Disk" / "Real");
    // The link points outside the root, so any path through it must be refused.
    std::filesystem::create_directory_symlink("/tmp", m_root.Host() / "Internal Disk" / "Link");
    std::filesystem::path host;
    // Refused forms: ".." above the root, ".." past the volume, a ".. " component with a trailing
    // space, a path through the link, the link itself named in another case, a colon and a
    // wildcard.
    for (const wchar_t* bad : {L"\\..\\etc\\passwd", L"\\Internal Disk\\..\\..\\x", L"\\Internal Disk\\.. \\x",
                               L"\\Internal Disk\\Link\\x", L"\\Internal Disk\\link", L"\\Internal Disk\\a:b",
                               L"\\Internal Disk\\*.csv"}) {
        EXPECT_FALSE(QXLib::ToHostPath(bad, host)) << Str(bad).ToUtf8();
    }
    // Exists refuses the link as well, so it cannot be probed either.
    EXPECT_FALSE(FileSys::Exists(L"\\Internal Disk\\Link"));
    EXPECT_TRUE(QXLib::IsValidFileName(L"Pump 1.ccr"));
    EXPECT_FALSE(QXLib::IsValidFileName(L"..\\x"));
}

TEST_F(DevicePaths, FileWritesReadsSeeksAndReportsEndOfFile)
{
    File out;
    ASSERT_TRUE(out.Open(L"\\Internal Disk\\a.bin", File::k_nCreateAlways, File::k_nWrite, 32768));
    std::uint32_t n = 0;
    // The reported count is 12 for 12 bytes including "\r\n", so no line-end translation takes
    // place.
    ASSERT_TRUE(out.Write("hello\r\nworld", 12, &n, -1));
    EXPECT_EQ(12u, n);
    out.Close();

    // Opening with (1, 1) replaces the old content entirely.
    ASSERT_TRUE(out.Open(L"\\Internal Disk\\A.BIN", 1, 1, -1));
    ASSERT_TRUE(out.Write("abc", 3, &n));
    out.Close();

    File in;
    ASSERT_TRUE(in.Open(L"\\Internal Disk\\a.bin", File::k_nOpenExisting, File::k_nRead, -1));
    // The size drops from 12 to 3, which shows the second open truncated the file.
    EXPECT_EQ(3u, in.GetSize());
    char buf[8] = {};
    ASSERT_TRUE(in.Read(buf, 2, &n, -1));
    EXPECT_EQ(2u, n);
    EXPECT_EQ(2, in.GetPosition());
    ASSERT_TRUE(in.SeekTo(in.GetPosition() - 1));
    // Reading resumes at offset 1, so the 8-byte request returns only the two bytes left ("bc")
    // and still succeeds.
    ASSERT_TRUE(in.Read(buf, 8, &n));
    EXPECT_EQ(2u, n);
    EXPECT_EQ(std::string("bc"), std::string(buf, 2));
    ASSERT_TRUE(in.Read(buf, 8, &n)); // end of file: success, nothing read
    EXPECT_EQ(0u, n);
    // A negative offset is refused.
    EXPECT_FALSE(in.SeekTo(-1));

    File missing;
    // Opening a file that does not exist this way fails and leaves the object invalid.
    EXPECT_FALSE(missing.Open(L"\\Internal Disk\\none.bin", 2, 0));
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(missing.Open(L"\\Storage Card\\x.csv", 1, 1)); // no card, no file
}

TEST_F(DevicePaths, PathTexts)
{
    struct Case { const wchar_t* path; const wchar_t* folder; const wchar_t* title; const wchar_t* ext; };
    // Folder comes back without a trailing separator, title is everything before the last dot
    // ("pic.tar"), the extension keeps its case and has no dot, a bare name gives an empty folder,
    // and a file at the top gives "\\".
    for (const Case& c : {Case{L"\\Internal Disk\\Rotavik\\Pumps\\P1.ccs", L"\\Internal Disk\\Rotavik\\Pumps", L"P1", L"ccs"},
                          Case{L"pic.tar.BMP", L"", L"pic.tar", L"BMP"},
                          Case{L"\\Internal Disk\\FRF\\noext", L"\\Internal Disk\\FRF", L"noext", L""},
                          Case{L"\\frf.wav", L"\\", L"frf", L"wav"}}) {
        Str folder, title, ext;
        FileSys::Split(c.path, folder, title, ext);
        EXPECT_EQ(Str(c.folder), folder) << Str(c.path).ToUtf8();
        EXPECT_EQ(Str(c.title), title);
        EXPECT_EQ(Str(c.ext), ext);
    }
    // A separator at the end of the folder or the start of the name is not doubled, and an empty
    // folder yields the name alone.
    EXPECT_EQ(Str(L"\\Internal Disk\\FRF\\a.csv"), FileSys::Join(L"\\Internal Disk\\FRF\\", L"a.csv"));
    EXPECT_EQ(Str(L"\\Internal Disk\\a.csv"), FileSys::Join(L"\\Internal Disk", L"\\a.csv"));
    EXPECT_EQ(Str(L"a.csv"), FileSys::Join(L"", L"a.csv"));
}

TEST_F(DevicePaths, FoldersCopiesAndDeletesNeverTouchAMissingOrWholeVolume)
{
    // Both Kalv and Setups are created by this one call.
    EXPECT_TRUE(FileSys::CreateFolder(L"\\Internal Disk\\Kalv\\Setups"));
    EXPECT_TRUE(FileSys::IsFolder(L"\\internal disk\\KALV\\setups"));
    EXPECT_FALSE(FileSys::CreateFolder(L"\\Storage Card\\FRF")); // the card is not there
    EXPECT_FALSE(FileSys::Exists(L"\\Storage Card"));

    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\Kalv\\Setups\\a.ccs", "abc"));
    ASSERT_TRUE(m_root.InsertCard(L"Storage Card"));
    ASSERT_TRUE(FileSys::CreateFolder(L"\\Storage Card\\Kalv"));
    // A new target is written with the source's bytes.
    EXPECT_TRUE(FileSys::Copy(L"\\Internal Disk\\Kalv\\Setups\\a.ccs", L"\\Storage Card\\Kalv\\a.ccs", 0, 0));
    EXPECT_EQ("abc", m_root.ReadFile(L"\\Storage Card\\Kalv\\a.ccs"));
    // With 1 as the third argument, copying onto an existing target fails and leaves it as it was
    // (still 3 bytes).
    EXPECT_FALSE(FileSys::Copy(L"\\Internal Disk\\Kalv\\Setups\\a.ccs", L"\\Storage Card\\Kalv\\a.ccs", 1, 0));
    EXPECT_EQ(3u, FileSys::GetFileSize(L"\\Storage Card\\Kalv\\A.CCS"));

    EXPECT_FALSE(FileSys::DeleteFile(L"\\Internal Disk\\Kalv", 0, 0)); // a folder is not a file
    EXPECT_FALSE(FileSys::DeleteFolder(L"\\Internal Disk\\Kalv", false)); // not empty
    EXPECT_TRUE(FileSys::DeleteFolder(L"\\Internal Disk\\Kalv", true));
    EXPECT_FALSE(FileSys::Exists(L"\\Internal Disk\\Kalv"));

    // Clearing a card empties it and leaves the card in place.
    EXPECT_TRUE(FileSys::DeleteFolder(L"\\Storage Card", true));
    EXPECT_TRUE(FileSys::IsFolder(L"\\Storage Card"));
    EXPECT_FALSE(FileSys::Exists(L"\\Storage Card\\Kalv"));
    EXPECT_TRUE(FileSys::DeleteFile(L"\\Internal Disk\\none", 0, 0) == false);
}

TEST_F(DevicePaths, FreeSpaceIsPerVolumeAndOverridable)
{
    // Any path on the volume works, even one to a file that does not exist; a volume that is not
    // there reports 0.
    EXPECT_GT(FileSys::GetFreeBytes(L"\\Internal Disk\\FRF\\x.csv"), 0u);
    EXPECT_EQ(0u, FileSys::GetFreeBytes(L"\\SD Card"));
    // The override is keyed by volume name ignoring case: it is set as "Internal Disk", read
    // through "INTERNAL DISK", and cleared with -1 under "internal disk".
    FileSys::SetFreeBytesOverride(L"Internal Disk", 2097152);
    EXPECT_EQ(2097152u, FileSys::GetFreeBytes(L"\\INTERNAL DISK\\FRF"));
    FileSys::SetFreeBytesOverride(L"internal disk", -1);
    EXPECT_NE(2097152u, FileSys::GetFreeBytes(L"\\Internal Disk"));
}

TEST_F(DevicePaths, FindListsMatchingNamesInOrderWithoutDotEntriesOrLinks)
{
    for (const wchar_t* name : {L"b.CSV", L"a.csv", L"c.txt", L"noext"}) {
        ASSERT_TRUE(m_root.WriteFile(Str(L"\\Internal Disk\\FRF\\") + name, "12345"));
    }
    ASSERT_TRUE(FileSys::CreateFolder(L"\\Internal Disk\\FRF\\Sub"));
    // z.csv is a link to a.csv, so it would match "*.csv" if links were listed.
    std::filesystem::create_symlink(m_root.Host() / "Internal Disk" / "FRF" / "a.csv",
                                    m_root.Host() / "Internal Disk" / "FRF" / "z.csv");

    // Only a.csv and b.CSV match: the pattern ignores case, c.txt does not match, the link is
    // skipped, and results are ordered by name ignoring case.
    auto csv = QXLib::FileFind::Find(L"\\internal disk\\frf\\*.csv", 0);
    ASSERT_EQ(2, csv.GetNumElements());
    EXPECT_EQ(Str(L"a.csv"), csv[0].GetName());
    EXPECT_EQ(Str(L"b.CSV"), csv[1].GetName());
    EXPECT_EQ(5u, csv[0].m_nSize);
    EXPECT_FALSE(csv[0].IsFolder());

    // "*.*" also matches a name without a dot (noext) and the folder, with no "." or ".." entries
    // and no link.
    auto all = QXLib::FileFind::Find(L"\\Internal Disk\\FRF\\*.*", 0);
    ASSERT_EQ(5, all.GetNumElements()); // a.csv b.CSV c.txt noext Sub
    EXPECT_EQ(Str(L"noext"), all[3].GetName());
    EXPECT_TRUE(all[4].IsFolder());

    // A name without wildcards finds that single entry, here the folder, in any case.
    auto one = QXLib::FileFind::Find(L"\\Internal Disk\\frf\\SUB", 0);
    ASSERT_EQ(1, one.GetNumElements());
    EXPECT_TRUE(one[0].IsFolder());
    EXPECT_EQ(0, QXLib::FileFind::Find(L"\\Storage Card\\*.*", 0).GetNumElements());
    // "?" takes exactly one character and matching ignores case; the pattern must cover the whole
    // name, so "a.csv.bak" fails "*.csv".
    EXPECT_TRUE(QXLib::FileFind::Matches(L"??.t*", L"ab.TXT"));
    EXPECT_FALSE(QXLib::FileFind::Matches(L"*.csv", L"a.csv.bak"));
}

TEST_F(DevicePaths, AtomicWriteReplacesOrLeavesTheOldFile)
{
    ASSERT_TRUE(m_root.WriteFile(L"\\Internal Disk\\r.txt", "old"));
    // The target is named in another case, so the existing r.txt is replaced.
    EXPECT_TRUE(QXLib::WriteFileAtomically(L"\\Internal Disk\\R.TXT", "new", 3));
    EXPECT_EQ("new", m_root.ReadFile(L"\\Internal Disk\\r.txt"));
    EXPECT_FALSE(QXLib::WriteFileAtomically(L"\\Internal Disk", "x", 1)); // a folder
    EXPECT_FALSE(QXLib::WriteFileAtomically(L"\\Internal Disk\\none\\r.txt", "x", 1));
    // r.txt is the only entry, so neither the successful write nor the two failed ones left
    // another file on the volume.
    EXPECT_EQ(1, QXLib::FileFind::Find(L"\\Internal Disk\\*.*").GetNumElements()); // no temporary left
}
