/*
 * Shows measurement results as an owner-drawn report list whose columns are a run of fixed leading
 * columns followed by band columns. The band columns share the width left after the columns before
 * them and can be rotated into view. The parent reflects WM_DRAWITEM to OnChildNotify, which
 * passes it to DrawItem; DrawItem maps each display position through GetColumnAt and gives each
 * cell to DrawCell. DrawCell lets the optional CtlMeasResultsIfc source replace the text and
 * colour, taking the shared text switch into account. Columns have to exist before
 * SetNumFixedColumns will accept a count.
 */
#include "CtlMeasResults.h"

#include <algorithm>
#include <vector>

#include "AfxGdi.h"
#include "QXDialog.h"
#include "QXLibLog.h"

namespace Kalvenor {

// Shared by every instance, so a left or right key press in any list switches the text of all of
// them at their next paint.
bool CtlMeasResults::c_bTextSwitch = false;

namespace {

constexpr DWORD k_dwListStyle = WS_CHILD | WS_VISIBLE | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_REPORT;
constexpr int k_nCellInset = 2;
constexpr int k_nColumnPadding = 24;
// The alignment of a column is held in the low two bits of LVCOLUMN::fmt.
constexpr int k_nFormatAlignMask = 0x0003;

// The smallest text a screen mode allows, in pixels.
int SmallestTextHeight() { return QXDialog::GetScreenMode() == 1 ? 11 : 14; }

// The longest front of the text that fits the width with an ellipsis after it.
QXLib::Str WithEllipsis(CDC& dc, const QXLib::Str& text, int width)
{
    // The search starts one character short of the full text. For "12345" it tries "1234…", then
    // "123…", and so on. When not even one character plus the ellipsis fits, the first character
    // is returned on its own. An empty or one-character text skips the loop.
    for (int n = text.GetLength() - 1; n > 0; --n) {
        const QXLib::Str cut = text.Left(n) + L"\u2026";
        if (dc.GetTextExtent(cut).cx <= width)
            return cut;
    }
    return text.Left(1);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

bool CtlMeasResults::Create(const RECT& rect, CWnd* pParent, CtlMeasResultsIfc* pSource)
{
    // The source may be null. Cells then show the list's own item text in the default colours.
    m_pCellSource = pSource;
    return CListCtrl::Create(k_dwListStyle, rect, pParent, 0) != FALSE;
}

void CtlMeasResults::Reset()
{
    DeleteAllItems();
    while (GetNumColumns() > 0)
        DeleteColumn(0);
    m_nItems = 0;
}

int CtlMeasResults::GetNumColumns() const
{
    CHeaderCtrl* header = GetHeaderCtrl();
    return header ? header->GetItemCount() : 0;
}

// The width is the untrimmed title measured in the list's font plus 24 pixels, or 24 pixels alone
// when no DC can be had. Each new column goes at the end and is centred.
void CtlMeasResults::AddColumn(const wchar_t* title)
{
    QXLib::Str trimmed(title);
    trimmed.Trim();
    int width = k_nColumnPadding;
    if (CDC* dc = GetDC()) {
        CFont* old = dc->SelectObject(GetFont());
        width += dc->GetTextExtent(title).cx;
        dc->SelectObject(old);
        ReleaseDC(dc);
    }
    InsertColumn(GetNumColumns(), trimmed, LVCFMT_CENTER, width);
}

// Ignored when the count is unchanged, negative or larger than the number of columns that exist.
void CtlMeasResults::SetNumFixedColumns(int n)
{
    if (n != m_nFixedCols && n >= 0 && n <= GetNumColumns())
        m_nFixedCols = n;
}

// A negative argument keeps the stored first column or end column; (-1, -1) re-spreads the columns
// only when the client rectangle has changed. For example, with a 300-pixel client, columns 0 and
// 1 at 60 and 40 pixels, first 2 and count 4, each band gets (300 - 100) / 4 = 50 pixels. Every
// column from first to the end takes that width, including columns beyond last.
void CtlMeasResults::SetVisibleBandColumns(int nFirst, int nCount)
{
    const bool argument = nFirst >= 0 || nCount >= 0;
    const int first = nFirst < 0 ? m_nFirstBandCol : nFirst;
    const int last = nCount < 0 ? m_nLastBandCol : first + nCount - 1;
    RECT client{};
    GetClientRect(&client);
    const bool changed = !SameRect(client, m_rcLast);
    if (changed)
        m_rcLast = client;
    const int columns = GetNumColumns();
    if (first >= 0 && first <= last && (changed || argument)) {
        int fixedWidth = 0;
        for (int i = 0; i < first; ++i)
            fixedWidth += GetColumnWidth(i);
        const int shown = std::min(last - first + 1, columns);
        // Narrow lists still give every band column a pixel.
        const int width = std::max(1, (client.right - client.left - fixedWidth) / std::max(1, shown));
        for (int i = first; i < columns; ++i)
            SetColumnWidth(i, width);
    }
    m_nFirstBandCol = first;
    m_nLastBandCol = last;
}

void CtlMeasResults::SetItemCount(int n)
{
    // Appends rows after the ones already there, with a space in every cell, and stops at the
    // first insert that fails.
    for (int i = 0; i < n; ++i) {
        if (InsertItem(m_nItems, L" ") < 0)
            break;
        for (int c = 1; c < GetNumColumns(); ++c)
            SetItemText(m_nItems, c, L" ");
        ++m_nItems;
    }
    if (m_nItems != n)
        QXLOG_VERIFY();
}

void CtlMeasResults::ScrollLeft() { Rotate(true); }

void CtlMeasResults::ScrollRight() { Rotate(false); }

// Only the display order changes, and the fixed columns stay in front. With order 0,1,2,3,4 and
// one fixed column, a left rotation gives 0,2,3,4,1 and a right rotation gives 0,4,1,2,3. Nothing
// happens when there are no band columns.
void CtlMeasResults::Rotate(bool bLeft)
{
    const int columns = GetNumColumns();
    if (columns <= m_nFixedCols || !m_arrOrder.SetNumElements(columns) ||
        !GetColumnOrderArray(&m_arrOrder[0], columns))
        return;
    std::vector<int> order(columns);
    for (int i = 0; i < columns; ++i)
        order[static_cast<std::size_t>(i)] = m_arrOrder[i];
    const auto bandsBegin = order.begin() + m_nFixedCols;
    if (bLeft)
        std::rotate(bandsBegin, bandsBegin + 1, order.end());
    else
        std::rotate(bandsBegin, order.end() - 1, order.end());
    SetColumnOrderArray(columns, order.data());
    Invalidate();
}

// Maps a display position to a column index. A position out of range, or a failed read of the
// order, comes back unchanged.
int CtlMeasResults::GetColumnAt(int nPos) const
{
    const int columns = GetNumColumns();
    if (nPos < 0 || nPos >= columns)
        return nPos;
    std::vector<int> order(static_cast<std::size_t>(columns));
    if (!GetColumnOrderArray(order.data(), columns))
        return nPos;
    return order[static_cast<std::size_t>(nPos)];
}

BOOL CtlMeasResults::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_DRAWITEM && lParam) {
        DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (result)
            *result = TRUE;
        return TRUE;
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CtlMeasResults::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Left and right do not scroll the list. They flip the shared text switch and repaint instead.
    if (message == WM_KEYDOWN && (wParam == VK_LEFT || wParam == VK_RIGHT)) {
        c_bTextSwitch = !c_bTextSwitch;
        Invalidate();
        return 0;
    }
    const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
    // Runs after the base class has resized the list, so the client rectangle compared is already
    // the new one.
    if (message == WM_SIZE)
        SetVisibleBandColumns(-1, -1);
    return result;
}

// The source can replace both the text and the background colour. The text is drawn white whenever
// the background equals the highlight colour, even when the source chose that colour itself.
void CtlMeasResults::DrawCell(CDC& dc, const RECT& cell, int row, int column, bool bHighlight)
{
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    COLORREF colour = bHighlight ? highlight : ::GetSysColor(COLOR_WINDOW);
    QXLib::Str text(GetItemText(row, column));
    if (m_pCellSource)
        m_pCellSource->GetCellText(row, column, c_bTextSwitch, text, colour);
    dc.FillSolidRect(&cell, colour);

    LVCOLUMN info{};
    info.mask = LVCF_FMT;
    GetColumn(column, &info);
    UINT align = (info.fmt & k_nFormatAlignMask) == LVCFMT_RIGHT ? DT_RIGHT
                 : (info.fmt & k_nFormatAlignMask) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    RECT inner{cell.left + k_nCellInset, cell.top, cell.right - k_nCellInset, cell.bottom};
    const int width = inner.right - inner.left;
    CFont* listFont = dc.GetCurrentFont();
    if (dc.GetTextExtent(text).cx > width) {
        align = DT_LEFT;
        // A text too wide for its cell: the smallest readable font, then an ellipsis.
        if (m_fntSmall.GetSafeHandle())
            dc.SelectObject(&m_fntSmall);
        if (dc.GetTextExtent(text).cx > width)
            text = WithEllipsis(dc, text, width);
    }
    dc.SetTextColor(colour == highlight ? RGB(255, 255, 255) : ::GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &inner, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // Puts the list font back, because the small font may have been selected for this cell.
    dc.SelectObject(listFont);
}

// Made only once, from the list font at the smallest height the screen mode allows: 11 pixels in
// mode 1, otherwise 14. A negative lfHeight sets the character height. If creation fails, DrawCell
// keeps drawing in the list font.
void CtlMeasResults::MakeSmallFont()
{
    LOGFONTW font{};
    CFont* listFont = GetFont();
    if (m_fntSmall.GetSafeHandle() || !listFont || !listFont->GetLogFont(&font))
        return;
    font.lfHeight = -SmallestTextHeight();
    m_fntSmall.CreateFontIndirect(&font);
}

void CtlMeasResults::DrawItem(const DRAWITEMSTRUCT* pDraw)
{
    CDC* dc = CDC::FromHandle(pDraw->hDC);
    if (!dc)
        return;
    // Saving and restoring the DC returns it to the list in the state it was handed over in.
    const int saved = dc->SaveDC();
    const int row = static_cast<int>(pDraw->itemID);
    const bool focused = ::GetFocus() == m_hWnd;
    const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    RECT bounds{};
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWFRAME));
    CPen* oldPen = dc->SelectObject(&pen);
    MakeSmallFont();
    CFont* oldFont = dc->SelectObject(GetFont());

    int x = bounds.left;
    const int columns = GetNumColumns();
    for (int i = 0; i < columns; ++i) {
        const int column = GetColumnAt(i);
        const RECT cell{x, bounds.top, x + GetColumnWidth(column), bounds.bottom};
        DrawCell(*dc, cell, row, column, selected && focused);
        // A double rule between the fixed columns and the bands.
        if (m_nFixedCols > 0 && i == m_nFixedCols - 1) {
            dc->MoveTo(cell.right - 2, cell.top);
            dc->LineTo(cell.right - 2, cell.bottom);
        } else if (m_nFixedCols > 0 && i == m_nFixedCols) {
            dc->MoveTo(cell.left, cell.top);
            dc->LineTo(cell.left, cell.bottom);
        }
        x = cell.right;
    }
    if (selected && focused)
        dc->DrawFocusRect(&bounds);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldPen);
    dc->RestoreDC(saved);
}

} // namespace Kalvenor
