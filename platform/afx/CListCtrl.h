#pragma once
// List-view control: icon and report modes, image lists, item state and data, columns,
// item rectangles; LVN_ITEMCHANGED and NM_CUSTOMDRAW reach the parent (offered first to
// the control's own object, OnChildNotify); owner-drawn report lists send WM_DRAWITEM.

#include "CWnd.h"
#include "CeListViewDefs.h"

// The column header of a list (its item count is the list's column count); it lives as long
// as the list's window.
class CHeaderCtrl {
public:
    explicit CHeaderCtrl(HWND list) : m_hList(list) {}
    int GetItemCount() const;

private:
    HWND m_hList;
};

// The wrapper keeps no data of its own (all of it lives with the window), so a plain window
// object of a list control can be used as a CListCtrl, as with the other controls.
class CListCtrl : public CWnd {
public:

    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) { return CWnd::Create(WC_LISTVIEW, L"", style, rect, parent, id); }

    // Items.
    int GetItemCount() const;
    int InsertItem(const LVITEM* item);
    int InsertItem(int index, LPCTSTR text);
    int InsertItem(int index, LPCTSTR text, int image);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    BOOL GetItem(LVITEM* item) const;
    BOOL SetItem(const LVITEM* item);
    BOOL SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask, LPARAM data);
    CString GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, LPTSTR buffer, int max) const;
    BOOL SetItemText(int index, int subItem, LPCTSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);

    // State.
    UINT GetItemState(int index, UINT mask) const;
    BOOL SetItemState(int index, UINT state, UINT mask);
    int GetNextItem(int start, int flags) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const { return GetNextItem(-1, LVNI_SELECTED); }
    BOOL EnsureVisible(int index, BOOL partialOk = FALSE);
    BOOL RedrawItems(int first, int last);
    int GetTopIndex() const;
    int GetCountPerPage() const;

    // Geometry.
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    CSize SetIconSpacing(int cx, int cy);
    CSize SetIconSpacing(CSize size) { return SetIconSpacing(size.cx, size.cy); }

    // Looks.
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    BOOL SetBkColor(COLORREF colour);
    BOOL SetTextColor(COLORREF colour);
    BOOL SetTextBkColor(COLORREF colour);
    CImageList* SetImageList(CImageList* list, int which);
    CImageList* GetImageList(int which) const;

    // Columns.
    int InsertColumn(int index, const LVCOLUMN* column);
    int InsertColumn(int index, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int index);
    BOOL GetColumn(int index, LVCOLUMN* column) const;
    int GetColumnWidth(int index) const;
    BOOL SetColumnWidth(int index, int width);
    BOOL GetColumnOrderArray(LPINT order, int count = -1) const;
    BOOL SetColumnOrderArray(int count, LPINT order);
    CHeaderCtrl* GetHeaderCtrl() const;
};
