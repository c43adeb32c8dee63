#pragma once
// The owner-drawn report list of the results page: a few fixed columns (location, direction)
// and one column per band, of which only some fit at a time. Every cell's text and colour come
// from the owner; the band columns rotate, and the left and right arrows switch every cell
// between its two texts (value and grade).

#include "AfxGdi.h"
#include "CListCtrl.h"
#include "CtlMeasResultsIfc.h"
#include "QXLibBuf.h"

namespace Kalvenor {

class CtlMeasResults : public CListCtrl {
public:
    CtlMeasResults() = default;
    ~CtlMeasResults() override = default;

    using CListCtrl::Create;
    bool Create(const RECT& rect, CWnd* pParent, CtlMeasResultsIfc* pSource);
    void Reset();
    void AddColumn(const wchar_t* title);
    void SetNumFixedColumns(int n);
    int GetNumFixedColumns() const { return m_nFixedCols; }
    void SetVisibleBandColumns(int nFirst, int nCount);
    void SetItemCount(int n);
    int GetItemCount() const { return m_nItems; }
    void ScrollLeft();
    void ScrollRight();
    // The column shown at a position (from the header's order).
    int GetColumnAt(int nPos) const;
    int GetNumColumns() const;

    static void ResetTextSwitch() { c_bTextSwitch = false; }
    static bool GetTextSwitch() { return c_bTextSwitch; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void DrawItem(const DRAWITEMSTRUCT* pDraw);

private:
    void Rotate(bool bLeft);
    void DrawCell(CDC& dc, const RECT& cell, int row, int column, bool bHighlight);
    void MakeSmallFont();

    int m_nItems = 0;
    CtlMeasResultsIfc* m_pCellSource = nullptr;
    int m_nFixedCols = 0;
    int m_nFirstBandCol = -1;
    int m_nLastBandCol = -1;
    RECT m_rcLast{0, 0, 0, 0};
    QXLib::Array<int> m_arrOrder;
    CFont m_fntSmall; // for texts wider than their cell

    static bool c_bTextSwitch;
};

} // namespace Kalvenor
