/*
 * Creates the caption bar as a visible popup, as wide as the screen, along its top edge. The bar
 * routes painting and its one-second timer ticks to the owning page, which draws the bar and
 * updates its caption items.
 */
#include "QXCaptionBar.h"

#include "QXDialog.h"
#include "QXWindowPainting.h"

namespace {
constexpr const wchar_t* kClassName = L"QXCaptionBar";

} // namespace

BOOL QXCaptionBar::CreateBar()
{
    QXRegisterPlainWindowClass(kClassName);
    int width = 0, height = 0;
    QXDialog::GetScreenDimensions(width, height);
    const RECT rect{0, 0, width, QXDialog::GetCaptionBarHeight()};
    CWnd* owner = m_pOwner;
    if (!CreateEx(0, kClassName, L"", WS_POPUP | WS_VISIBLE, rect, owner, 0))
        return FALSE;
    // SetTimer needs a window, so the timer starts only after CreateEx succeeds.
    SetTimer(k_nTickTimer, k_nTickMs);
    // The items read their state now: the first frame shows them, not an empty bar.
    m_pOwner->TickCaptionItems();
    return TRUE;
}

LRESULT QXCaptionBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        QXPaintWindow(*this, [this](CDC& dc, const RECT& client) { m_pOwner->PaintCaptionBar(&dc, client); });
        return 0;
    case WM_ERASEBKGND:
        // Background erasing is reported as done and skipped; all drawing is left to the page's
        // paint.
        return 1;
    case WM_TIMER:
        // Timer ids other than the tick fall through to CWnd::WindowProc.
        if (wParam == k_nTickTimer) {
            m_pOwner->TickCaptionItems();
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
