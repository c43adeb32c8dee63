// The save page when the job's save folder cannot be made: a message naming the folder, and
// the page stays with the job.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CWinApp.h"
#include "DlgSaveData.h"
#include "KlvApp.h"
#include "QXLibFileSys.h"
#include "QueryAnswerer.h"
#include "ToolTestFixture.h"

namespace {

std::string Resource(const char* relative)
{
    std::ifstream in(std::filesystem::path(KLV_RESOURCES) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "\n";
}

class DlgSaveDataTest : public ToolTest::FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        WriteLibrary("strings_9.txt", Resource("common/strings_9.txt") + Resource("Klv_shared/strings_9.txt") + "2031\tKalvenor\n");
        WriteLibrary("dialogs.txt", Resource("common/dialogs.txt") + Resource("Klv_shared/dialogs.txt"));
        LoadLibrary();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        Ce::SetModuleFileName(L"/opt/Kalvenor");
        KlvApp::ResetEditionForTest();
        app = std::make_unique<KlvApp>(L"Klv");
        app->OnStarted();
        app->GetResults()->SetSetup(QXKlv::Setup());
    }
    void TearDown() override
    {
        if (page && ::IsWindow(hPage))
            page->DestroyWindow();
        Pump();
        host.DestroyWindow();
        app.reset();
        Ce::SetModuleFileName(L"");
        KlvApp::ResetEditionForTest();
        FrameworkTest::TearDown();
    }

    std::unique_ptr<KlvApp> app;
    CWnd host;
    DlgSaveData* page = nullptr;
    HWND hPage = nullptr;
};

} // namespace

TEST_F(DlgSaveDataTest, ASaveFolderThatCannotBeMadeIsNamedAndTheJobStays)
{
    const QXLib::Str folder = KlvFileMgr::GetSavedResultsFolder();
    ASSERT_TRUE(root.WriteFile(folder, "a file where the folder should be"));
    page = new DlgSaveData(&host);
    ASSERT_TRUE(page->CreateModeless());
    hPage = page->m_hWnd;
    Pump();

    auto ok = std::make_shared<QueryAnswerer>(QueryDlg::eKeyOk);
    Ce::SetInputSource(ok);
    EXPECT_EQ(page->DoFileAction(folder + L"\\Job.ccr"), 0);
    Pump();
    ASSERT_EQ(ok->texts.size(), 1u);
    EXPECT_EQ(ok->texts[0], "The folder " + folder.ToUtf8() +
                                " could not be made, so the results were not saved. The job is kept; try another storage.");
    EXPECT_TRUE(::IsWindow(hPage));
    EXPECT_EQ(root.ReadFile(folder), "a file where the folder should be");
}
