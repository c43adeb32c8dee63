#pragma once
// The caption bar of a page: a window along the top of the screen, above the page, that the
// page paints (caption text and items) and whose timer ticks the caption items.

#include "CWnd.h"

class QXDialog;

class QXCaptionBar : public CWnd {
public:
    explicit QXCaptionBar(QXDialog* owner) : m_pOwner(owner) {}
    // Creates the bar at the top of the screen, owned by the page.
    BOOL CreateBar();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static constexpr UINT_PTR k_nTickTimer = 1;
    static constexpr UINT k_nTickMs = 1000;

private:
    QXDialog* m_pOwner;
};
