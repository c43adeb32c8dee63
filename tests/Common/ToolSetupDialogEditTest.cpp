// The setup page's in-place editor: a value outside its limits is told to the user and not taken,
// and the plus-minus key reaches the open editor.

#include <fstream>
#include <iterator>

#include "DialogBoxTestFixture.h"
#include "QXKeypad.h"
#include "QueryDlg.h"
#include "ToolSetupDialog.h"

namespace {

// A setup page using the shared test key map; SetUp creates its config list inside the page and
// attaches it.
class EditPage : public ToolSetupDialog {
public:
    explicit EditPage(CWnd* parent) : ToolSetupDialog(ToolTest::kPageTemplate, parent, DLG_PAGE)
    {
        SetKeyInfoMap(static_cast<int>(std::size(ToolTest::kKeys)), ToolTest::kKeys);
    }
    void OnSkey(KeyID) override {}
    QxConfigListCtrl2 list;
};

// The shared texts and templates (the message box) with the test page.
std::string SharedResource(const char* name)
{
    // Reads the whole shared file as bytes and adds a newline so appended records start on their
    // own line; a missing file yields just "\n".
    std::ifstream in(DialogBoxTest::ResourceSource() / "common" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "\n";
}

class ToolSetupDialogEditTest : public DialogBoxTest::DialogBoxTest {
protected:
    void SetUp() override
    {
        DialogBoxTest::SetUp();
        WriteLibrary("strings_9.txt", SharedResource("strings_9.txt") + "65534\tTester\n");
        // Appends template 200, a page with static 1040, to the shared templates.
        WriteLibrary("dialogs.txt", SharedResource("dialogs.txt") +
                                        "dialog\t200\t0\t18\t240\t302\tWS_CHILD|WS_VISIBLE\tPage\n"
                                        "control\t1040\tSTATIC\t10\t20\t100\t30\tWS_CHILD|WS_VISIBLE\tBody\n");
        LoadLibrary();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        page = new EditPage(&host);
        ASSERT_TRUE(page->CreateModeless());
        // Creates config list 1041 from the page's static 1040. Averages accepts 1..255 and starts
        // at 10, and item 0 is selected so typed digits edit Averages.
        ASSERT_TRUE(page->CreateConfigListCtrl(&page->list, 1041, 1040, 1));
        ASSERT_TRUE(page->list.AddIntegerItem(L"Averages", 1, 255, 1, L""));
        ASSERT_TRUE(page->list.AddDoubleItem(L"Sensitivity", -100000.0, 100000.0, 1.0, L"mV", 2));
        ASSERT_TRUE(page->list.SetIntegerItem(L"Averages", 10));
        page->AttachConfigList(&page->list);
        ASSERT_TRUE(page->list.SelectItemByIndex(0));
    }
    void TearDown() override
    {
        if (page->m_hWnd)
            page->DestroyWindow();
        host.DestroyWindow();
        DialogBoxTest::TearDown();
    }
    // Sends only key-down messages, synchronously, straight to the list.
    void ListKeys(std::initializer_list<UINT> keys)
    {
        for (UINT vk : keys)
            page->list.SendMessage(WM_KEYDOWN, vk, 0);
    }

    CWnd host;
    EditPage* page = nullptr;
};

TEST_F(ToolSetupDialogEditTest, OutOfRangeValueIsToldAndNotTaken)
{
    QXTest::LogCapture log;
    // Queued before typing, so fire answers the out-of-range message as soon as it appears.
    Keys({QXKeypad::kFire}); // answers the message
    // 300 exceeds 255: enter shows the limits, and the editor stays open with "300". Two
    // backspaces leave "3", which enter takes.
    ListKeys({'3', '0', '0', VK_RETURN});
    EXPECT_TRUE(log.Contains("Enter a value from 1 to 255.")) << "the message names the limits";
    EXPECT_EQ(nullptr, QueryDlg::GetCurrent());
    EXPECT_TRUE(page->list.IsEditorOpen()) << "the typed text stays for the correction";
    EXPECT_EQ(L"300", page->list.GetEditorText());

    ListKeys({VK_BACK, VK_BACK, VK_RETURN});
    int averages = 0;
    ASSERT_TRUE(page->list.GetIntegerItem(L"Averages", averages));
    EXPECT_EQ(3, averages);
}

// Escape closes the editor without taking "42", so Averages stays 10; a second escape with no
// editor open is harmless.
TEST_F(ToolSetupDialogEditTest, EscapeClosesTheOpenEditorAndKeepsTheValue)
{
    ListKeys({'4', '2'});
    ASSERT_TRUE(page->list.IsEditorOpen());
    page->OnEscButton();
    EXPECT_FALSE(page->list.IsEditorOpen());
    int averages = 0;
    ASSERT_TRUE(page->list.GetIntegerItem(L"Averages", averages));
    EXPECT_EQ(10, averages) << "escape takes nothing";
    page->OnEscButton(); // no editor: nothing happens
    EXPECT_TRUE(::IsWindow(page->m_hWnd));
}

// Selects Sensitivity; plus-minus with no editor opens nothing, but with "5" typed it turns the
// sign, so enter stores -5.
TEST_F(ToolSetupDialogEditTest, PlusMinusTurnsTheSignOnlyInAnOpenEditor)
{
    ASSERT_TRUE(page->list.SelectItemByIndex(1));
    page->OnPlusMinusButton(); // no editor: nothing to change
    EXPECT_FALSE(page->list.IsEditorOpen());
    ListKeys({'5'});
    page->OnPlusMinusButton();
    ListKeys({VK_RETURN});
    double sensitivity = 0;
    ASSERT_TRUE(page->list.GetDoubleItem(L"Sensitivity", sensitivity));
    EXPECT_DOUBLE_EQ(-5.0, sensitivity);
}

} // namespace

namespace {

TEST_F(ToolSetupDialogEditTest, EditorKeysReplaceThePageKeysUntilRestored)
{
    // The test page: key 5 at position 0, key 7 at position 4 (six keys).
    QXDialog::SetKeymapType(2);
    // Per the test's comment, key 5 sits at position 0 and key 7 at position 4: position 0's label
    // is emptied and position 4 shows OK. RestoreKeyInfoMap brings back the three-entry map, its
    // first entry visible.
    ASSERT_TRUE(page->ShowEditorKeys(-1, 7));
    EXPECT_TRUE(page->GetButtonText(0).IsEmpty()) << "the page's own key is hidden";
    EXPECT_EQ(QXLib::Str(L"OK"), page->GetButtonText(4));
    ASSERT_TRUE(page->RestoreKeyInfoMap());
    EXPECT_TRUE(page->GetButtonText(4).IsEmpty()) << "back to the page's empty label";
    EXPECT_EQ(3u, page->GetKeyInfoMap().size());
    EXPECT_TRUE(page->GetKeyInfoMap()[0].bVisible);
}

} // namespace
