// The list view: items with text, image, state and data; columns; icon and report layouts;
// selection and focus with LVN_ITEMCHANGED; arrow keys; custom draw and owner draw.
// The list and small-icon modes lay out as rows, like the report mode without a header.

#include <algorithm>
#include <cstring>
#include <vector>

#include "CeControlPaint.h"
#include "CeControlProcs.h"
#include "CeCore.h"
#include "CeListViewDefs.h"
#include "CeWinApi.h"
#include "Gdi.h"
#include "QXLibLog.h"

namespace Ce::Detail {

namespace {

// One cell of an item's row. An image of -1 means no image: the drawing code skips any image below
// 0. A cell that was never stored reads as this default, with empty text and no image.
struct SubItem {
    std::wstring text;
    int image = -1;
};

// cells grows only through SetItemFields, up to the highest sub-item set. state holds LVIS_ bits,
// and data is the value given back in notifications and WM_DRAWITEM.
struct Item {
    std::vector<SubItem> cells{1}; // cell 0 is the item itself
    UINT state = 0;
    LPARAM data = 0;
};

// width is 60 when LVCF_WIDTH is not given. subItem selects which cell of each item this column
// draws; the first column always draws cell 0.
struct Column {
    int fmt = LVCFMT_LEFT;
    int width = 60;
    std::wstring text;
    int subItem = 0;
};

// Per-window state, attached by SetControl when the window gets WM_CREATE. InsertColumn,
// DeleteColumn and LVM_SETCOLUMNORDERARRAY keep order a permutation of the indices into columns.
// images is indexed by LVSIL_ value. The colours fall back to system colours through Or when they
// are CLR_NONE or CLR_DEFAULT.
struct ListData : ControlData {
    std::vector<Item> items;
    std::vector<Column> columns;
    std::vector<int> order; // display order of the columns
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    int spacingX = 0;
    int spacingY = 0;
    // An item index, not a pixel offset. In icon mode, EnsureVisible sets it to a multiple of the
    // cells across, and ItemRect divides it by that number to find the top row.
    int top = 0; // first visible item
    DWORD exStyle = 0;
    COLORREF bk = CLR_NONE;
    COLORREF text = CLR_NONE;
    COLORREF textBk = CLR_NONE;
};

// Built fresh by MakeLayout for each use and never stored. A resize, a style change or a new image
// list therefore takes effect at the next layout.
struct Layout {
    DWORD mode = LVS_ICON;
    int width = 0;
    int height = 0;
    SIZE icon{};     // image size of the list in use
    int line = 16;   // text line height
    int cellX = 0;   // icon mode cell
    int cellY = 0;
    int columns = 1; // icon mode cells across
    int header = 0;  // report header height
    int row = 0;     // report row height
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(::GetWindowLong(hwnd, GWL_STYLE)); }

// A missing list, or a failed query, gives a zero size. In the row modes this leaves an icon
// column 0 wide, so the label starts at the column's left edge.
SIZE ImageSize(HIMAGELIST list)
{
    int cx = 0;
    int cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy))
        return SIZE{cx, cy};
    return SIZE{};
}

// Example in icon mode, with a 32x32 normal list, a 16-pixel line and a client 240 wide: cellX =
// max(64, 43) = 64, cellY = 32 + 32 + 8 = 72, columns = 240 / 64 = 3. In report mode with 16x16
// small icons: header = 20 and row = max(18, 17) = 18.
Layout MakeLayout(HWND hwnd, const ListData& d)
{
    Layout l;
    l.mode = StyleOf(hwnd) & LVS_TYPEMASK;
    RECT rc;
    ::GetClientRect(hwnd, &rc);
    l.width = rc.right;
    l.height = rc.bottom;
    l.line = LineHeight(hwnd);
    if (l.mode == LVS_ICON) {
        l.icon = ImageSize(d.images[LVSIL_NORMAL]);
        // Without a normal image list, cells are sized as if for 32x32 icons.
        if (l.icon.cx == 0)
            l.icon = SIZE{32, 32};
        l.cellX = d.spacingX > 0 ? d.spacingX : std::max<int>(l.icon.cx + 32, 43);
        l.cellY = d.spacingY > 0 ? d.spacingY : l.icon.cy + 2 * l.line + 8;
        // At least one cell across, so ItemRect, EnsureVisible and OnKeyDown never divide by zero,
        // even when the client is narrower than one cell.
        l.columns = std::max(1, l.width / l.cellX);
    } else {
        l.icon = ImageSize(d.images[LVSIL_SMALL]);
        l.header = (l.mode == LVS_REPORT && !(StyleOf(hwnd) & LVS_NOCOLUMNHEADER)) ? l.line + 4 : 0;
        l.row = std::max<int>(l.line + 2, l.icon.cy + 1);
    }
    return l;
}

// Counts only whole rows, with a minimum of 1. For example, a height of 200 with a 20-pixel header
// and 18-pixel rows gives 180 / 18 = 10.
int RowsPerPage(const Layout& l)
{
    if (l.mode == LVS_ICON)
        return std::max(1, l.height / std::max(l.cellY, 1));
    return std::max(1, (l.height - l.header) / std::max(l.row, 1));
}

int CountPerPage(const Layout& l) { return RowsPerPage(l) * (l.mode == LVS_ICON ? l.columns : 1); }

// Adds up the widths of every column, whatever their display order. With no columns, a row spans
// the client width.
int TotalWidth(const ListData& d, const Layout& l)
{
    if (d.columns.empty())
        return l.width;
    int w = 0;
    for (const auto& c : d.columns)
        w += c.width;
    return w;
}

// Left edge of a column in display order.
int ColumnLeft(const ListData& d, int column)
{
    // Adds the widths of the columns shown before this one. With widths 50, 60 and 70 and order
    // {2,0,1}, column 0 starts at 70. A column missing from order gets the sum of every width in
    // order.
    int x = 0;
    for (int index : d.order) {
        if (index == column)
            return x;
        x += d.columns[static_cast<std::size_t>(index)].width;
    }
    return x;
}

// Gives client coordinates for an item, using d.top to scroll, and returns false for an index out
// of range. In icon mode with 3 cells across of 64x72, 32-pixel icons and top 0, item 4 lies at x
// 64, y 72; its icon runs from 80 to 112 across and from 74 to 106 down. Items above top get
// negative y.
bool ItemRect(const ListData& d, const Layout& l, int i, int code, RECT* out)
{
    if (i < 0 || i >= static_cast<int>(d.items.size()))
        return false;
    if (l.mode == LVS_ICON) {
        int topRow = d.top / l.columns;
        int x = (i % l.columns) * l.cellX;
        int y = (i / l.columns - topRow) * l.cellY;
        RECT icon{x + (l.cellX - l.icon.cx) / 2, y + 2, x + (l.cellX - l.icon.cx) / 2 + l.icon.cx, y + 2 + l.icon.cy};
        RECT label{x, icon.bottom + 2, x + l.cellX, icon.bottom + 2 + 2 * l.line};
        switch (code) {
        case LVIR_ICON:
            *out = icon;
            break;
        case LVIR_LABEL:
            *out = label;
            break;
        default:
            *out = RECT{x, y, x + l.cellX, label.bottom};
            break;
        }
        return true;
    }
    // Rows start below the header. The icon and the label share the first column, wherever that
    // column stands in the display order.
    int y = l.header + (i - d.top) * l.row;
    // With no columns, as in the list and small-icon modes, the label runs to the client's right
    // edge.
    int firstWidth = d.columns.empty() ? l.width : d.columns[0].width;
    int firstLeft = d.columns.empty() ? 0 : ColumnLeft(d, 0);
    RECT icon{firstLeft, y, firstLeft + l.icon.cx, y + l.row};
    RECT label{icon.right, y, firstLeft + firstWidth, y + l.row};
    switch (code) {
    case LVIR_ICON:
        *out = icon;
        break;
    case LVIR_LABEL:
        *out = label;
        break;
    // With LVS_EX_FULLROWSELECT, the highlight covers every column. Otherwise it covers only the
    // icon and the first column.
    case LVIR_SELECTBOUNDS:
        *out = (d.exStyle & LVS_EX_FULLROWSELECT) ? RECT{0, y, TotalWidth(d, l), y + l.row} : RECT{icon.left, y, label.right, y + l.row};
        break;
    default:
        *out = RECT{0, y, TotalWidth(d, l), y + l.row};
        break;
    }
    return true;
}

// Repaints only the item's bounds, erasing them first. An index out of range invalidates nothing.
void InvalidateItem(HWND hwnd, const ListData& d, int i)
{
    RECT r;
    if (ItemRect(d, MakeLayout(hwnd, d), i, LVIR_BOUNDS, &r))
        ::InvalidateRect(hwnd, &r, TRUE);
}

// Sends WM_NOTIFY to the parent and returns the parent's result, or 0 when there is no parent. The
// parent's handler runs before this call returns, so it can change the list, and callers check the
// item count again afterwards.
LRESULT Notify(HWND hwnd, NMHDR& hdr, UINT code)
{
    hdr.hwndFrom = hwnd;
    hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(hwnd));
    hdr.code = code;
    HWND parent = ::GetParent(hwnd);
    return parent ? ::SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

// Invalidates the item before notifying, so the item is repainted with its new state even if the
// handler changes the list.
void NotifyStateChange(HWND hwnd, ListData& d, int i, UINT oldState, UINT newState)
{
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = d.items[static_cast<std::size_t>(i)].data;
    InvalidateItem(hwnd, d, i);
    Notify(hwnd, nm.hdr, LVN_ITEMCHANGED);
}

// Sets state bits of one item (or all for -1). A selected item in a single-selection list,
// and a focused item in any list, take the bit from every other item first.
bool SetItemState(HWND hwnd, ListData& d, int item, UINT state, UINT mask)
{
    // Returns false for an index out of range, or when a handler changes the item count. Changes
    // made before that point stay. Example: in a single-selection list with item 3 selected,
    // selecting item 5 first clears item 3 and sends its LVN_ITEMCHANGED, then sets item 5 and
    // notifies for it.
    int count = static_cast<int>(d.items.size());
    if (item < -1 || item >= count)
        return false;
    UINT exclusive = 0;
    // Only setting focus or selection makes the bit exclusive; clearing it never touches the other
    // items.
    if (item >= 0 && (mask & state & LVIS_FOCUSED))
        exclusive |= LVIS_FOCUSED;
    if (item >= 0 && (mask & state & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL))
        exclusive |= LVIS_SELECTED;
    if (exclusive) {
        for (int i = 0; i < count; ++i) {
            if (i == item)
                continue;
            UINT old = d.items[static_cast<std::size_t>(i)].state;
            UINT next = old & ~exclusive;
            if (next != old) {
                d.items[static_cast<std::size_t>(i)].state = next;
                NotifyStateChange(hwnd, d, i, old, next);
                if (count != static_cast<int>(d.items.size()))
                    return false; // a handler changed the list
            }
        }
    }
    for (int i = (item < 0 ? 0 : item); i < (item < 0 ? count : item + 1); ++i) {
        UINT old = d.items[static_cast<std::size_t>(i)].state;
        // Only the bits in mask change. Example: old state 0x3, mask LVIS_SELECTED and state 0
        // give 0x1, so the focus stays. An item whose state does not change gets no notification.
        UINT next = (old & ~mask) | (state & mask);
        if (next != old) {
            d.items[static_cast<std::size_t>(i)].state = next;
            NotifyStateChange(hwnd, d, i, old, next);
            if (count != static_cast<int>(d.items.size()))
                return false;
        }
    }
    return true;
}

// Searches forward from the item after start, so a start of -1 begins at item 0. An item is
// accepted only if it has every flag given. Returns -1 when no item after start is accepted.
int NextItem(const ListData& d, int start, UINT flags)
{
    int count = static_cast<int>(d.items.size());
    for (int i = std::max(start + 1, 0); i < count; ++i) {
        UINT s = d.items[static_cast<std::size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED))
            continue;
        return i;
    }
    return -1;
}

// Scrolls by whole rows, and only as far as needed. Example in report mode with 10 rows per page
// and top 0: item 15 is in row 15, so the top row becomes 15 - 10 + 1 = 6. The client is
// invalidated only when top changes.
void EnsureVisible(HWND hwnd, ListData& d, int i)
{
    if (i < 0 || i >= static_cast<int>(d.items.size()))
        return;
    Layout l = MakeLayout(hwnd, d);
    int per = l.mode == LVS_ICON ? l.columns : 1;
    int pageRows = RowsPerPage(l);
    int row = i / per;
    int topRow = d.top / per;
    if (row < topRow)
        topRow = row;
    else if (row >= topRow + pageRows)
        topRow = row - pageRows + 1;
    if (topRow * per != d.top) {
        d.top = topRow * per;
        ::InvalidateRect(hwnd, nullptr, TRUE);
    }
}

// Moves from the focused item, or from the first selected one if none is focused. When neither
// exists, any handled key moves to item 0. The new item becomes selected and focused and is
// scrolled into view.
void OnKeyDown(HWND hwnd, ListData& d, UINT vk)
{
    int count = static_cast<int>(d.items.size());
    if (count == 0)
        return;
    Layout l = MakeLayout(hwnd, d);
    int current = NextItem(d, -1, LVNI_FOCUSED);
    if (current < 0)
        current = NextItem(d, -1, LVNI_SELECTED);
    int step = 0;
    bool icon = l.mode == LVS_ICON;
    switch (vk) {
    case VK_LEFT:
        // Outside icon mode, left and right give a step of 0; next then equals current, and the
        // key does nothing.
        step = icon ? -1 : 0;
        break;
    case VK_RIGHT:
        step = icon ? 1 : 0;
        break;
    case VK_UP:
        step = icon ? -l.columns : -1;
        break;
    case VK_DOWN:
        step = icon ? l.columns : 1;
        break;
    case VK_HOME:
        step = -count;
        break;
    case VK_END:
        step = count;
        break;
    default:
        return;
    }
    int next;
    if (current < 0)
        next = 0;
    else if (vk == VK_HOME)
        next = 0;
    else if (vk == VK_END)
        next = count - 1;
    else
        next = current + step;
    // Example in icon mode, with 3 cells across and 7 items: pressing down on item 5 gives 8,
    // which is past the end, so nothing changes.
    if (next < 0 || next >= count || next == current)
        return; // the edge of the list: the selection stays
    // A multi-selection list drops all selection first, so only the new item stays selected. A
    // single-selection list relies on the exclusive clearing in SetItemState.
    if (!(StyleOf(hwnd) & LVS_SINGLESEL))
        SetItemState(hwnd, d, -1, 0, LVIS_SELECTED);
    SetItemState(hwnd, d, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(hwnd, d, next);
}

COLORREF Or(COLORREF c, COLORREF fallback) { return (c == CLR_NONE || c == CLR_DEFAULT) ? fallback : c; }

// Adds DT_NOPREFIX to every format, so an ampersand in item or header text is drawn as written.
void DrawText(HDC hdc, const std::wstring& text, RECT r, UINT format, COLORREF colour)
{
    Text(hdc, text, r, format | DT_NOPREFIX, colour);
}

// Right alignment is tested before centre alignment. LVCFMT_LEFT maps to 0, which is the
// left-aligned DrawText format.
UINT AlignOf(int fmt) { return (fmt & LVCFMT_RIGHT) ? DT_RIGHT : ((fmt & LVCFMT_CENTER) ? DT_CENTER : 0u); }

// The highlight shows only while the control has focus, or when the style is LVS_SHOWSELALWAYS. In
// icon mode, the image is centred above a wrapped, centred label, and only the label is
// highlighted. In the row modes, the highlight covers the select bounds; the first column draws
// cell 0, and each further column draws the cell its subItem names.
void DrawItemDefault(HWND hwnd, const ListData& d, const Layout& l, int i, HDC hdc, COLORREF textColour, COLORREF textBk)
{
    const Item& item = d.items[static_cast<std::size_t>(i)];
    bool showSel = (item.state & LVIS_SELECTED) && (::GetFocus() == hwnd || (StyleOf(hwnd) & LVS_SHOWSELALWAYS));
    RECT icon, label, sel;
    ItemRect(d, l, i, LVIR_ICON, &icon);
    ItemRect(d, l, i, LVIR_LABEL, &label);
    ItemRect(d, l, i, LVIR_SELECTBOUNDS, &sel);
    COLORREF fore = showSel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour;
    if (l.mode == LVS_ICON) {
        if (HIMAGELIST list = d.images[LVSIL_NORMAL]; list && item.cells[0].image >= 0)
            ImageList_Draw(list, item.cells[0].image, hdc, icon.left, icon.top, ILD_NORMAL);
        if (showSel)
            FillColour(hdc, label, GetSysColor(COLOR_HIGHLIGHT));
        else if (textBk != CLR_NONE)
            FillColour(hdc, label, textBk);
        DrawText(hdc, item.cells[0].text, label, DT_CENTER | DT_WORDBREAK, fore);
        return;
    }
    if (showSel)
        FillColour(hdc, sel, GetSysColor(COLOR_HIGHLIGHT));
    else if (textBk != CLR_NONE)
        FillColour(hdc, label, textBk);
    if (HIMAGELIST list = d.images[LVSIL_SMALL]; list && item.cells[0].image >= 0)
        ImageList_Draw(list, item.cells[0].image, hdc, icon.left, icon.top, ILD_NORMAL);
    // A text wider than its column ends in an ellipsis rather than mid-letter.
    RECT first = label;
    first.left += 2;
    first.right -= 2;
    DrawText(hdc, item.cells[0].text, first, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                                              (d.columns.empty() ? 0u : AlignOf(d.columns[0].fmt)), fore);
    bool fullRow = (d.exStyle & LVS_EX_FULLROWSELECT) != 0;
    for (std::size_t c = 1; c < d.columns.size(); ++c) {
        const Column& col = d.columns[c];
        // A negative subItem is treated as cell 0.
        std::size_t cell = static_cast<std::size_t>(std::max(col.subItem, 0));
        SubItem sub = cell < item.cells.size() ? item.cells[cell] : SubItem{};
        int left = ColumnLeft(d, static_cast<int>(c));
        RECT r{left + 2, label.top, left + col.width - 2, label.bottom};
        // Sub-item images are drawn only when LVS_EX_SUBITEMIMAGES is set and a small image list
        // exists. The text then starts after the image.
        if ((d.exStyle & LVS_EX_SUBITEMIMAGES) && sub.image >= 0 && d.images[LVSIL_SMALL]) {
            ImageList_Draw(d.images[LVSIL_SMALL], sub.image, hdc, r.left, r.top, ILD_NORMAL);
            r.left += l.icon.cx + 2;
        }
        // Without full-row select, the highlight covers only the first column, so the other cells
        // keep the normal text colour.
        DrawText(hdc, sub.text, r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | AlignOf(col.fmt),
                 (showSel && fullRow) ? fore : textColour);
    }
}

// Paints in this order: the background, the report header, the CDDS_PREPAINT notification, each
// visible item, then CDDS_POSTPAINT if the parent asked for it. In report mode with
// LVS_OWNERDRAWFIXED, the parent draws each item through WM_DRAWITEM and gets no per-item custom
// draw. Otherwise, each item gets optional prepaint and postpaint notifications around the default
// drawing.
void PaintList(HWND hwnd, ListData& d)
{
    ControlPaint paint(hwnd);
    HDC hdc = paint.Dc();
    if (!hdc)
        return;
    Layout l = MakeLayout(hwnd, d);
    DWORD style = StyleOf(hwnd);
    RECT client = paint.Client();
    FillColour(hdc, client, Or(d.bk, GetSysColor(COLOR_WINDOW)));
    COLORREF textColour = Or(d.text, GetSysColor(COLOR_WINDOWTEXT));
    // Only report mode without LVS_NOCOLUMNHEADER has a header height; its cells are drawn in
    // display order.
    if (l.header > 0) {
        for (int index : d.order) {
            const Column& col = d.columns[static_cast<std::size_t>(index)];
            int left = ColumnLeft(d, index);
            RECT r{left, 0, left + col.width, l.header};
            FillColour(hdc, r, GetSysColor(COLOR_BTNFACE));
            FrameColour(hdc, r, GetSysColor(COLOR_WINDOWFRAME));
            RECT t = r;
            InflateRect(&t, -2, 0);
            DrawText(hdc, col.text, t, DT_SINGLELINE | DT_VCENTER | AlignOf(col.fmt), GetSysColor(COLOR_BTNTEXT));
        }
    }
    NMLVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = hdc;
    cd.nmcd.rc = client;
    LRESULT prepaint = Notify(hwnd, cd.nmcd.hdr, NM_CUSTOMDRAW);
    bool ownerDraw = (style & LVS_OWNERDRAWFIXED) && l.mode == LVS_REPORT;
    // Whole rows only: a row the list cannot show whole would be cut mid-letter; scrolling
    // brings it in.
    int last = std::min(static_cast<int>(d.items.size()), d.top + CountPerPage(l));
    for (int i = d.top; i < last; ++i) {
        if (i >= static_cast<int>(d.items.size()))
            break; // a notification handler emptied the list
        RECT bounds;
        ItemRect(d, l, i, LVIR_BOUNDS, &bounds);
        const Item& item = d.items[static_cast<std::size_t>(i)];
        // CDIS_FOCUS is set only while the control has keyboard focus, matching the focus test
        // used by the default drawing.
        UINT itemState = ((item.state & LVIS_SELECTED) ? CDIS_SELECTED : 0u) |
                         ((item.state & LVIS_FOCUSED) && ::GetFocus() == hwnd ? CDIS_FOCUS : 0u);
        if (ownerDraw) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_LISTVIEW;
            dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(hwnd));
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = ((item.state & LVIS_SELECTED) ? ODS_SELECTED : 0u) | ((itemState & CDIS_FOCUS) ? ODS_FOCUS : 0u);
            dis.hwndItem = hwnd;
            dis.hDC = hdc;
            dis.rcItem = bounds;
            dis.itemData = static_cast<DWORD_PTR>(item.data);
            ::SendMessage(::GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        // If the parent did not ask for item notifications, each item is drawn by default with the
        // list's own colours.
        LRESULT itemResult = CDRF_DODEFAULT;
        NMLVCUSTOMDRAW icd;
        icd.nmcd.hdc = hdc;
        icd.nmcd.rc = bounds;
        icd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
        icd.nmcd.uItemState = itemState;
        icd.nmcd.lItemlParam = item.data;
        icd.clrText = textColour;
        // This starts as the stored text background, which may be CLR_NONE; the default drawing
        // then fills no label background.
        icd.clrTextBk = d.textBk;
        if (prepaint & CDRF_NOTIFYITEMDRAW) {
            icd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            itemResult = Notify(hwnd, icd.nmcd.hdr, NM_CUSTOMDRAW);
            // The handler may have removed items, so the index is checked before the item is drawn
            // by its index.
            if (i >= static_cast<int>(d.items.size()))
                break;
        }
        if (!(itemResult & CDRF_SKIPDEFAULT))
            DrawItemDefault(hwnd, d, l, i, hdc, icd.clrText, icd.clrTextBk);
        if (itemResult & CDRF_NOTIFYPOSTPAINT) {
            icd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
            Notify(hwnd, icd.nmcd.hdr, NM_CUSTOMDRAW);
        }
    }
    if (prepaint & CDRF_NOTIFYPOSTPAINT) {
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        Notify(hwnd, cd.nmcd.hdr, NM_CUSTOMDRAW);
    }
}

// Copies at most max - 1 characters and always ends with a null. Example: max 5 and the text
// "Report" give "Repo". A null buffer, or a max of 0 or less, writes nothing.
void CopyText(const std::wstring& text, LPWSTR buffer, int max)
{
    if (!buffer || max <= 0)
        return;
    int n = std::min(max - 1, static_cast<int>(text.size()));
    std::wmemcpy(buffer, text.data(), static_cast<std::size_t>(n));
    buffer[n] = L'\0';
}

// Adds empty cells up to iSubItem, whether or not a column shows that cell. lParam and state apply
// only to sub-item 0. State changes go through SetItemState, so exclusive clearing and
// notifications still happen, and its result becomes the return value.
bool SetItemFields(HWND hwnd, ListData& d, const LVITEM& in)
{
    if (in.iItem < 0 || in.iItem >= static_cast<int>(d.items.size()) || in.iSubItem < 0)
        return false;
    Item& item = d.items[static_cast<std::size_t>(in.iItem)];
    std::size_t cell = static_cast<std::size_t>(in.iSubItem);
    if (item.cells.size() <= cell)
        item.cells.resize(cell + 1);
    if (in.mask & LVIF_TEXT)
        item.cells[cell].text = in.pszText ? in.pszText : L"";
    if (in.mask & LVIF_IMAGE)
        item.cells[cell].image = in.iImage;
    if (in.iSubItem == 0 && (in.mask & LVIF_PARAM))
        item.data = in.lParam;
    InvalidateItem(hwnd, d, in.iItem);
    if (in.iSubItem == 0 && (in.mask & LVIF_STATE))
        return SetItemState(hwnd, d, in.iItem, in.state, in.stateMask);
    return true;
}

// Returns the new index, or -1 for a null column. The position is clamped to the current column
// count, so inserting at 10 with three columns gives index 3. The subItem of existing columns is
// left unchanged, so they keep drawing the same cells.
LRESULT InsertColumn(HWND hwnd, ListData& d, int at, const LVCOLUMN* col)
{
    if (!col)
        return -1;
    Column c;
    if (col->mask & LVCF_FMT)
        c.fmt = col->fmt;
    if (col->mask & LVCF_WIDTH)
        c.width = col->cx;
    if ((col->mask & LVCF_TEXT) && col->pszText)
        c.text = col->pszText;
    int index = std::clamp(at, 0, static_cast<int>(d.columns.size()));
    c.subItem = (col->mask & LVCF_SUBITEM) ? col->iSubItem : index;
    d.columns.insert(d.columns.begin() + index, c);
    // Display entries at or after the new index are renumbered, and the new column is shown at the
    // same position as its index. Example: order {2,0,1} with an insert at 1 becomes {3,0,2}, then
    // {3,1,0,2}.
    for (auto& o : d.order)
        if (o >= index)
            ++o;
    d.order.insert(d.order.begin() + std::min(index, static_cast<int>(d.order.size())), index);
    ::InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

// Removes the column from both lists and renumbers the display order. The items' cells are left as
// they are.
bool DeleteColumn(HWND hwnd, ListData& d, int index)
{
    if (index < 0 || index >= static_cast<int>(d.columns.size()))
        return false;
    d.columns.erase(d.columns.begin() + index);
    d.order.erase(std::remove(d.order.begin(), d.order.end(), index), d.order.end());
    for (auto& o : d.order)
        if (o > index)
            --o;
    ::InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

} // namespace

// WM_CREATE attaches the list's state. Until then, or if that state is missing, messages go to
// DefWindowProc. count is read once on entry, before any handler can change the list.
LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        SetControl(hwnd, std::make_shared<ListData>());
        return 0;
    }
    auto data = ControlOf<ListData>(hwnd);
    if (!data)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    ListData& d = *data;
    int count = static_cast<int>(d.items.size());
    switch (message) {
    case WM_PAINT:
        PaintList(hwnd, d);
        return 0;
    case WM_ERASEBKGND:
        // Returns 1 so the background is not erased here; PaintList fills the whole client itself.
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    // A change of focus changes how selection and focus are drawn, and a resize changes the
    // layout, so the whole client is repainted.
    case WM_SIZE:
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(hwnd, d, static_cast<UINT>(wParam));
        return 0;
    case LVM_GETITEMCOUNT:
        return count;
    case LVM_INSERTITEM: {
        const auto* in = reinterpret_cast<const LVITEM*>(lParam);
        // Sub-items cannot be inserted; they are set through LVM_SETITEM or LVM_SETITEMTEXT.
        if (!in || in->iSubItem != 0)
            return -1;
        // An index past the end appends the item, and a negative index inserts it at the front.
        int at = std::clamp(in->iItem, 0, count);
        Item item;
        if ((in->mask & LVIF_TEXT) && in->pszText)
            item.cells[0].text = in->pszText;
        if (in->mask & LVIF_IMAGE)
            item.cells[0].image = in->iImage;
        if (in->mask & LVIF_PARAM)
            item.data = in->lParam;
        if (in->mask & LVIF_STATE)
            item.state = in->state & in->stateMask;
        d.items.insert(d.items.begin() + at, item);
        // Keeps the same item at the top of the view. Example: with top 5, an insert at 2 moves
        // top to 6.
        if (d.top > at)
            ++d.top;
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case LVM_SETITEM:
        return lParam && SetItemFields(hwnd, d, *reinterpret_cast<const LVITEM*>(lParam));
    case LVM_SETITEMTEXT: {
        auto* in = reinterpret_cast<LVITEM*>(lParam);
        if (!in)
            return FALSE;
        // Works on a copy, so the caller's record is unchanged. The item index comes from wParam,
        // and only the text is applied.
        LVITEM item = *in;
        item.iItem = static_cast<int>(wParam);
        item.mask = LVIF_TEXT;
        return SetItemFields(hwnd, d, item);
    }
    case LVM_GETITEM:
    case LVM_GETITEMTEXT: {
        auto* out = reinterpret_cast<LVITEM*>(lParam);
        int i = message == LVM_GETITEMTEXT ? static_cast<int>(wParam) : (out ? out->iItem : -1);
        if (!out || i < 0 || i >= count || out->iSubItem < 0)
            return message == LVM_GETITEM ? FALSE : 0;
        const Item& item = d.items[static_cast<std::size_t>(i)];
        std::size_t cell = static_cast<std::size_t>(out->iSubItem);
        SubItem sub = cell < item.cells.size() ? item.cells[cell] : SubItem{};
        if (message == LVM_GETITEMTEXT) {
            CopyText(sub.text, out->pszText, out->cchTextMax);
            // Returns the number of characters copied, not counting the null. Example: "Report"
            // with a cchTextMax of 5 returns 4.
            return static_cast<LRESULT>(std::min<std::size_t>(sub.text.size(), static_cast<std::size_t>(std::max(out->cchTextMax - 1, 0))));
        }
        if (out->mask & LVIF_TEXT)
            CopyText(sub.text, out->pszText, out->cchTextMax);
        if (out->mask & LVIF_IMAGE)
            out->iImage = sub.image;
        if (out->mask & LVIF_PARAM)
            out->lParam = item.data;
        if (out->mask & LVIF_STATE)
            out->state = item.state & out->stateMask;
        return TRUE;
    }
    case LVM_DELETEITEM: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= count)
            return FALSE;
        d.items.erase(d.items.begin() + i);
        // Keeps top on the same item when an earlier item is removed, and within the shorter list.
        // Example: with 10 items and top 9, deleting item 9 gives top 8, the new last index.
        d.top = std::clamp(d.top > i ? d.top - 1 : d.top, 0, std::max(count - 2, 0));
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        d.items.clear();
        d.top = 0;
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETNEXTITEM:
        // Going through intptr_t lets a wParam of -1 arrive as -1, so the search starts at item 0.
        return NextItem(d, static_cast<int>(static_cast<std::intptr_t>(wParam)), static_cast<UINT>(lParam));
    case LVM_SETITEMSTATE: {
        const auto* in = reinterpret_cast<const LVITEM*>(lParam);
        return in && SetItemState(hwnd, d, static_cast<int>(static_cast<std::intptr_t>(wParam)), in->state, in->stateMask);
    }
    case LVM_GETITEMSTATE: {
        int i = static_cast<int>(wParam);
        // Returns only the state bits named in lParam; an index out of range returns 0.
        return (i >= 0 && i < count) ? static_cast<LRESULT>(d.items[static_cast<std::size_t>(i)].state & static_cast<UINT>(lParam)) : 0;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(d.items.begin(), d.items.end(), [](const Item& it) { return (it.state & LVIS_SELECTED) != 0; });
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return FALSE;
        // On entry, the left field carries the LVIR_ code; the item's rectangle then overwrites
        // the whole RECT.
        return ItemRect(d, MakeLayout(hwnd, d), static_cast<int>(wParam), r->left, r) ? TRUE : FALSE;
    }
    case LVM_ENSUREVISIBLE:
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= count)
            return FALSE;
        EnsureVisible(hwnd, d, static_cast<int>(wParam));
        return TRUE;
    case LVM_REDRAWITEMS:
        // An inclusive range from wParam to lParam, clamped to the existing items.
        for (int i = std::max(static_cast<int>(wParam), 0); i <= std::min(static_cast<int>(lParam), count - 1); ++i)
            InvalidateItem(hwnd, d, i);
        return TRUE;
    case LVM_GETTOPINDEX:
        return d.top;
    case LVM_GETCOUNTPERPAGE:
        return CountPerPage(MakeLayout(hwnd, d));
    case LVM_SETIMAGELIST: {
        if (wParam > LVSIL_STATE)
            return 0;
        // The list is not copied or destroyed here; the previous list is returned to the caller.
        HIMAGELIST old = d.images[wParam];
        d.images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(d.images[wParam]) : 0;
    case LVM_SETICONSPACING: {
        Layout l = MakeLayout(hwnd, d);
        // The old spacing is returned with cellX in the low word and cellY in the high word.
        // Outside icon mode both are 0.
        LRESULT old = MAKELPARAM(static_cast<WORD>(l.cellX), static_cast<WORD>(l.cellY));
        auto cx = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        auto cy = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        d.spacingX = cx > 0 ? cx : 0; // -1 goes back to the default
        d.spacingY = cy > 0 ? cy : 0;
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = d.exStyle;
        // A mask of 0 changes every bit. Example: old 0x21, mask 0x20 and lParam 0 give 0x01.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        d.exStyle = (d.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return d.exStyle;
    case LVM_SETBKCOLOR:
        d.bk = static_cast<COLORREF>(lParam);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_SETTEXTCOLOR:
        d.text = static_cast<COLORREF>(lParam);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_SETTEXTBKCOLOR:
        d.textBk = static_cast<COLORREF>(lParam);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_INSERTCOLUMN:
        return InsertColumn(hwnd, d, static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
        return DeleteColumn(hwnd, d, static_cast<int>(wParam));
    case LVM_GETCOLUMN: {
        auto* out = reinterpret_cast<LVCOLUMN*>(lParam);
        int i = static_cast<int>(wParam);
        if (!out || i < 0 || i >= static_cast<int>(d.columns.size()))
            return FALSE;
        const Column& c = d.columns[static_cast<std::size_t>(i)];
        if (out->mask & LVCF_FMT)
            out->fmt = c.fmt;
        if (out->mask & LVCF_WIDTH)
            out->cx = c.width;
        if (out->mask & LVCF_TEXT)
            CopyText(c.text, out->pszText, out->cchTextMax);
        if (out->mask & LVCF_SUBITEM)
            out->iSubItem = c.subItem;
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
        int i = static_cast<int>(wParam);
        return (i >= 0 && i < static_cast<int>(d.columns.size())) ? d.columns[static_cast<std::size_t>(i)].width : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(d.columns.size()))
            return FALSE;
        // The low word is read as signed, so a negative width becomes 0.
        d.columns[static_cast<std::size_t>(i)].width = std::max(static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))), 0);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNCOUNT:
        return static_cast<LRESULT>(d.columns.size());
    case LVM_GETCOLUMNORDERARRAY: {
        auto* out = reinterpret_cast<int*>(lParam);
        // The caller's count must equal the number of columns in order, or nothing is copied.
        if (!out || static_cast<std::size_t>(wParam) != d.order.size())
            return FALSE;
        std::copy(d.order.begin(), d.order.end(), out);
        return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
        const auto* in = reinterpret_cast<const int*>(lParam);
        if (!in || static_cast<std::size_t>(wParam) != d.columns.size())
            return FALSE;
        // Accepted only if it is a permutation. Example: {2,0,1} sorts to {0,1,2} and is accepted;
        // {0,0,2} fails at position 1.
        std::vector<int> order(in, in + wParam);
        std::vector<int> sorted(order);
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < sorted.size(); ++i)
            if (sorted[i] != static_cast<int>(i))
                return FALSE; // not a permutation of the columns
        d.order = order;
        ::InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    default:
        // Any other message in the list-view range goes to UnsupportedMessage, and its result is
        // returned. Messages outside that range go to DefWindowProc.
        if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
            return UnsupportedMessage("List view", hwnd, message);
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace Ce::Detail
