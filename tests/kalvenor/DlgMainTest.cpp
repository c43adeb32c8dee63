// The acceptance-check main menu: stored measurements first, the job entry in the Rotavik
// edition only, then the setup groups by name (never "Saved"), icons stretched to size, and
// the job information asked first in the Rotavik edition.

#include <memory>
#include <string>
#include <vector>

#include "BmpCodec.h"
#include "CWinApp.h"
#include "DlgMain.h"
#include "KlvApp.h"
#include "QXLibDevicePath.h"
#include "QXLibFileSys.h"
#include "KlvPageTest.h"
#include "QueryAnswerer.h"

using namespace Kalvenor;

namespace {

class DlgMainTest : public KlvTest::PageTest {
protected:
    void Folder(const wchar_t* name) { ASSERT_TRUE(QXLib::FileSys::CreateFolder(app->GetBaseFolder() + L"\\" + name)); }
    void Open()
    {
        page = new DlgMain(&host);
        ASSERT_TRUE(page->CreateModeless());
        hPage = page->m_hWnd;
        Pump();
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < page->GetList().GetItemCount(); ++i)
            items.push_back(QXLib::Str(page->GetList().GetItemText(i, 0)).ToUtf8());
        return items;
    }

    DlgMain* page = nullptr;
};

TEST_F(DlgMainTest, StoredMeasurementsThenTheGroupsByNameWithoutSaved)
{
    Start(L"Kalvenor");
    for (const wchar_t* name : {L"Saved", L"Pumps", L"Fans"})
        Folder(name);
    Open();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Stored Meas.", "Fans", "Pumps"}));
    EXPECT_EQ(page->GetItemCount(), 3);
    EXPECT_EQ(page->GetList().GetNextItem(-1, LVNI_SELECTED), 0);

    // Only the exact name is left out.
    page->DestroyWindow();
    Pump();
    ASSERT_TRUE(QXLib::FileSys::DeleteFolder(L"\\Internal Disk\\Kalv\\Saved", true));
    Folder(L"saved");
    Open();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Stored Meas.", "Fans", "Pumps", "saved"}));
}

TEST_F(DlgMainTest, RotavikListsTheJobSecondAndAsksForItBeforeASetupGroup)
{
    Start(L"Rotavik");
    Folder(L"Fans");
    Open();
    EXPECT_EQ(Items(), (std::vector<std::string>{"Stored Meas.", "Job Info", "Fans"}));

    auto ok = std::make_shared<QueryAnswerer>(QueryDlg::eKeyOk);
    Ce::SetInputSource(ok);
    page->GetList().SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    page->OnFire();
    Pump();
    EXPECT_EQ(ok->texts, std::vector<std::string>{"Please enter the job information first."});
    EXPECT_TRUE(::IsWindow(hPage)); // the menu stays
}

TEST_F(DlgMainTest, GroupIconsAreStretchedToTheIconSizeAndMissingOnesGetABlank)
{
    Start(L"Kalvenor");
    Folder(L"Big");
    Folder(L"Plain");
    std::filesystem::path big;
    ASSERT_TRUE(QXLib::ToHostPath(L"\\Internal Disk\\Kalv\\Big\\SmallIcon.bmp", big));
    ASSERT_TRUE(QXGdi::WriteBmpFile(big.string(), QXGdi::Image(64, 64, 0x0000FF)));
    QXTest::LogCapture log;
    Open(); // screen mode 1: icons of 32 pixels
    EXPECT_EQ(page->GetIconSize(), 32);
    EXPECT_EQ(log.Count("Bmp needs resized"), 1); // only the big icon; the blanks are made to size
    EXPECT_EQ(Items(), (std::vector<std::string>{"Stored Meas.", "Big", "Plain"}));
    EXPECT_EQ(log.Count("VERIFY"), 0); // one image per item, also where a bitmap was missing
}

TEST_F(DlgMainTest, PredefinedNamesStayInTheDefaultLanguage)
{
    Start(L"Kalvenor");
    Open();
    EXPECT_EQ(page->TranslatePreDefIconName(L"pumps"), QXLib::Str(L"pumps"));
    EXPECT_EQ(page->UntranslatePreDefIconName(L"Fans"), QXLib::Str(L"Fans"));
}

} // namespace
