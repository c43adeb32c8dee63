/*
 * Sizes the icon cells of a list control to the screen and handles two of its reflected
 * notifications. Custom draw repaints a selected item's icon without the system's shading, and
 * item changes tell the handler about a new current item. OnChildNotify routes both codes and
 * leaves every other message to CListCtrl; m_nLastItem keeps the handler from hearing the same
 * item twice in a row.
 */
#include "QXCListCtrlCustomDraw.h"

#include "CeWindowDC.h"
#include "DCSaver.h"
#include "QXDialog.h"
#include "QXLibLog.h"

namespace {

constexpr int k_nColumnsWide = 5;   // screen mode 2
constexpr int k_nColumnsNarrow = 3; // every other mode
constexpr int k_nCellPadding = 15;  // below the icon and the two label lines

} // namespace

// Example: a 240-pixel client, 1-pixel borders and a 13-pixel scroll bar in a narrow mode give
// (240 - 2 - 13) / 3 = 75 per cell; a text height of 32 and 32-pixel icons give 32 + 32 + 15 = 79.
void QXCListCtrlCustomDraw::SetIconSpacing(int iconSize)
{
    RECT client{};
    GetClientRect(&client);
    const int width = client.right - client.left;
    const int screenMode = QXDialog::GetScreenMode();

    // Two label lines in the control's own font decide the cell height.
    int textHeight = 0;
    {
        CClientDC dc(this);
        DCSaver saver(&dc);
        if (CFont* font = GetFont())
            dc.SelectObject(font);
        RECT text{0, 0, width, 0};
        // DT_CALCRECT only measures: the returned height covers both lines as wrapped at the
        // control's width.
        textHeight = dc.DrawText(L"Xy\r\nXy", &text, DT_CALCRECT | DT_WORDBREAK);
    }

    const int columns = screenMode == 2 ? k_nColumnsWide : k_nColumnsNarrow;
    const int cellWidth = (width - 2 * ::GetSystemMetrics(SM_CXBORDER) - ::GetSystemMetrics(SM_CXVSCROLL)) / columns;
    QXLOG(0, "Ctrl width %d icon width %d", width, cellWidth);
    CListCtrl::SetIconSpacing(cellWidth, textHeight + iconSize + k_nCellPadding);
}

BOOL QXCListCtrlCustomDraw::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Returning TRUE keeps the two handled notifications from reaching the parent.
    if (message == WM_NOTIFY && lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == NM_CUSTOMDRAW) {
            OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), result);
            return TRUE;
        }
        if (header->code == LVN_ITEMCHANGED) {
            OnItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam), result);
            return TRUE;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

void QXCListCtrlCustomDraw::OnCustomDraw(NMLVCUSTOMDRAW* draw, LRESULT* result)
{
    // Asks for a notice per item, then a post-paint notice per item, so the icon is redrawn after
    // the system has painted the item.
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_ITEMPOSTPAINT:
        DrawSelectedIcon(*draw, result);
        break;
    default:
        *result = CDRF_DODEFAULT;
        break;
    }
}

// The system shades the icon of a selected item; draw it again plainly over that.
void QXCListCtrlCustomDraw::DrawSelectedIcon(const NMLVCUSTOMDRAW& draw, LRESULT* result)
{
    *result = CDRF_DODEFAULT;
    const int item = static_cast<int>(draw.nmcd.dwItemSpec);
    LVITEM info;
    info.mask = LVIF_IMAGE | LVIF_STATE;
    info.iItem = item;
    info.stateMask = LVIS_SELECTED;
    // Unselected items, and items whose data cannot be read, keep the default drawing.
    if (!GetItem(&info) || !(info.state & LVIS_SELECTED))
        return;

    const bool rowStyle = (GetStyle() & LVS_REPORT) != 0; // report or list: bit 0
    CImageList* images = GetImageList(rowStyle ? LVSIL_SMALL : LVSIL_NORMAL);
    if (!images || !images->GetSafeHandle())
        return;

    RECT icon{};
    if (!GetItemRect(item, &icon, LVIR_ICON))
        return;
    POINT at{icon.left, icon.top};
    if (!rowStyle) {
        RECT bounds{};
        int cx = 0;
        int cy = 0;
        if (!GetItemRect(item, &bounds, LVIR_BOUNDS) || !::ImageList_GetIconSize(images->GetSafeHandle(), &cx, &cy))
            return;
        // In icon views the icon is centred in the item's bounds: bounds from 0 to 75 and a
        // 32-pixel icon give x = 21, drawn 2 pixels below the icon rectangle's top.
        at.x = bounds.left + (bounds.right - bounds.left - cx) / 2;
        at.y = icon.top + 2;
    }
    images->Draw(CDC::FromHandle(draw.nmcd.hdc), info.iImage, at, ILD_NORMAL);
    *result = CDRF_SKIPDEFAULT;
}

void QXCListCtrlCustomDraw::OnItemChanged(const NMLISTVIEW* change, LRESULT* result)
{
    *result = 0;
    // Only state changes count: an item becoming focused or selected, or losing its selection. A
    // repeat of the item last reported is dropped.
    if (!(change->uChanged & LVIF_STATE))
        return;
    const bool becameCurrent = (change->uNewState & (LVIS_FOCUSED | LVIS_SELECTED)) != 0;
    const bool lostSelection = (change->uOldState & LVIS_SELECTED) != 0;
    if (!becameCurrent && !lostSelection)
        return;
    if (change->iItem == m_nLastItem)
        return;
    m_nLastItem = change->iItem;
    if (m_pHandler)
        m_pHandler->OnItemChanged(change->iItem);
}
