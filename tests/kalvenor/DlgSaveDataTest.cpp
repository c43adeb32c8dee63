// The save page when the job's save folder cannot be made: a message naming the folder, and
// the page stays with the job.

#include "DlgSaveData.h"
#include "KlvPageTest.h"
#include "QXLibFileSys.h"
#include "QueryAnswerer.h"

using namespace Kalvenor;

namespace {
using DlgSaveDataTest = KlvTest::PageTest;
} // namespace

TEST_F(DlgSaveDataTest, ASaveFolderThatCannotBeMadeIsNamedAndTheJobStays)
{
    Start(L"Kalvenor");
    app->GetResults()->SetSetup(QXKlv::Setup());
    const QXLib::Str folder = KlvFileMgr::GetSavedResultsFolder();
    ASSERT_TRUE(root.WriteFile(folder, "a file where the folder should be"));
    auto* save = new DlgSaveData(&host);
    ASSERT_TRUE(save->CreateModeless());
    hPage = save->m_hWnd;
    Pump();

    auto ok = std::make_shared<QueryAnswerer>(QueryDlg::eKeyOk);
    Ce::SetInputSource(ok);
    EXPECT_EQ(save->DoFileAction(folder + L"\\Job.ccr"), 0);
    Pump();
    ASSERT_EQ(ok->texts.size(), 1u);
    EXPECT_EQ(ok->texts[0], "The folder " + folder.ToUtf8() +
                                " could not be made, so the results were not saved. The job is kept; try another storage.");
    EXPECT_TRUE(::IsWindow(hPage));
    EXPECT_TRUE(app->GetResults()->IsActive());
    EXPECT_EQ(root.ReadFile(folder), "a file where the folder should be");
}
