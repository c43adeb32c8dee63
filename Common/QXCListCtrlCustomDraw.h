#pragma once
// The list control behind the icon menus: cells sized so that a fixed number of icons fits
// across the screen, the selected item's icon drawn plainly (without selection shading), and
// each new current item reported once to the page's handler.

#include "CListCtrl.h"
#include "QXCListCtrlCustomDrawHandler.h"

class QXCListCtrlCustomDraw : public CListCtrl {
public:
    QXCListCtrlCustomDraw() = default;
    ~QXCListCtrlCustomDraw() override = default;

    // Cell width from the control's width and the screen mode (5 icons across in mode 2,
    // else 3); cell height from two text lines plus the icon.
    virtual void SetIconSpacing(int iconSize);
    // The list view's own spacing calls stay available.
    using CListCtrl::SetIconSpacing;
    // Not owned; null reports to nobody.
    virtual void SetHandler(QXCListCtrlCustomDrawHandler* handler) { m_pHandler = handler; }

    // The item last reported to the handler; -1 until one is.
    int GetLastItem() const { return m_nLastItem; }

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    virtual void OnCustomDraw(NMLVCUSTOMDRAW* draw, LRESULT* result);
    virtual void OnItemChanged(const NMLISTVIEW* change, LRESULT* result);

private:
    void DrawSelectedIcon(const NMLVCUSTOMDRAW& draw, LRESULT* result);

    QXCListCtrlCustomDrawHandler* m_pHandler = nullptr;
    int m_nLastItem = -1;
};
