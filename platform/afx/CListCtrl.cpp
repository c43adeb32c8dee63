/*
 * Implements the list-view wrapper by sending list-view messages to the window handle; the wrapper
 * object itself stores nothing. The image lists given to SetImageList and the header object are
 * kept in a per-window extension record, found by the address of a private key and created on
 * first need, so every wrapper of the same window sees the same ones. The convenience overloads
 * fill an LVITEM or LVCOLUMN and set its mask to the fields they supply. The CString text getter
 * grows a temporary buffer until the text fits.
 */
#include "CListCtrl.h"

#include <memory>
#include <vector>

#include "CeWindowExtension.h"

namespace {

// What the class library keeps with a list window: the image list objects given to it and
// its header object, so every wrapper of the window hands out the same ones.
struct ListObjects : Ce::WindowExtension {
    // Indexed by the which argument; SetImageList and GetImageList both reject values outside
    // LVSIL_NORMAL..LVSIL_STATE before indexing. Only the pointers are stored, and nothing here
    // deletes them.
    CImageList* images[3] = {nullptr, nullptr, nullptr};
    // Created by the first GetHeaderCtrl call and destroyed with the record, so the pointer handed
    // out stays the same for as long as the record lives.
    std::unique_ptr<CHeaderCtrl> header;
};

// Only its address is used, as the key that picks this record out of the window's extensions; its
// value plays no part.
const char k_listObjectsKey = 0;

std::shared_ptr<ListObjects> ListObjectsOf(HWND list)
{
    // Reuses the record already attached to the window, or attaches a new empty one. The result is
    // null only when attaching fails, and callers then return null too.
    auto objects = Ce::GetWindowExtensionAs<ListObjects>(list, &k_listObjectsKey);
    if (!objects) {
        objects = std::make_shared<ListObjects>();
        if (!Ce::SetWindowExtension(list, &k_listObjectsKey, objects))
            return nullptr;
    }
    return objects;
}

} // namespace

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hList, LVM_GETCOLUMNCOUNT, 0, 0)); }

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    auto objects = ListObjectsOf(m_hWnd);
    if (!objects)
        return nullptr;
    // The first call binds a header object to this window; later calls, through any wrapper, get
    // the same pointer.
    if (!objects->header)
        objects->header = std::make_unique<CHeaderCtrl>(m_hWnd);
    return objects->header.get();
}

int CListCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }

int CListCtrl::InsertItem(const LVITEM* item)
{
    // Without a window nothing is sent, and -1 is returned, the same value as a failed insert.
    return m_hWnd ? static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item))) : -1;
}

int CListCtrl::InsertItem(int index, LPCTSTR text)
{
    LVITEM item;
    // Only the text flag is set, so the image and state fields left unset are not requested.
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<LPTSTR>(text);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, LPCTSTR text, int image)
{
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<LPTSTR>(text);
    item.iImage = image;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }

BOOL CListCtrl::GetItem(LVITEM* item) const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CListCtrl::SetItem(const LVITEM* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item))); }

// mask decides which of the following arguments take effect; all of them are copied into the
// struct either way.
BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM data)
{
    LVITEM item;
    item.mask = mask;
    item.iItem = index;
    item.iSubItem = subItem;
    item.pszText = const_cast<LPTSTR>(text);
    item.iImage = image;
    item.state = state;
    item.stateMask = stateMask;
    item.lParam = data;
    return SetItem(&item);
}

int CListCtrl::GetItemText(int index, int subItem, LPTSTR buffer, int max) const
{
    // For LVM_GETITEMTEXT the index travels in WPARAM, so only the subitem, buffer and capacity
    // are filled in; the result is the number of characters copied.
    LVITEM item;
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = max;
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    // Grow the buffer until the text fits.
    for (int size = 256;; size *= 4) {
        // Zero-filled, so a call that copies nothing still yields an empty string.
        std::vector<wchar_t> buffer(static_cast<std::size_t>(size), L'\0');
        int n = GetItemText(index, subItem, buffer.data(), size);
        // A result of size-1 means the text may have been cut. Example: 300 characters give 255
        // with 256, then 300 with 1024, which is returned. Sizes go 256, 1024 … 1048576, 4194304;
        // the last exceeds 1<<20 and is returned even if cut.
        if (n < size - 1 || size > (1 << 20))
            return CString(buffer.data());
    }
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text)
{
    LVITEM item;
    item.iSubItem = subItem;
    item.pszText = const_cast<LPTSTR>(text);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A failed read returns 0, which cannot be told apart from stored data of 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    LVITEM item;
    // Only the state bits named in mask change; the index travels in WPARAM, so the struct needs
    // nothing else.
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::GetNextItem(int start, int flags) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(static_cast<std::intptr_t>(start)), flags));
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)); }
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk) { return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk)); }
BOOL CListCtrl::RedrawItems(int first, int last) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last)); }
int CListCtrl::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)); }

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const
{
    if (!rect)
        return FALSE;
    // LVM_GETITEMRECT takes the wanted item part in left on input and overwrites the whole
    // rectangle with the result.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

CSize CListCtrl::SetIconSpacing(int cx, int cy)
{
    // Width and height are cut to 16 bits and packed low and high (cx 80, cy 60 becomes
    // 0x003C0050). The result unpacks the previous spacing the same way.
    auto old = static_cast<DWORD_PTR>(SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy))));
    return CSize(LOWORD(old), HIWORD(old));
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, exStyle)); }
DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }
BOOL CListCtrl::SetBkColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, colour)); }
BOOL CListCtrl::SetTextColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, colour)); }
BOOL CListCtrl::SetTextBkColor(COLORREF colour) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, colour)); }

CImageList* CListCtrl::SetImageList(CImageList* list, int which)
{
    // Rejected calls change nothing and return null, as if there were no previous list.
    if (which < LVSIL_NORMAL || which > LVSIL_STATE || !m_hWnd)
        return nullptr;
    auto objects = ListObjectsOf(m_hWnd);
    if (!objects)
        return nullptr;
    // The old pointer is read before the new one is stored and the control is told, so the caller
    // gets back the list it replaced.
    CImageList* old = objects->images[which];
    objects->images[which] = list;
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr));
    return old;
}

CImageList* CListCtrl::GetImageList(int which) const
{
    if (which < LVSIL_NORMAL || which > LVSIL_STATE)
        return nullptr;
    // Only looks the record up, so reading never attaches one; it returns null when no list was
    // ever set.
    auto objects = Ce::GetWindowExtensionAs<ListObjects>(m_hWnd, &k_listObjectsKey);
    return objects ? objects->images[which] : nullptr;
}

int CListCtrl::InsertColumn(int index, const LVCOLUMN* column)
{
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
}

int CListCtrl::InsertColumn(int index, LPCTSTR heading, int format, int width, int subItem)
{
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.fmt = format;
    column.pszText = const_cast<LPTSTR>(heading);
    // A negative width or subitem, as the defaults of -1 are, leaves that field out of the mask.
    if (width >= 0) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (subItem >= 0) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = subItem;
    }
    return InsertColumn(index, &column);
}

BOOL CListCtrl::DeleteColumn(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index))); }

BOOL CListCtrl::GetColumn(int index, LVCOLUMN* column) const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(column)));
}

int CListCtrl::GetColumnWidth(int index) const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index), 0)); }

BOOL CListCtrl::SetColumnWidth(int index, int width)
{
    // The width is cut to 16 bits in the low word, so -1 reaches the control as 0xFFFF.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(static_cast<WORD>(width), 0)));
}

BOOL CListCtrl::GetColumnOrderArray(LPINT order, int count) const
{
    // A negative count asks the control for its column count, and order must then have room for
    // that many ints.
    int n = count < 0 ? static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNCOUNT, 0, 0)) : count;
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(order)));
}

BOOL CListCtrl::SetColumnOrderArray(int count, LPINT order)
{
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(order)));
}
