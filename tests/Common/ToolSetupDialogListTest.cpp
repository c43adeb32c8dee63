// The setup page's settings list: made from the placeholder, its multi-tap keys, and the
// active row's text shown over the row.

#include "ToolSetupDialog.h"
#include "ToolTestFixture.h"

using ToolTest::FrameworkTest;

namespace {

// A setup page built from the fixture's page template and soft key table. Soft keys are ignored.
// Each active-item notification is appended to activeSeen as an (item, flag) pair, so a test can
// check both how many arrived and in what order.
class ListPage : public ToolSetupDialog {
public:
    explicit ListPage(CWnd* parent) : ToolSetupDialog(ToolTest::kPageTemplate, parent, DLG_PAGE)
    {
        // The count comes from std::size, so the map always covers all three entries of kKeys.
        SetKeyInfoMap(static_cast<int>(std::size(ToolTest::kKeys)), ToolTest::kKeys);
    }
    void OnSkey(KeyID) override {}
    void OnToolChangeActiveItem(int item, int flag) override { activeSeen.push_back({item, flag}); }

    // Holds no window until CreateConfigListCtrl succeeds on it.
    QxConfigListCtrl2 list;
    std::vector<std::pair<int, int>> activeSeen;
};

class ToolSetupDialogListTest : public FrameworkTest {
protected:
    // The order matters: the framework reset comes first, the library load makes template 200
    // available, and the host must exist before the page is created as its child.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        LoadLibrary();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        page = new ListPage(&host);
        ASSERT_TRUE(page->CreateModeless());
    }
    void TearDown() override
    {
        // The page is destroyed only if its window still exists, and before its parent host.
        if (page->m_hWnd)
            page->DestroyWindow();
        host.DestroyWindow();
        // The framework tear-down runs last, after both windows are gone, because it resets the
        // singletons and unloads the resources.
        FrameworkTest::TearDown();
    }

    CWnd host;
    ListPage* page = nullptr;
};

TEST_F(ToolSetupDialogListTest, ListTakesThePlaceholdersPlaceAndTheTextEntrysLetters)
{
    // Control 1040 is the STATIC control of template 200 that the fixture writes into dialogs.txt.
    CWnd* placeholder = page->GetDlgItem(1040);
    ASSERT_NE(nullptr, placeholder);
    RECT before{};
    placeholder->GetWindowRect(&before);

    QXTest::LogCapture log;
    // ID 1099 is not in the template, so creation fails and logs exactly one line. The failed call
    // leaves the list without a window, so the next call can still create it.
    EXPECT_FALSE(page->CreateConfigListCtrl(&page->list, 1041, 1099, 1));
    EXPECT_EQ(1, log.Count("No placeholder control found: ID=1099"));
    // On success the placeholder is gone, the list takes ID 1041, and the list has the same screen
    // rectangle as the placeholder.
    ASSERT_TRUE(page->CreateConfigListCtrl(&page->list, 1041, 1040, 1));
    EXPECT_EQ(nullptr, page->GetDlgItem(1040));
    EXPECT_EQ(page->list.m_hWnd, page->GetDlgItem(1041)->m_hWnd);
    RECT after{};
    page->list.GetWindowRect(&after);
    EXPECT_TRUE(::EqualRect(&before, &after));

    // Key 2 of the text entry: 2, A, B, ...; key 0: 0, space.
    ASSERT_TRUE(page->list.AddTextItem(L"Name", L""));
    // Three taps of '2' within the multi-tap interval cycle 2, A, B and leave 'B'. Advancing the
    // clock by k_nMultiTapMs closes that letter. Two taps of '0' then give a space, and Return
    // ends entry, which yields "B ".
    ASSERT_TRUE(page->list.SelectItemByIndex(0));
    for (UINT vk : {'2', '2', '2'})
        page->list.SendMessage(WM_KEYDOWN, vk, 0);
    QXLib::Clock::Advance(QxConfigListCtrl2::k_nMultiTapMs);
    for (UINT vk : {UINT('0'), UINT('0'), VK_RETURN})
        page->list.SendMessage(WM_KEYDOWN, vk, 0);
    std::wstring name;
    ASSERT_TRUE(page->list.GetTextItem(L"Name", name));
    EXPECT_EQ(L"B ", name);
}

TEST_F(ToolSetupDialogListTest, ActiveRowTextIsLaidOverTheRowOnceItChanges)
{
    ASSERT_TRUE(page->CreateConfigListCtrl(&page->list, 1041, 1040, 0));
    ASSERT_TRUE(page->list.AddIntegerItem(L"Averages", 1, 10, 1, L""));
    ASSERT_TRUE(page->list.AddTextItem(L"A rather long label", L"x"));
    // Attaching creates the scroller as a child of the list. It shows the first row's label, but
    // its client rect stays empty and it stays hidden until a row change.
    page->AttachConfigList(&page->list);

    QXDialogScroller& scroller = page->GetActiveItemScroller();
    ASSERT_TRUE(::IsWindow(scroller.m_hWnd));
    EXPECT_EQ(page->list.m_hWnd, ::GetParent(scroller.m_hWnd));
    EXPECT_EQ(QXLib::Str(L"Averages"), scroller.GetText());
    RECT shown{};
    scroller.GetClientRect(&shown);
    EXPECT_TRUE(::IsRectEmpty(&shown)) << "hidden until the active row changes";
    EXPECT_FALSE(::IsWindowVisible(scroller.m_hWnd));

    // Selecting row 1 sends one notification, (1, 0), and moves the scroller onto that row.
    ASSERT_TRUE(page->list.SelectItemByIndex(1));
    EXPECT_EQ(QXLib::Str(L"A rather long label"), scroller.GetText());
    // Over the label column only: the value beside it stays in sight.
    RECT row{};
    ASSERT_TRUE(page->list.GetItemRect(1, &row, LVIR_LABEL));
    ::InflateRect(&row, -1, -1);
    scroller.GetWindowRect(&shown);
    page->list.ScreenToClient(&shown);
    EXPECT_TRUE(::EqualRect(&row, &shown)) << row.left << "," << row.top << "," << row.right << "," << row.bottom << " vs " << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom;
    RECT full{};
    ASSERT_TRUE(page->list.GetItemRect(1, &full, LVIR_SELECTBOUNDS));
    EXPECT_LT(shown.right, full.right - 10) << "the value column is not covered";
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 0}}), page->activeSeen);
    EXPECT_TRUE(::IsWindowVisible(scroller.m_hWnd)) << "the user sees the text over the row";
    // Over the label only: the row's value stays in view, also while it is typed.
    EXPECT_LE(shown.right, page->list.GetColumnWidth(0));
    // The row's value "x" is replaced by "4", and the scroller still stays within the width of
    // column 0.
    page->list.SendMessage(WM_KEYDOWN, '4', 0); // a typed digit starts a new value
    EXPECT_EQ(L"4", std::wstring(page->list.GetItemText(1, 1)));
    scroller.GetWindowRect(&shown);
    page->list.ScreenToClient(&shown);
    EXPECT_LE(shown.right, page->list.GetColumnWidth(0));

    page->UpdateActiveItemText(1, 1); // hidden again
    EXPECT_FALSE(::IsWindowVisible(scroller.m_hWnd));
}

} // namespace
