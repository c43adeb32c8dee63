// The icon list: cell sizes per screen mode, one report per new current item, and the
// selected item's icon drawn again plainly.

#include <gtest/gtest.h>

#include <vector>

#include "CeHost.h"
#include "CeInput.h"
#include "CeWindowDC.h"
#include "Gdi.h"
#include "QXCListCtrlCustomDraw.h"
#include "QXDialog.h"
#include "QXLibClock.h"
#include "TestSupport.h"

namespace {

// Records every item the list reports, in order.
class RecordingHandler : public QXCListCtrlCustomDrawHandler {
public:
    std::vector<int> items;
    void OnItemChanged(int item) override { items.push_back(item); }
};

// Makes the protected custom-draw handler callable from DrawStage.
class TestList : public QXCListCtrlCustomDraw {
public:
    using QXCListCtrlCustomDraw::OnCustomDraw;
};

class IconListTest : public ::testing::Test {
protected:
    // The parent fills the 240-pixel screen width, which the cell-width expectations rely on.
    void SetUp() override
    {
        QXLib::Clock::SetVirtual(true);
        Ce::ResetForTests();
        Ce::SetUiThread();
        Ce::SetScreenSize(240, 320);
        QXDialog::SetScreenMode(1);
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, RECT{0, 0, 240, 300}, nullptr, 0));
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        Ce::ResetForTests();
        QXDialog::SetScreenMode(1);
        QXLib::Clock::SetVirtual(false);
    }
    // Six items, each using the image of its own index; id 1503 is the control id.
    void CreateList(DWORD style, int width = 240)
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_SINGLESEL | style, RECT{0, 0, width, 250}, &parent, 1503));
        for (int i = 0; i < 6; ++i)
            list.InsertItem(i, L"item", i);
    }
    // Sets both states, as a click would, so the list sees a new current item.
    void Select(int item) { list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    // The spacing now in force (setting it again answers the old one).
    CSize Spacing()
    {
        // Win32 resets spacing to the default when given -1 and returns the previous spacing, so
        // the second call restores it.
        CSize now = list.CListCtrl::SetIconSpacing(-1, -1);
        list.CListCtrl::SetIconSpacing(now);
        return now;
    }
    // Height of two lines of text in the list's own font at full width, which the expected cell
    // height includes.
    int TwoLineHeight()
    {
        CClientDC dc(&list);
        if (CFont* font = list.GetFont())
            dc.SelectObject(font);
        RECT r{0, 0, 240, 0};
        return dc.DrawText(L"Xy\r\nXy", &r, DT_CALCRECT | DT_WORDBREAK);
    }

    CWnd parent;
    TestList list;
    RecordingHandler handler;
};

TEST_F(IconListTest, CellsFitThreeIconsAcrossInModeOneAndFiveInModeTwo)
{
    CreateList(LVS_ICON);
    list.SetIconSpacing(32);
    EXPECT_EQ(Spacing().cx, (240 - 2 - 13) / 3); // 75
    EXPECT_EQ(Spacing().cy, TwoLineHeight() + 32 + 15);

    QXDialog::SetScreenMode(2);
    list.SetIconSpacing(48);
    // In mode 2 with 48-pixel icons: 225 / 5 = 45 pixels per cell.
    EXPECT_EQ(Spacing().cx, (240 - 2 - 13) / 5);
    EXPECT_EQ(Spacing().cy, TwoLineHeight() + 48 + 15);
}

TEST_F(IconListTest, ReportsEachNewCurrentItemOnce)
{
    CreateList(LVS_ICON);
    list.SetHandler(&handler);
    Select(2);
    Select(3); // item 2 loses its state, item 3 gains it: several changes, one report
    // Selecting the current item again is not a change and gives no report.
    Select(3);
    EXPECT_EQ(handler.items, (std::vector<int>{2, 3}));
    EXPECT_EQ(list.GetLastItem(), 3);
}

TEST_F(IconListTest, ArrowKeysReportTheNewItem)
{
    CreateList(LVS_ICON);
    list.SetIconSpacing(32);
    list.SetHandler(&handler);
    Select(0);
    list.SetFocus();
    list.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    list.SendMessage(WM_KEYDOWN, VK_DOWN, 0); // three cells across: 1 -> 4
    EXPECT_EQ(handler.items, (std::vector<int>{0, 1, 4}));
}

// Changes are tracked even with no handler, so after SetHandler, reselecting item 4 is not new and
// nothing is reported.
TEST_F(IconListTest, WithoutAHandlerChangesAreTrackedOnly)
{
    CreateList(LVS_ICON);
    Select(4);
    EXPECT_EQ(list.GetLastItem(), 4);
    list.SetHandler(&handler);
    Select(4);
    EXPECT_TRUE(handler.items.empty());
    Select(1);
    EXPECT_EQ(handler.items, (std::vector<int>{1}));
}

// Draws one stage of an item into a screen context and answers the result.
LRESULT DrawStage(TestList& list, DWORD stage, int item, HDC hdc)
{
    // The result starts at -1, so a stage the handler leaves alone is visible.
    NMLVCUSTOMDRAW draw;
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = hdc;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
    LRESULT result = -1;
    list.OnCustomDraw(&draw, &result);
    return result;
}

class IconListDrawTest : public IconListTest {
protected:
    // Both the normal and the small image lists get the strip, so icon and report styles draw from
    // the same images.
    void AddImages()
    {
        // Six images of 32 x 32 pixels, each its own colour.
        QXGdi::Image strip(6 * 32, 32);
        for (int n = 0; n < 6; ++n)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    strip.Set(n * 32 + x, y, QXGdi::PackRgb(static_cast<std::uint32_t>(40 * n), 10, 200));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.Attach(QXGdi::CreateBitmapFromImage(strip)));
        // Capacity 6 and growth 1; Add answers index 0 for the first image of the strip.
        ASSERT_TRUE(images.Create(32, 32, ILC_COLOR24, 6, 1));
        ASSERT_EQ(images.Add(&bitmap, static_cast<CBitmap*>(nullptr)), 0);
        list.SetImageList(&images, LVSIL_NORMAL);
        list.SetImageList(&images, LVSIL_SMALL);
    }
    // The colour of image n, matching the strip's fill.
    static COLORREF Colour(int n) { return RGB(static_cast<BYTE>(40 * n), 10, 200); }

    CImageList images;
};

// The list asks for item stages, then post-paint per item; the final post-paint keeps the default.
TEST_F(IconListDrawTest, AsksForItemAndPostPaintStages)
{
    CreateList(LVS_ICON);
    HDC hdc = QXGdi::CreateScreenDC();
    EXPECT_EQ(DrawStage(list, CDDS_PREPAINT, 0, hdc), CDRF_NOTIFYITEMDRAW);
    EXPECT_EQ(DrawStage(list, CDDS_ITEMPREPAINT, 0, hdc), CDRF_NOTIFYPOSTPAINT);
    EXPECT_EQ(DrawStage(list, CDDS_POSTPAINT, 0, hdc), CDRF_DODEFAULT);
    ::DeleteDC(hdc);
}

TEST_F(IconListDrawTest, SelectedIconInIconStyleIsCentredInTheCell)
{
    CreateList(LVS_ICON);
    list.SetIconSpacing(32);
    AddImages();
    Select(4);
    RECT bounds{};
    RECT icon{};
    ASSERT_TRUE(list.GetItemRect(4, &bounds, LVIR_BOUNDS));
    ASSERT_TRUE(list.GetItemRect(4, &icon, LVIR_ICON));
    // The list's client area starts at the screen's corner, as the parent does.
    HDC hdc = QXGdi::CreateScreenDC();
    CDC* dc = CDC::FromHandle(hdc);
    // A white background shows exactly where the redrawn icon stops.
    dc->FillSolidRect(&bounds, RGB(255, 255, 255));

    // For a selected item the handler draws the icon itself and skips the default. The 32-pixel
    // image is centred across the bounds and 2 pixels below the icon rectangle's top, as the
    // corner and white-edge checks show.
    EXPECT_EQ(DrawStage(list, CDDS_ITEMPOSTPAINT, 4, hdc), CDRF_SKIPDEFAULT);
    const int left = bounds.left + (bounds.right - bounds.left - 32) / 2;
    const int top = icon.top + 2;
    EXPECT_EQ(dc->GetPixel(left, top), Colour(4));
    EXPECT_EQ(dc->GetPixel(left + 31, top + 31), Colour(4));
    EXPECT_EQ(dc->GetPixel(left - 1, top), RGB(255, 255, 255));
    EXPECT_EQ(dc->GetPixel(left, top - 1), RGB(255, 255, 255));

    // An item that is not selected keeps the default drawing.
    EXPECT_EQ(DrawStage(list, CDDS_ITEMPOSTPAINT, 3, hdc), CDRF_DODEFAULT);
    ::DeleteDC(hdc);
}

// In report style the icon is drawn at the icon rectangle's top-left corner, not centred.
TEST_F(IconListDrawTest, SelectedIconInReportStyleSitsAtTheIconCorner)
{
    CreateList(LVS_REPORT);
    list.InsertColumn(0, L"name", LVCFMT_LEFT, 200);
    AddImages();
    Select(2);
    RECT icon{};
    ASSERT_TRUE(list.GetItemRect(2, &icon, LVIR_ICON));
    HDC hdc = QXGdi::CreateScreenDC();
    CDC* dc = CDC::FromHandle(hdc);
    dc->FillSolidRect(0, 0, 240, 250, RGB(255, 255, 255));
    EXPECT_EQ(DrawStage(list, CDDS_ITEMPOSTPAINT, 2, hdc), CDRF_SKIPDEFAULT);
    EXPECT_EQ(dc->GetPixel(icon.left, icon.top), Colour(2));
    ::DeleteDC(hdc);
}

// With no image list a selected item falls back to the default drawing.
TEST_F(IconListDrawTest, MissingImageListLeavesTheDefaultDrawing)
{
    CreateList(LVS_ICON);
    Select(1);
    HDC hdc = QXGdi::CreateScreenDC();
    EXPECT_EQ(DrawStage(list, CDDS_ITEMPOSTPAINT, 1, hdc), CDRF_DODEFAULT);
    ::DeleteDC(hdc);
}

} // namespace
