// The acceptance-check application: the edition chosen by the executable's name, the results
// folder by the active memory, and the names made for setups and saved jobs.

#include <gtest/gtest.h>

#include "CWinApp.h"
#include "KlvApp.h"
#include "QXCommonSetup.h"
#include "QXFileMgr.h"
#include "QXLibFileSys.h"
#include "TestSupport.h"

using namespace Kalvenor;

namespace {

// Each test starts and ends with the edition reset, because the edition, once chosen, stays for
// the run; TearDown also clears the module file name and sets the module id back to the Kalv one,
// which the edition cases change.
class KlvAppTest : public ::testing::Test {
protected:
    void SetUp() override { KlvApp::ResetEditionForTest(); }
    void TearDown() override
    {
        Ce::SetModuleFileName(L"");
        KlvApp::ResetEditionForTest();
        QXFileMgr::SetModuleId(QXFileMgr::eModuleKalv);
    }
    // An application started as the given executable.
    static std::unique_ptr<KlvApp> StartedAs(const wchar_t* exe)
    {
        // The executable path must be set before the application is made, since the edition is
        // taken from it; only the file name after "/opt/bin/" differs between cases.
        Ce::SetModuleFileName(std::wstring(L"/opt/bin/") + exe);
        return std::make_unique<KlvApp>(L"Klv");
    }

    QXTest::TempDeviceRoot m_root;
};

TEST_F(KlvAppTest, EditionFollowsTheExecutableName)
{
    struct Case {
        const wchar_t* exe;
        bool rotavik;
    };
    // Case does not matter and other characters around the name are allowed, as "XROTAVY" and
    // "rotavik_x" show, while "Rota" alone or "Kalvenor.exe" give the Kalvenor edition.
    const Case cases[] = {{L"Rotavik", true}, {L"rotavik_x", true}, {L"XROTAVY", true},
                          {L"Kalvenor", false}, {L"Rota", false}, {L"Kalvenor.exe", false}};
    for (const Case& c : cases) {
        // Reset on every pass: without it each case would report the edition chosen by the first
        // one.
        KlvApp::ResetEditionForTest();
        auto app = StartedAs(c.exe);
        SCOPED_TRACE(QXLib::Str(c.exe).ToUtf8());
        EXPECT_EQ(app->IsRotavikEdition(), c.rotavik);
        EXPECT_EQ(QXFileMgr::GetModuleId(), c.rotavik ? 10 : 8);
        EXPECT_STREQ(app->GetResourceDllName(), c.rotavik ? L"Rotavik_rc.dll" : L"Kalvenor_rc.dll");
        EXPECT_STREQ(app->GetToolTag(), c.rotavik ? L"rota" : L"kalv");
        EXPECT_EQ(app->GetBaseFolder(), QXLib::Str(c.rotavik ? L"\\Internal Disk\\Rotavik" : L"\\Internal Disk\\Kalv"));
    }
}

TEST_F(KlvAppTest, EditionStaysAfterTheNameIsReplaced)
{
    auto app = StartedAs(L"Rotavik");
    ASSERT_TRUE(app->IsRotavikEdition());
    // The application name is swapped for "Kalvenor" through the C allocator; the edition must
    // still read Rotavik, so it is not worked out again from the name.
    std::free(const_cast<wchar_t*>(app->m_pszAppName));
    app->m_pszAppName = static_cast<wchar_t*>(std::calloc(9, sizeof(wchar_t)));
    std::wcscpy(const_cast<wchar_t*>(app->m_pszAppName), L"Kalvenor");
    EXPECT_TRUE(app->IsRotavikEdition());
}

TEST_F(KlvAppTest, ResultsFolderFollowsTheActiveMemory)
{
    struct Case {
        int memory;
        const wchar_t* folder;
    };
    // Memories 0 and 2 both give the internal disk and only 1 the storage card; the Rotavik base
    // folder is made by OnStarted in every case.
    for (const Case& c : {Case{0, L"\\Internal Disk\\Analyser\\Kalv"}, Case{1, L"\\Storage Card\\Analyser\\Kalv"},
                          Case{2, L"\\Internal Disk\\Analyser\\Kalv"}}) {
        QXCommonSetup::Instance()->SetActiveMemory(static_cast<QXCommonSetup::ActiveMemory>(c.memory));
        auto app = StartedAs(L"Rotavik");
        app->OnStarted();
        ASSERT_NE(app->GetResults().Get(), nullptr);
        EXPECT_EQ(app->GetResults()->GetTempFilesFolder(), QXLib::Str(c.folder));
        EXPECT_TRUE(QXLib::FileSys::IsFolder(L"\\Internal Disk\\Rotavik"));
    }
    // The active memory lives in a singleton, so it is set back to internal for the tests that
    // follow.
    QXCommonSetup::Instance()->SetActiveMemory(QXCommonSetup::eMemoryInternal);
}

TEST_F(KlvAppTest, SavedFolderOverrideStartsAtSaved)
{
    auto app = StartedAs(L"Kalvenor");
    EXPECT_EQ(app->GetSavedFolder(), QXLib::Str(L"Saved"));
    // A full path is cut to the part that starts at SAVED: "\Storage Card\Rotavik\SAVED\C1-X"
    // gives "SAVED\C1-X", and an empty path brings back "Saved".
    app->SetSavedFolder(L"\\Storage Card\\Rotavik\\SAVED\\C1-X");
    EXPECT_EQ(app->GetSavedFolder(), QXLib::Str(L"SAVED\\C1-X"));
    app->SetSavedFolder(L"");
    EXPECT_EQ(app->GetSavedFolder(), QXLib::Str(L"Saved"));
}

TEST_F(KlvAppTest, SetupTitleAndGroupName)
{
    auto app = StartedAs(L"Rotavik");
    app->OnStarted();
    // A numbered folder such as "3.Pumps" gives its name without the number, here "Pumps"; a plain
    // folder gives the fallback, or the file name without extension when the fallback is empty.
    EXPECT_EQ(KlvApp::GetSetupTitle(L"\\Internal Disk\\Kalv\\3.Pumps\\P1.ccs", L"F"), QXLib::Str(L"Pumps"));
    EXPECT_EQ(KlvApp::GetSetupTitle(L"\\Internal Disk\\Kalv\\Fans\\Fan.ccs", L"Fallback"), QXLib::Str(L"Fallback"));
    EXPECT_EQ(KlvApp::GetSetupTitle(L"\\Internal Disk\\Kalv\\Fans\\Fan.ccs", L""), QXLib::Str(L"Fan"));
    EXPECT_EQ(KlvApp::GetSetupTitle(L"", L""), QXLib::Str(L""));
    // Empty before a setup is set; once a setup saved under "\Internal Disk\Rotavik\Pumps" is set,
    // the group is "Pumps".
    EXPECT_EQ(KlvApp::GetSetupGroupName(), QXLib::Str(L""));

    QXKlv::Setup setup;
    ASSERT_TRUE(QXLib::FileSys::CreateFolder(L"\\Internal Disk\\Rotavik\\Pumps"));
    ASSERT_TRUE(setup.SaveToFile(L"\\Internal Disk\\Rotavik\\Pumps\\P1.ccs"));
    app->GetResults()->SetSetup(setup);
    EXPECT_EQ(KlvApp::GetSetupGroupName(), QXLib::Str(L"Pumps"));
    EXPECT_EQ(KlvApp::GetSetupTitle(L"", L"Fb"), QXLib::Str(L"Fb"));
}

TEST_F(KlvAppTest, JobFieldsAreMadeSafeForAFolderName)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* clean;
    };
    // An empty field becomes "@", blanks at the ends go, each forbidden character and each dot of
    // ".." becomes "_" while a single dot stays, and 40 characters are cut to 32.
    const Case cases[] = {{L"", L"@"},          {L"  C1 ", L"C1"},         {L"a\\b/c:d", L"a_b_c_d"},
                          {L"..", L"__"},        {L"x..y", L"x__y"},        {L"v1.2", L"v1.2"},
                          {L"*?\"<>|", L"______"}, {L"0123456789012345678901234567890123456789", L"01234567890123456789012345678901"}};
    for (const Case& c : cases)
        EXPECT_EQ(KlvApp::CleanJobField(c.typed), QXLib::Str(c.clean)) << QXLib::Str(c.typed).ToUtf8();
}

// Fields of 32 characters of several bytes each would make a name over the host's 255 bytes,
// and nothing of the job could be saved.
TEST_F(KlvAppTest, AJobFolderNameIsOneTheHostFileSystemTakes)
{
    struct Case {
        wchar_t typed;
        std::size_t fieldChars;
    };
    // fieldChars is how many of the 40 typed characters the first field keeps: 27 for a character
    // of three UTF-8 bytes, 20 for one of four, while two-byte and one-byte characters keep the
    // full 32.
    for (const Case& c : {Case{L'\u20AC', 27}, Case{L'\U0001F600', 20}, Case{L'\u00E9', 32}, Case{L'x', 32}}) {
        KlvApp::JobFields job;
        job.strClient = job.strMachine = job.strTechnician = QXLib::Str(c.typed, 40);
        const QXLib::Str name = KlvApp::MakeJobFolderName(job, L"07Mar2025");
        SCOPED_TRACE(name.ToUtf8());
        EXPECT_LE(name.ToUtf8().size(), static_cast<std::size_t>(QXLib::k_nMaxNameBytes));
        // Only the first field and its dash are checked; the later fields are not.
        EXPECT_EQ(name.Left(static_cast<int>(c.fieldChars) + 1), QXLib::Str(c.typed, static_cast<int>(c.fieldChars)) + L"-");
        EXPECT_TRUE(QXLib::FileSys::CreateFolder(QXLib::Str(L"\\Internal Disk\\Saved\\") + name));
    }
}

TEST_F(KlvAppTest, JobFolderJoinsTheFieldsAndTheDate)
{
    auto app = StartedAs(L"Rotavik");
    const QXLib::Str folder = app->GetJobFolder();
    // With no job fields set each field reads "@", so the name starts "Saved\@-@-" and ends "-@";
    // the part between is not checked.
    EXPECT_EQ(folder.Left(10), QXLib::Str(L"Saved\\@-@-"));
    EXPECT_EQ(folder.Right(2), QXLib::Str(L"-@"));
    EXPECT_EQ(app->GetSavedFolder(), folder);
}

} // namespace
