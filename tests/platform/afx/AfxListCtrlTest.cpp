// The list view: selection moves and their notifications, reflection to the control's own
// object, custom draw stages, item geometry and item data.

#include "AfxTestSupport.h"
#include "CListCtrl.h"
#include "TestSupport.h"

namespace {

// One LVN_ITEMCHANGED as seen by the parent: the item and its state before and after; operator==
// lets the tests compare whole vectors of changes.
struct Change {
    int item;
    UINT oldState;
    UINT newState;
    bool operator==(const Change& o) const { return item == o.item && oldState == o.oldState && newState == o.newState; }
};

// The list's parent: records item changes and custom-draw stages, and asks for item and
// post-paint notifications.
class ListParent : public CWnd {
public:
    std::vector<Change> changes;
    std::vector<DWORD> stages;
    // Answers custom draw so that painting reaches item stages: PREPAINT asks for item
    // notifications, each ITEMPREPAINT asks for its postpaint, and any other stage returns
    // CDRF_SKIPDEFAULT; every stage is recorded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            if (hdr->code == LVN_ITEMCHANGED) {
                const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
                changes.push_back(Change{nm->iItem, nm->uOldState, nm->uNewState});
                return 0;
            }
            if (hdr->code == NM_CUSTOMDRAW) {
                const auto* cd = reinterpret_cast<const NMLVCUSTOMDRAW*>(lParam);
                stages.push_back(cd->nmcd.dwDrawStage);
                switch (cd->nmcd.dwDrawStage) {
                case CDDS_PREPAINT:
                    return CDRF_NOTIFYITEMDRAW;
                case CDDS_ITEMPREPAINT:
                    return CDRF_NOTIFYPOSTPAINT;
                default:
                    return CDRF_SKIPDEFAULT;
                }
            }
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A list that keeps item changes to itself when asked to.
class OwnList : public CListCtrl {
public:
    bool keep = false;
    std::vector<int> seen;
    // Offered each LVN_ITEMCHANGED before the parent: records the item, then returns TRUE when
    // keep is set, which keeps the notification from the parent; with keep false the parent
    // receives it too.
    BOOL OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ITEMCHANGED) {
            seen.push_back(reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem);
            *result = 0;
            return keep ? TRUE : FALSE;
        }
        return FALSE;
    }
};

class AfxListCtrl : public AfxTest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
        // LVS_SINGLESEL makes selecting one item clear the previous one, so each move yields one
        // change for the old item and one for the new.
        ASSERT_TRUE(list.Create(WS_VISIBLE | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL, RECT{0, 0, 240, 200}, &parent, 50));
        // 75 by 80 pixel cells put three cells in each 240-pixel row, so the seven items form rows
        // 0–2, 3–5 and 6.
        list.SetIconSpacing(75, 80); // three cells across 240 pixels
        for (int i = 0; i < 7; ++i)
            list.InsertItem(i, L"item", -1);
        list.SetFocus();
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        WindowTest::TearDown();
    }
    // Feeds the keys through a fresh script and the class library's loop, expecting the loop to
    // end with code 99 after the keys.
    void Keys(std::initializer_list<UINT> keys)
    {
        auto script = std::make_shared<AfxTest::ScriptSource>();
        for (UINT k : keys)
            script->Key(static_cast<BYTE>(k));
        Ce::SetInputSource(script);
        EXPECT_EQ(99, RunLoop());
    }
    ListParent parent;
    OwnList list;
};

// Both bits together: the state an item gains or loses in a selection move.
constexpr UINT k_nSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

} // namespace

TEST_F(AfxListCtrl, ArrowKeysMoveTheSelectionByCellOrRowWithOneChangePerItem)
{
    // Item 2 is selected first, then the record is cleared so only the changes caused by the keys
    // remain.
    list.SetItemState(2, k_nSelFocus, k_nSelFocus);
    parent.changes.clear();

    Keys({VK_RIGHT});
    // Right moves from 2 to 3 in the same row: 2 loses both bits and 3 gains them, one change per
    // item.
    EXPECT_EQ((std::vector<Change>{{2, k_nSelFocus, 0}, {3, 0, k_nSelFocus}}), parent.changes);
    EXPECT_EQ(3, list.GetNextItem(-1, LVNI_SELECTED));

    parent.changes.clear();
    // Down from 3 is 3 + 3 = 6; a second Down would be 9, past the last item 6, so it changes
    // nothing.
    Keys({VK_DOWN, VK_DOWN}); // 3 -> 6, then the edge: nothing
    EXPECT_EQ((std::vector<Change>{{3, k_nSelFocus, 0}, {6, 0, k_nSelFocus}}), parent.changes);

    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    // In report view items are rows: Up moves from 6 to 5, and Left has no effect.
    Keys({VK_UP, VK_LEFT}); // report view: rows; left does nothing
    EXPECT_EQ(5, list.GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(1u, list.GetSelectedCount());
}

TEST_F(AfxListCtrl, ChangesAreOfferedToTheControlFirst)
{
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // With keep false the list records item 1 and the parent still gets the same change.
    EXPECT_EQ((std::vector<int>{1}), list.seen);
    EXPECT_EQ(1u, parent.changes.size());

    list.keep = true;
    parent.changes.clear();
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    // Item 1 appears twice, once from being selected above and once on losing the selection to
    // item 4; with keep true the parent gets neither.
    EXPECT_EQ((std::vector<int>{1, 1, 4}), list.seen); // 1 loses the selection, 4 gets it
    EXPECT_TRUE(parent.changes.empty());
    // Setting a state an item already has notifies nobody.
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(3u, list.seen.size());
}

TEST_F(AfxListCtrl, CustomDrawStagesFollowTheParentsAnswers)
{
    // Pending paints are flushed first, so only the repaint below is recorded.
    Drain();
    parent.stages.clear();
    list.DeleteItem(6);
    list.DeleteItem(5);
    list.DeleteItem(4); // four items left
    list.Invalidate();
    // Paints now; with four items, ListParent's answers yield one PREPAINT followed by an
    // ITEMPREPAINT and ITEMPOSTPAINT pair for each item.
    list.UpdateWindow();
    std::vector<DWORD> expected{CDDS_PREPAINT};
    for (int i = 0; i < 4; ++i) {
        expected.push_back(CDDS_ITEMPREPAINT);
        expected.push_back(CDDS_ITEMPOSTPAINT);
    }
    EXPECT_EQ(expected, parent.stages);
}

TEST_F(AfxListCtrl, ItemRectanglesFollowTheLayout)
{
    CRect bounds;
    ASSERT_TRUE(list.GetItemRect(4, &bounds, LVIR_BOUNDS));
    // Item 4 is in row 4 / 3 = 1 and column 4 % 3 = 1, so left = 1 * 75 and top = 1 * 80.
    EXPECT_EQ(75, bounds.left); // second cell of the second row
    EXPECT_EQ(80, bounds.top);
    EXPECT_EQ(75, bounds.Width());
    CRect icon;
    ASSERT_TRUE(list.GetItemRect(4, &icon, LVIR_ICON));
    // The icon is centred horizontally in its 75-pixel cell.
    EXPECT_EQ(bounds.left + (75 - icon.Width()) / 2, icon.left);
    // Index 7 is past the last item, 6, so GetItemRect fails.
    EXPECT_FALSE(list.GetItemRect(7, &bounds, LVIR_BOUNDS));

    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_NOCOLUMNHEADER);
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
    list.InsertColumn(1, L"Value", LVCFMT_RIGHT, 60);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect row0, row1, sel;
    ASSERT_TRUE(list.GetItemRect(0, &row0, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &row1, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(1, &sel, LVIR_SELECTBOUNDS));
    EXPECT_EQ(0, row0.top);
    EXPECT_EQ(row0.bottom, row1.top);
    // With full-row select a row spans both columns, 100 + 60 = 160 pixels, and its select bounds
    // equal its bounds.
    EXPECT_EQ(160, row1.Width());
    EXPECT_EQ(row1, sel);
    // The header exists and tracks the columns even with LVS_NOCOLUMNHEADER set.
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());
}

TEST_F(AfxListCtrl, ImageListsAndHeaderLiveWithTheWindow)
{
    CImageList small;
    ASSERT_TRUE(small.Create(16, 16, ILC_COLOR32, 4, 4));
    // Setting a list returns the previous one, which is none at first; LVM_GETIMAGELIST returns
    // the handle of the list set here.
    EXPECT_EQ(nullptr, list.SetImageList(&small, LVSIL_SMALL));
    EXPECT_EQ(&small, list.GetImageList(LVSIL_SMALL));
    EXPECT_EQ(nullptr, list.GetImageList(LVSIL_NORMAL));
    EXPECT_EQ(small.GetSafeHandle(), reinterpret_cast<HIMAGELIST>(list.SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL)));
    EXPECT_EQ(&small, list.SetImageList(nullptr, LVSIL_SMALL));
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(nullptr, header);
    // GetHeaderCtrl returns the same object on every call.
    EXPECT_EQ(header, list.GetHeaderCtrl());
    EXPECT_EQ(0, header->GetItemCount());
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 80);
    EXPECT_EQ(1, header->GetItemCount());
}

TEST_F(AfxListCtrl, ItemTextDataAndDeletion)
{
    EXPECT_TRUE(list.SetItemText(3, 0, L"three"));
    EXPECT_TRUE(list.SetItemText(3, 2, L"sub"));
    EXPECT_TRUE(list.SetItemData(3, 0xBEEF));
    EXPECT_EQ(CString(L"three"), list.GetItemText(3, 0));
    EXPECT_EQ(CString(L"sub"), list.GetItemText(3, 2));
    // Subitem 2 was set without any columns; subitem 1, never set, reads as empty.
    EXPECT_EQ(CString(L""), list.GetItemText(3, 1));
    EXPECT_EQ(0xBEEFu, list.GetItemData(3));
    EXPECT_EQ(7, static_cast<int>(list.SendMessage(LVM_GETITEMCOUNT)));
    EXPECT_FALSE(list.SetItemText(9, 0, L"x"));
    QXTest::LogCapture log;
    // An unknown list message returns 0 and logs "not supported".
    EXPECT_EQ(0, list.SendMessage(LVM_FIRST + 150)); // a message this list does not know
    EXPECT_TRUE(log.Contains("not supported"));
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    // Deleting all items also clears the selection, so GetNextItem then finds nothing and returns
    // -1.
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_EQ(-1, list.GetNextItem(-1, LVNI_SELECTED));
}
