/*
 * Tests for ResourceInstaller, which joins each resource folder's own files with the shared
 * "common" ones and copies the result into a target folder, where ResourceLibrary then loads each
 * installed folder as a library. Each test gets a fresh TempDeviceRoot as its device tree and
 * unloads the ResourceLibrary singleton when done. The tests cover the repository's own resources,
 * how the common and own parts are joined and checked, how a fault is reported without anything
 * being written, and how device installs skip unchanged files and refuse to run short of free
 * space.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "CeDialogTemplate.h"
#include "Gdi.h"
#include "QXLibDevicePath.h"
#include "QXLibFileChanges.h"
#include "QXLibFileSys.h"
#include "ResourceInstaller.h"
#include "ResourceLibrary.h"
#include "TestSupport.h"

using QXLib::Str;
using QXRes::ResourceInstaller;
using QXRes::ResourceLibrary;
namespace fs = std::filesystem;

namespace {

// Creates any missing parent folders first and writes in binary mode, so the text lands byte for
// byte with no line-end translation. A test can therefore place a file anywhere under the source
// tree.
void WriteHost(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class ResourceInstallerTest : public ::testing::Test {
protected:
    // ResourceLibrary is one process-wide instance, and unloading it here keeps one test's loaded
    // library from answering another test's lookups.
    void TearDown() override { ResourceLibrary::Instance().Unload(); }
    QXTest::TempDeviceRoot root;
};

} // namespace

TEST_F(ResourceInstallerTest, TheRepositoryResourcesInstallAndLoad)
{
    std::string error;
    // The streamed error text appears only when the assertion fails.
    ASSERT_TRUE(ResourceInstaller::InstallToDevice(QX_RESOURCE_SOURCE, error)) << error;
    const struct {
        const wchar_t* library;
        const wchar_t* name;
    } programs[] = {{L"FRF_rc.dll", L"FRF"}, {L"Kalvenor_rc.dll", L"Kalvenor"}, {L"Rotavik_rc.dll", L"Rotavik"}};
    for (const auto& p : programs) {
        // Each installed library is loaded with tool tag "t" and language 9. The checks below then
        // expect, in every one of the three, the program's own name at 65534 and "OK" at 10086.
        ASSERT_TRUE(ResourceLibrary::Instance().Load(Str(L"\\Internal Disk\\System\\Extensions\\") + p.library, L"t", 9)) << p.name;
        Str text;
        EXPECT_TRUE(text.LoadStringW(65534));
        EXPECT_EQ(text, Str(p.name));
        EXPECT_TRUE(text.LoadStringW(10086));
        EXPECT_EQ(text, Str(L"OK"));
        Ce::DialogTemplate box;
        ASSERT_TRUE(ResourceLibrary::Instance().GetDialog(111, box));
        // Dialog 111 must come out with seven controls in all three libraries.
        EXPECT_EQ(box.controls.size(), 7u);
        // Drawn bitmaps by id: the two 12-pixel check icons in one strip.
        HBITMAP checks = QXGdi::LoadBitmapResource(10118);
        ASSERT_NE(checks, nullptr);
        BITMAP info;
        GetObjectW(checks, sizeof(info), &info);
        // A width of 24 is the two 12-pixel icons side by side, and a height of 12 is one icon.
        EXPECT_EQ(info.bmWidth, 24);
        EXPECT_EQ(info.bmHeight, 12);
        DeleteObject(checks);
    }
    // These bitmaps are read as plain files from the Extensions folder itself, not by id through a
    // loaded library.
    for (const wchar_t* file : {L"Charging.bmp", L"BatteryCritical.bmp", L"SDCard.bmp", L"ICP.bmp", L"ReviewLargeIcon.bmp"}) {
        HBITMAP bitmap = SHLoadDIBitmap((Str(L"\\Internal Disk\\System\\Extensions\\") + file).c_str());
        EXPECT_NE(bitmap, nullptr) << QXLib::Str(file).ToUtf8();
        DeleteObject(bitmap);
    }
}

TEST_F(ResourceInstallerTest, CommonAndOwnPartsAreJoinedAndChecked)
{
    const fs::path source = root.Host() / "src";
    const fs::path target = root.Host() / "ext";
    WriteHost(source / "common" / "strings_9.txt", "1\tShared"); // no line end: must not merge
    // The own file adds id 2. If no line break were put in where the parts join, the text would
    // read "1\tShared2\tOwn", and the check below expects exactly "Shared" for id 1.
    WriteHost(source / "FRF_rc" / "strings_9.txt", "2\tOwn\n");
    // Only FRF_rc has a second language, which LoadStringW(2, 7) reads while the library is loaded
    // for language 9.
    WriteHost(source / "FRF_rc" / "strings_7.txt", "2\tEigen\n");
    WriteHost(source / "FRF_rc" / "bitmaps" / "501.bmp", "BM");
    // Files under "Extensions" are copied to the target root itself, as the Topic_0409.txt check
    // shows.
    WriteHost(source / "Extensions" / "Topic_0409.txt", "Help");
    std::string error;
    ASSERT_TRUE(ResourceInstaller::Install(source, target, error)) << error;
    // An installed library is a folder whose name ends in ".dll", so LoadFolder reads it straight
    // from the host path.
    ASSERT_TRUE(ResourceLibrary::Instance().LoadFolder(target / "FRF_rc.dll", L"frf_", 9));
    Str text;
    EXPECT_TRUE(text.LoadStringW(1));
    EXPECT_EQ(text, Str(L"Shared"));
    EXPECT_TRUE(text.LoadStringW(2, 7));
    EXPECT_EQ(text, Str(L"Eigen"));
    EXPECT_TRUE(fs::exists(target / "FRF_rc.dll" / "bitmaps" / "501.bmp"));
    // Kalvenor_rc has no source folder of its own here, yet it still gets a strings_9.txt from the
    // common part alone.
    EXPECT_TRUE(fs::exists(target / "Kalvenor_rc.dll" / "strings_9.txt"));
    EXPECT_TRUE(fs::exists(target / "Topic_0409.txt"));

    // An id defined in both parts is refused with the file named.
    WriteHost(source / "Rotavik_rc" / "strings_9.txt", "1\tAgain\n");
    // Rotavik_rc's id 1 collides with common's id 1, so the error must name the own file by its
    // path relative to the source root.
    EXPECT_FALSE(ResourceInstaller::Install(source, target, error));
    EXPECT_NE(error.find("Rotavik_rc/strings_9.txt"), std::string::npos) << error;
    EXPECT_NE(error.find("defined twice"), std::string::npos) << error;
    // A source folder that does not exist also fails.
    EXPECT_FALSE(ResourceInstaller::Install(root.Host() / "nothing", target, error));
}

TEST_F(ResourceInstallerTest, AFaultNamesItsFileLineAndFieldAndWritesNothing)
{
    const fs::path source = root.Host() / "src";
    WriteHost(source / "common" / "strings_9.txt", "1\tShared\n2\tMore\n");
    WriteHost(source / "FRF_rc" / "strings_9.txt", "3\tOwn\n");
    WriteHost(source / "common" / "dialogs.txt", "dialog\t110\t0\t0\t240\t80\tWS_POPUP\t\n");
    struct Case {
        fs::path file;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {source / "common" / "strings_9.txt", "1\tShared\nx2\tMore\n", "common/strings_9.txt: line 2: id \"x2\" is not a number"},
        {source / "Kalvenor_rc" / "dialogs.txt", "\ncontrol\t1\tSTATIC\t0\t0\twide\t10\tWS_VISIBLE\t\n",
         "Kalvenor_rc/dialogs.txt: line 2: width \"wide\" is not a number"},
        {source / "Rotavik_rc" / "dialogs.txt", "dialog\t111\t0\t0\t10\t10\tWS_POPUP|WS_NOSUCH\t\n",
         "Rotavik_rc/dialogs.txt: line 1: style \"WS_POPUP|WS_NOSUCH\""},
    };
    for (const Case& c : cases) {
        // The prior content is kept so that each case can be undone, leaving the next case with
        // only its own fault.
        std::string before;
        if (fs::exists(c.file)) {
            std::ifstream in(c.file, std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        WriteHost(c.file, c.text);
        // Nothing in this test installs into "fresh", so its absence after each failure shows that
        // nothing was written.
        const fs::path target = root.Host() / "fresh";
        std::string error;
        EXPECT_FALSE(ResourceInstaller::Install(source, target, error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(target)) << "a failed install wrote " << target.string();
        // An empty saved text means the case created the file, so the file is removed rather than
        // rewritten.
        if (before.empty())
            fs::remove(c.file);
        else
            WriteHost(c.file, before);
    }
}

// An installed device root is not written again, so a full or read-only one still starts. An
// install writes only what is missing or differs, and nothing unless all of it fits with the
// reserve to spare, so it never fills the storage.
TEST_F(ResourceInstallerTest, OnlyWhatIsMissingOrDiffersIsWrittenAndOnlyWhenItAllFits)
{
    const fs::path extensions = root.HostPath(L"\\Internal Disk\\System\\Extensions");
    std::string error;
    ResourceInstaller::Report report;
    // This leaves only 1000 bytes beyond the reserve, too little for the full set, so the install
    // must fail before writing any file.
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", ResourceInstaller::k_nReserveBytes + 1000);
    EXPECT_FALSE(ResourceInstaller::InstallToDevice(QX_RESOURCE_SOURCE, error, &report));
    EXPECT_NE(error.find("not enough free space"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(extensions / "FRF_rc.dll"));
    EXPECT_EQ(0u, report.files);

    // With the override set to -1 the install goes through and writes more than ten files.
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", -1);
    ASSERT_TRUE(ResourceInstaller::InstallToDevice(QX_RESOURCE_SOURCE, error, &report)) << error;
    EXPECT_GT(report.files, 10u);
    // The installed bytes are kept so they can be compared after the file is damaged and installed
    // again.
    const fs::path strings = extensions / "Kalvenor_rc.dll" / "strings_9.txt";
    std::ifstream in(strings, std::ios::binary);
    const std::string installed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    // Installed: nothing to write, on a full storage and on one that takes no change at all.
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", 0);
    // EndRunAfter(0) makes any file change end the run. Success here with zero files therefore
    // shows that, when everything is in place, the install only compares and writes nothing.
    QXLib::FileChanges::EndRunAfter(0);
    EXPECT_TRUE(ResourceInstaller::InstallToDevice(QX_RESOURCE_SOURCE, error, &report)) << error;
    EXPECT_EQ(0u, report.files);
    QXLib::FileChanges::EndRunAfter(-1);

    // One file differs: refused while it does not fit, then written alone.
    WriteHost(strings, "damaged");
    // Free space is still 0, so even this single file is refused.
    EXPECT_FALSE(ResourceInstaller::InstallToDevice(QX_RESOURCE_SOURCE, error, &report));
    EXPECT_NE(error.find("not enough free space"), std::string::npos) << error;
    // Exactly the reserve plus the file's full installed size is enough, and only that one file is
    // written.
    QXLib::FileSys::SetFreeBytesOverride(L"Internal Disk", ResourceInstaller::k_nReserveBytes + installed.size());
    ASSERT_TRUE(ResourceInstaller::InstallToDevice(QX_RESOURCE_SOURCE, error, &report)) << error;
    EXPECT_EQ(1u, report.files);
    std::ifstream again(strings, std::ios::binary);
    EXPECT_EQ(installed, std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()));
}
